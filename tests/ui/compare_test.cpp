// "Comparer avec un firmware…": the differences with a second firmware in the view, the overview
// and the status bar, the same cells that vornakelpid-cli diff lists; going from one to the next;
// taking the other firmware's pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <string>

#include "demo_firmware.h"
#include "document/strip_diff.h"
#include "support/firm_edit.h"
#include "window_fixture.h"
#include "support/test_paths.h"

namespace vk::test {
namespace {

class CompareTest : public WindowTest {
 protected:
  void SetUp() override {
    // The other firmware: three cells changed, among them the first and the last, and one line
    // outside the bands.
    TBitmap strip = demo::DemoStrip();
    for (int cell : kChanged) {
      for (int x = kCellWidth * cell; x < kCellWidth * (cell + 1); ++x) {
        strip.SetPixel(x, 3, IsSetPixel(strip.Pixel(x, 3)) ? kWhite : kBlack);
      }
    }
    TFirm other = demo::FirmwareFromStrip(strip);
    EditLine(other, 12, [](std::string& line) { line.insert(1, "00"); });
    WriteBytes(dir.File("other.hex"), FirmToBytes(other));
    Choose(files.Ouvrirfirmware1, DemoPath());
    ASSERT_TRUE(ui.errors.empty());
  }

  // The cells vornakelpid-cli diff lists for the two firmwares.
  std::set<int> CellsTheCompanionLists() const {
    QProcess diff;
    diff.start(QString::fromUtf8(kCliPath),
               {QStringLiteral("diff"), QString::fromStdString(dir.File("other.hex")),
                QString::fromStdString(DemoPath())});
    EXPECT_TRUE(diff.waitForFinished(30000));
    std::set<int> cells;
    const QRegularExpression cellLine(QStringLiteral("^Cellule (\\d+) "),
                                      QRegularExpression::MultilineOption);
    for (auto match = cellLine.globalMatch(QString::fromUtf8(diff.readAllStandardOutput()));
         match.hasNext();) {
      cells.insert(match.next().captured(1).toInt());
    }
    return cells;
  }
  std::set<int> CellsTheWindowShows() const {
    std::set<int> cells;
    for (int cell = 0; cell < kStripCells; ++cell) {
      if (workspace.Comparison()->Differs(cell)) cells.insert(cell);
    }
    return cells;
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(&form);
    QTest::keyClick(&scrollBar, key, modifiers);
  }

  static constexpr int kChanged[] = {0, 150, 422};
};

TEST_F(CompareTest, ShowsTheCellsTheCompanionLists) {
  Choose(comparing.Comparer1, dir.File("other.hex"));
  ASSERT_TRUE(ui.errors.empty());
  const std::set<int> listed = CellsTheCompanionLists();
  EXPECT_EQ(listed, (std::set<int>{0, 150, 422}));
  EXPECT_EQ(CellsTheWindowShows(), listed);
  EXPECT_EQ(status.ComparisonText(),
            AsShown("Différences : 3 cellules, 1 ligne hors de l'image"));

  // The view draws the differences' colours: cell 0's row 3 is red or blue where it differs,
  // and the rest as it is.
  const TBitmap strip = document.StripBitmap();
  const TBitmap& other = workspace.Comparison()->First().StripBitmap();
  TBitmap expected = strip;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      const bool here = IsSetPixel(strip.Pixel(x, y)), there = IsSetPixel(other.Pixel(x, y));
      expected.SetPixel(x, y, here == there ? strip.Pixel(x, y) : here ? 0xFF0000 : 0x0000FF);
    }
  }
  EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(expected, 0)), "");

  // The overview too: a cell that differs holds red or blue.
  views.Apercudescellules1->trigger();
  for (int cell : {0, 1, 150}) {
    const QImage tile = overview.Picture().copy(overview.CellRect(cell));
    bool coloured = false;
    for (int y = 0; y < tile.height(); ++y) {
      for (int x = 0; x < tile.width(); ++x) {
        const QRgb c = tile.pixel(x, y) & 0xFFFFFFu;
        coloured = coloured || c == 0xFF0000u || c == 0x0000FFu;
      }
    }
    EXPECT_EQ(coloured, cell != 1) << "cell " << cell;
  }

  // Editing follows: a cell made as the other's differs no more, and the counts follow undo and
  // redo.
  scrollBar.setValue(kCellWidth * 150);
  const QPointF at(2, 2);
  QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  comparing.ReprendreCellule1->trigger();
  EXPECT_EQ(CellsTheWindowShows(), (std::set<int>{0, 422}));
  edits.Annuler1->trigger();
  EXPECT_EQ(CellsTheWindowShows(), (std::set<int>{0, 150, 422}));
  edits.Retablir1->trigger();
  EXPECT_EQ(CellsTheWindowShows(), (std::set<int>{0, 422}));
  EXPECT_EQ(status.ComparisonText(),
            AsShown("Différences : 2 cellules, 1 ligne hors de l'image"));

  // Ending it, or opening a firmware, draws the strip again as it is.
  comparing.ArreterComparaison1->trigger();
  EXPECT_EQ(workspace.Comparison(), nullptr);
  EXPECT_TRUE(status.ComparisonText().isEmpty());
  EXPECT_EQ(FirstDifference(view.Picture(),
                            ExpectedView(document.StripBitmap(), view.FirstColumn(),
                                         5, view.size())),
            "");
  EXPECT_FALSE(comparing.DifferenceSuivante1->isEnabled());
}

TEST_F(CompareTest, F8GoesFromOneDifferenceToTheNextRoundTheEnd) {
  Choose(comparing.Comparer1, dir.File("other.hex"));
  const struct {
    int from;
    bool forward;
    int to;  // the first column shown
  } cases[] = {
      {0, true, 16 * 150},    {16 * 150, true, kLastPosition}, {16 * 200, false, 16 * 150},
      {16 * 150, false, 0},   {0, false, kLastPosition},       {16 * 150 + 5, true, kLastPosition},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " F8" : " Shift+F8"));
    scrollBar.setValue(c.from);
    Key(Qt::Key_F8, c.forward ? Qt::NoModifier : Qt::ShiftModifier);
    EXPECT_EQ(view.FirstColumn(), c.to);
  }
  // The last cell cannot come to the left edge: F8 goes on from it, round to the first.
  scrollBar.setValue(16 * 150);
  Key(Qt::Key_F8);
  ASSERT_EQ(view.FirstColumn(), kLastPosition);
  Key(Qt::Key_F8);
  EXPECT_EQ(view.FirstColumn(), 0);
}

TEST_F(CompareTest, TakesTheOtherFirmwaresCellAsOneStep) {
  Choose(comparing.Comparer1, dir.File("other.hex"));
  const TBitmap before = document.StripBitmap();
  // The cell under the mouse: cell 0.
  const QPointF at(5 * 7 + 2, 5 * 3 + 2);
  QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&view, &move);
  ASSERT_TRUE(comparing.ReprendreCellule1->isEnabled());
  comparing.ReprendreCellule1->trigger();
  EXPECT_EQ(CellsTheWindowShows(), (std::set<int>{150, 422}));
  EXPECT_TRUE(document.Piece({0, 0, 16, 16}) == workspace.Comparison()->First().Piece({0, 0, 16, 16}));
  edits.Annuler1->trigger();
  EXPECT_TRUE(document.StripBitmap() == before);
  EXPECT_EQ(CellsTheWindowShows(), (std::set<int>{0, 150, 422}));

  // A firmware opened ends the comparison; nothing was ever written to the other file.
  const std::string otherBytes = ReadBytes(dir.File("other.hex"));
  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_EQ(workspace.Comparison(), nullptr);
  EXPECT_EQ(ReadBytes(dir.File("other.hex")), otherBytes);
}

TEST_F(CompareTest, AFirmwareThatDoesNotOpenIsToldAndNothingChanges) {
  WriteBytes(dir.File("broken.hex"), "pas un firmware\n");
  Choose(comparing.Comparer1, dir.File("broken.hex"));
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(workspace.Comparison(), nullptr);
  EXPECT_TRUE(status.ComparisonText().isEmpty());
}

}  // namespace
}  // namespace vk::test
