// Looking for the strip by eye: the data drawn as the strip from the address typed or scrolled
// to, the second run's address following the first, and the place taken only where the strip
// can be read. And the offer that leads there.
#include "place_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "dialogs.h"
#include "qstring_print.h"
#include "support/firm_versions.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

constexpr int kZoom = 3;

class PlaceDialogTest : public testing::Test {
 protected:
  PlaceDialogTest()
      : version(SecondRunMoved(
            Grown(KnownVersion(strip), KnownVersion(strip).place.runs[0] - 0x200, 0x123),
            0x08030000)),
        space(TBytes(HexOf(version.memory, 16))),
        dialog(space, {{first, first + 149 * 32}}, kZoom) {
    dialog.resize(900, 300);
    dialog.show();
    QCoreApplication::processEvents();
  }

  QLineEdit* Entry(int run) const { return dialog.findChildren<QLineEdit*>()[run]; }
  std::string EntryText(int run) const { return Entry(run)->text().toStdString(); }
  void Type(int run, const QString& text) {
    Entry(run)->setFocus();
    Entry(run)->selectAll();
    QTest::keyClicks(Entry(run), text);
  }
  QString Problem() const {
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->styleSheet().contains(QStringLiteral("B00000")) && label->isVisible()) {
        return label->text();
      }
    }
    return {};
  }
  // Whether the view draws strip pixel (x, y) of its first cells black, for each pixel of the
  // cells it shows whole: none differing from `expected` from cell `firstCell` on.
  std::string FirstDifferenceFrom(const TBitmap& expected, int firstCell) const {
    const QImage shown = dialog.View().grab().toImage();
    const int top = dialog.View().fontMetrics().height() + 2;
    for (int i = 0; i < dialog.View().CellsShown(); ++i) {
      for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const QPoint at(1 + i * (kCellWidth * kZoom + 1) + x * kZoom + kZoom / 2,
                          top + y * kZoom + kZoom / 2);
          const bool black = qGray(shown.pixel(at)) < 64;
          const bool want = IsSetPixel(expected.Pixel(FirstColumnOfCell(firstCell + i) + x, y));
          if (black != want) {
            return "cell " + std::to_string(firstCell + i) + " at " + std::to_string(x) + "," +
                   std::to_string(y);
          }
        }
      }
    }
    return "";
  }

  static TBitmap DemoStrip() {
    TBitmap strip(kStripWidth, kStripHeight);
    DecodeStrip(LoadFirm(std::string(kSourceDir) + "/examples/demo.hex"), strip);
    return strip;
  }

  const TBitmap strip = DemoStrip();
  const TFirmVersion version;
  const THexSpace space;
  const std::uint32_t first = version.memory.front().address;
  TPlaceDialog dialog;
};

TEST_F(PlaceDialogTest, TheGlyphsComeIntoSightAtTheStripsAddress) {
  EXPECT_EQ(EntryText(0), AddressText(first));
  EXPECT_NE(FirstDifferenceFrom(strip, 0), "");
  ASSERT_GE(dialog.View().CellsShown(), 10);

  Type(0, QString::fromStdString(AddressText(version.place.runs[0])));
  EXPECT_EQ(dialog.View().Address(), version.place.runs[0]);
  EXPECT_EQ(FirstDifferenceFrom(strip, 0), "");
  // A byte off, the glyphs are gone again.
  dialog.Step(1);
  EXPECT_NE(FirstDifferenceFrom(strip, 0), "");

  // The second run follows the first until it is moved itself; then the view shows it, its
  // cells numbered from 149.
  EXPECT_EQ(EntryText(1), AddressText(version.place.runs[0] + 1 + 149 * 32));
  Type(1, QStringLiteral("8030000"));
  EXPECT_EQ(dialog.Run(), 1);
  EXPECT_EQ(FirstDifferenceFrom(strip, 149), "");
  dialog.LookAt(0);
  dialog.Step(-1);
  EXPECT_EQ(EntryText(1), "8030000");

  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), version.place);
}

// The buttons, the keys in the entry, the wheel and the scroll bar move the address of the run
// looked at, never past either end of the address space.
TEST_F(PlaceDialogTest, TheAddressMovesByAByteAColumnACellOrAPage) {
  const auto address = [&] { return dialog.View().Address(); };
  const std::uint64_t start = address();
  struct Move {
    const char* what;
    std::function<void()> act;
    std::int64_t bytes;
  };
  auto* scrollBar = dialog.findChild<QScrollBar*>();
  ASSERT_NE(scrollBar, nullptr);
  const std::int64_t page = 32 * dialog.View().CellsShown();
  const std::vector<Move> moves = {
      {"+ 1", [&] { dialog.findChildren<QPushButton*>()[4]->click(); }, 1},
      {"+ 2", [&] { dialog.findChildren<QPushButton*>()[5]->click(); }, 2},
      {"+ 32", [&] { dialog.findChildren<QPushButton*>()[6]->click(); }, 32},
      {"+ page", [&] { dialog.findChildren<QPushButton*>()[7]->click(); }, page},
      {"− page", [&] { dialog.findChildren<QPushButton*>()[0]->click(); }, -page},
      {"− 2", [&] { dialog.findChildren<QPushButton*>()[2]->click(); }, -2},
      {"Down", [&] { QTest::keyClick(Entry(0), Qt::Key_Down); }, 1},
      {"Up", [&] { QTest::keyClick(Entry(0), Qt::Key_Up); }, -1},
      {"Page Down", [&] { QTest::keyClick(Entry(0), Qt::Key_PageDown); }, page},
      {"scroll bar step", [&] { scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
       32},
  };
  std::int64_t expected = static_cast<std::int64_t>(start);
  for (const Move& move : moves) {
    move.act();
    expected += move.bytes;
    EXPECT_EQ(static_cast<std::int64_t>(address()), expected) << move.what;
    EXPECT_EQ(EntryText(0), AddressText(static_cast<std::uint64_t>(expected))) << move.what;
  }
  EXPECT_EQ(scrollBar->value(), expected - first);
  dialog.Step(-0x100000000LL);
  EXPECT_EQ(address(), 0u);
  dialog.Step(0x200000000LL);
  EXPECT_EQ(address(), 0xFFFFFFFFu);
}

// An address that cannot be read, or a place where the strip cannot be: told in the dialog,
// which stays open.
TEST_F(PlaceDialogTest, APlaceWhereTheStripCannotBeReadIsRefused) {
  const struct {
    const char* first;
    const char* second;
    const char* problem;
  } cases[] = {
      {"0x0800ZZ00", "0x08030000", "Adresse incorrecte"},
      {"0x08030000", "0x08030100", "se chevauchent"},
      {"0x00000010", "0x08030000", "0x00000010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Type(0, QString::fromUtf8(c.first));
    Type(1, QString::fromUtf8(c.second));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Problem().contains(QString::fromUtf8(c.problem))) << Problem().toStdString();
  }
}

// The offer: its four answers, the first the default, Escape a cancel; without "Ouvrir tel quel"
// when the firmware cannot be opened as it is.
TEST(LocateOffer, EachButtonAnswersWhatItSays) {
  TQtFormUi ui;
  for (const bool asIs : {true, false}) {
    for (int chosen = 0; chosen < (asIs ? 4 : 3); ++chosen) {
      SCOPED_TRACE(chosen);
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), asIs ? 4 : 3);
        EXPECT_EQ(box->defaultButton()->text(),
                  QString::fromUtf8("Chercher la bande d'après un autre firmware…"));
        for (QAbstractButton* b : buttons) {
          const QString t = b->text();
          const int which = t.contains(QString::fromUtf8("autre firmware")) ? 0
                            : t.contains(QString::fromUtf8("à l'œil"))      ? 1
                            : t.contains(QString::fromUtf8("tel quel"))     ? 2
                                                                            : 3;
          if (which == (asIs || chosen < 2 ? chosen : 3)) {
            b->click();
            return;
          }
        }
      });
      const TLocateAnswer answer = ui.AskLocate(QStringLiteral("note"), asIs, nullptr);
      const TLocateAnswer expected[] = {TLocateAnswer::LikeOther, TLocateAnswer::ByEye,
                                        TLocateAnswer::AsIs, TLocateAnswer::Cancel};
      EXPECT_EQ(answer, expected[asIs || chosen < 2 ? chosen : 3]);
    }
  }
}

}  // namespace
}  // namespace vk::test
