// "Insérer du texte…": the text drawn as a strip picture, and its dialog. The fonts are those of
// the package fonts-dejavu-core.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs.h"
#include "text_dialog.h"
#include "text_render.h"
#include "window_fixture.h"

namespace vk {

void PrintTo(const TTextRequest& asked, std::ostream* os) {
  *os << '"' << asked.text.toStdString() << "\" in " << asked.family.toStdString() << ' '
      << asked.pixelSize << " px" << (asked.bold ? ", bold" : "")
      << (asked.letterPerCell ? ", a letter per cell" : "");
}

namespace test {
namespace {

using namespace Qt::StringLiterals;

const QString kSans = QStringLiteral("DejaVu Sans");
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// The black pixels of columns [left, right) of `picture`, and their bounds.
struct TInk {
  int count = 0;
  int minX = 0, maxX = -1, minY = 0, maxY = -1;
};
TInk InkOf(const TBitmap& picture, int left, int right) {
  TInk ink;
  ink.minX = right;
  ink.minY = picture.Height();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = left; x < right; ++x) {
      if (picture.Pixel(x, y) != kBlack) continue;
      ++ink.count;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}
TInk InkOf(const TBitmap& picture) { return InkOf(picture, 0, picture.Width()); }

// Any width from one column to the whole strip: a line of text, whose width the font decides.
constexpr int kFontWidth = -1;

struct RenderCase {
  const char* name;
  TTextRequest asked;
  int width;          // or kFontWidth
  bool ink;           // whether anything is black
  std::string cells;  // with letterPerCell, per cell: '#' inked, ' ' blank
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

const RenderCase kRenderCases[] = {
    {"Line", {u"Vornakelpid"_s, kSans, 12}, kFontWidth, true, ""},
    {"BoldLine", {u"Vornakelpid"_s, kSans, 12, true}, kFontWidth, true, ""},
    {"DefaultFont", {u"Ab"_s, {}, 12}, kFontWidth, true, ""},
    {"TallerThanTheStrip", {u"Ég"_s, kSans, 40}, kFontWidth, true, ""},
    {"Blanks", {u"   "_s, kSans, 12}, kFontWidth, false, ""},
    {"Empty", {{}, kSans, 12}, 0, false, ""},
    {"EmptyCells", {{}, kSans, 12, false, true}, 0, false, ""},
    {"LongerThanTheStrip", {QString(2000, u'M'), kSans, 12}, kStripWidth, true, ""},
    {"Cells", {u"AgÉ/"_s, kSans, 12, false, true}, 4 * kCellWidth, true, "####"},
    {"CellsWithBlank", {u"a b"_s, kMono, 14, true, true}, 3 * kCellWidth, true, "# #"},
    // e and a combining acute accent: one letter.
    {"CellsCombining", {u"e\u0301x"_s, kSans, 12, false, true}, 2 * kCellWidth, true, "##"},
    {"LettersLargerThanCells", {u"W@"_s, kSans, 40, false, true}, 2 * kCellWidth, true, "##"},
    {"MoreLettersThanCells",
     {QString(500, u'a'), kSans, 12, false, true},
     kStripWidth,
     true,
     std::string(kStripCells, '#')},
};

class RenderTextTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderTextTest, GivesABlackAndWhiteStripPicture) {
  const RenderCase& c = GetParam();
  const TBitmap picture = RenderText(c.asked);

  EXPECT_EQ(picture.Height(), kStripHeight);
  if (c.width == kFontWidth) {
    EXPECT_GE(picture.Width(), 1);
    EXPECT_LE(picture.Width(), kStripWidth);
  } else {
    EXPECT_EQ(picture.Width(), c.width);
  }
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const TColor colour = picture.Pixel(x, y);
      ASSERT_TRUE(colour == kBlack || colour == kWhite)
          << std::hex << colour << " at (" << std::dec << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(InkOf(picture).count > 0, c.ink);

  // Each letter's ink centred across its own cell, the margins on either side within one pixel,
  // and in the rows it takes on a line of its own: the letters share a baseline.
  ASSERT_EQ(c.cells.size() * kCellWidth, c.asked.letterPerCell ? size_t(picture.Width()) : 0u);
  std::vector<QString> letters;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, c.asked.text);
  for (qsizetype start = 0, end = finder.toNextBoundary(); end != -1;
       start = end, end = finder.toNextBoundary()) {
    letters.push_back(c.asked.text.mid(start, end - start));
  }
  for (std::size_t n = 0; n < c.cells.size(); ++n) {
    const int left = kCellWidth * static_cast<int>(n);
    const TInk ink = InkOf(picture, left, left + kCellWidth);
    ASSERT_EQ(ink.count > 0, c.cells[n] == '#') << "cell " << n;
    if (ink.count == 0) continue;
    const int leftMargin = ink.minX - left, rightMargin = left + kCellWidth - 1 - ink.maxX;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "cell " << n;
    TTextRequest alone = c.asked;
    alone.text = letters.at(n);
    alone.letterPerCell = false;
    const TInk onALine = InkOf(RenderText(alone));
    if (onALine.maxX - onALine.minX >= kCellWidth) continue;  // cut across: other rows inked
    EXPECT_EQ(ink.minY, onALine.minY) << "cell " << n;
    EXPECT_EQ(ink.maxY, onALine.maxY) << "cell " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, RenderTextTest, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two texts where the second has more ink or more width than the first, or the same width.
TEST(RenderText, FollowsTheFontAsked) {
  enum class TRelation { MoreInk, Wider, SameWidth };
  struct Comparison {
    const char* name;
    TTextRequest first, second;
    TRelation relation;
  };
  const QString word = u"Vornakelpid"_s;
  const Comparison comparisons[] = {
      {"bold", {word, kSans, 12}, {word, kSans, 12, true}, TRelation::MoreInk},
      {"bold letters",
       {u"Hi"_s, kMono, 12, false, true},
       {u"Hi"_s, kMono, 12, true, true},
       TRelation::MoreInk},
      {"a larger size", {word, kSans, 10}, {word, kSans, 20}, TRelation::Wider},
      {"a fixed-pitch family",
       {u"iiii"_s, kMono, 12},
       {u"MMMM"_s, kMono, 12},
       TRelation::SameWidth},
      {"a proportional family", {u"iiii"_s, kSans, 12}, {u"MMMM"_s, kSans, 12}, TRelation::Wider},
  };
  for (const Comparison& c : comparisons) {
    const TBitmap first = RenderText(c.first), second = RenderText(c.second);
    switch (c.relation) {
      case TRelation::MoreInk:
        EXPECT_LT(InkOf(first).count, InkOf(second).count) << c.name;
        break;
      case TRelation::Wider:
        EXPECT_LT(first.Width(), second.Width()) << c.name;
        break;
      case TRelation::SameWidth:
        EXPECT_EQ(first.Width(), second.Width()) << c.name;
        break;
    }
  }
}

// Drawn without smoothing, a thin diagonal keeps every step: its ink rows follow each other and
// each is one run touching the next row's, where a thresholded smoothed stroke loses pixels.
TEST(RenderText, DiagonalsStayUnbroken) {
  for (const char* stroke : {"/", "\\"}) {
    for (int size : {7, 10, 16}) {
      const TBitmap picture = RenderText({QString::fromUtf8(stroke), kSans, size});
      const TInk ink = InkOf(picture);
      ASSERT_GT(ink.count, 0) << stroke << " at " << size;
      int lastLeft = 0, lastRight = -1;
      for (int y = ink.minY; y <= ink.maxY; ++y) {
        std::vector<int> inked;
        for (int x = 0; x < picture.Width(); ++x) {
          if (picture.Pixel(x, y) == kBlack) inked.push_back(x);
        }
        ASSERT_FALSE(inked.empty()) << stroke << " at " << size << ", row " << y;
        const int left = inked.front(), right = inked.back();
        EXPECT_EQ(right - left + 1, static_cast<int>(inked.size()))
            << stroke << " at " << size << ", row " << y << " is not one run";
        if (y > ink.minY) {
          EXPECT_TRUE(left <= lastRight + 1 && lastLeft <= right + 1)
              << stroke << " at " << size << ", rows " << y - 1 << " and " << y << " do not touch";
        }
        lastLeft = left;
        lastRight = right;
      }
    }
  }
}

// The picture at `zoom`, each pixel a zoom x zoom square.
QImage Magnified(const TBitmap& picture, int zoom) {
  QImage image(picture.Width() * zoom, picture.Height() * zoom, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, 0xFF000000u | picture.Pixel(x / zoom, y / zoom));
    }
  }
  return image;
}

// The preview of a letter a cell: the cells' edges, in the cell grid's blue, between the cells.
QImage WithCellEdges(QImage image, int zoom) {
  for (int x = kCellWidth * zoom; x < image.width(); x += kCellWidth * zoom) {
    for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, 0xFF3C78D8u);
  }
  return image;
}

// After each change of a field, the answers, the preview inside its frame and whether OK can be
// pressed; a letter a cell shows the cells' edges.
TEST(TextDialog, PreviewFollowsTheFields) {
  constexpr int kZoom = 3;
  TTextRequest want{u"Ab"_s, kMono, 14, true, true};
  TTextDialog dialog(want, kZoom);
  dialog.show();
  struct Step {
    const char* name;
    std::function<void()> change;
    std::function<void(TTextRequest&)> expect;
  };
  const Step steps[] = {
      {"opened", [] {}, [](TTextRequest&) {}},
      {"text typed", [&] { dialog.TextEdit->setText(u"Abc"_s); },
       [](TTextRequest& s) { s.text = u"Abc"_s; }},
      {"one line", [&] { dialog.LetterPerCellBox->setChecked(false); },
       [](TTextRequest& s) { s.letterPerCell = false; }},
      {"larger", [&] { dialog.SizeBox->setValue(20); }, [](TTextRequest& s) { s.pixelSize = 20; }},
      {"past the largest size", [&] { dialog.SizeBox->setValue(100); },
       [](TTextRequest& s) { s.pixelSize = kTextPixelSizeMax; }},
      {"regular", [&] { dialog.BoldBox->setChecked(false); }, [](TTextRequest& s) { s.bold = false; }},
      {"another family", [&] { dialog.FontBox->setCurrentFont(QFont(kSans)); },
       [](TTextRequest& s) { s.family = kSans; }},
      {"emptied", [&] { dialog.TextEdit->clear(); }, [](TTextRequest& s) { s.text.clear(); }},
      {"typed again", [&] { dialog.TextEdit->setText(u"x"_s); },
       [](TTextRequest& s) { s.text = u"x"_s; }},
  };
  for (const Step& step : steps) {
    step.change();
    step.expect(want);
    EXPECT_EQ(dialog.Answers(), want) << step.name;
    const TBitmap picture = RenderText(want);
    const QRect inside = dialog.Preview->contentsRect();
    EXPECT_EQ(inside.size(), QSize(picture.Width() * kZoom, kStripHeight * kZoom)) << step.name;
    const QImage magnified = Magnified(picture, kZoom);
    EXPECT_EQ(FirstDifference(dialog.Preview->grab(inside).toImage(),
                              want.letterPerCell ? WithCellEdges(magnified, kZoom) : magnified),
              "")
        << step.name;
    EXPECT_EQ(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled(), !want.text.isEmpty())
        << step.name;
  }
}

// The dialog opens wide enough for the preview of a text of 30 letters at the view's zoom, as
// far as the screen holds.
TEST(TextDialog, OpensWideEnoughForThirtyLetters) {
  const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
  for (const bool perCell : {false, true}) {
    for (const int zoom : {1, 5, 32}) {
      SCOPED_TRACE(std::to_string(zoom) + (perCell ? ", a letter a cell" : ""));
      TTextDialog dialog(TTextRequest{u"A"_s, kSans, 14, false, perCell}, zoom);
      dialog.show();
      QFont font(kSans);
      font.setPixelSize(14);
      const int letter = perCell ? kCellWidth : QFontMetrics(font).averageCharWidth();
      const int want = std::min(30 * letter * zoom, screen * 9 / 10);
      EXPECT_GE(dialog.width(), want);
      EXPECT_LE(dialog.width(), screen);
    }
  }
}

// Through the program's own dialogs: OK stores what the fields hold, Annuler leaves the last
// answers as they were.
TEST(TextDialog, AskTextStoresTheAnswersOnOkOnly) {
  constexpr int kZoom = 4;
  const TTextRequest last{u"Ab"_s, kSans, 12, false, false};
  const TTextRequest typed{u"Zut"_s, kSans, 12, true, false};
  for (const char* button : {"OK", "Annuler"}) {
    const bool ok = QString::fromUtf8(button) == u"OK";
    int previewHeight = 0;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<TTextDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      previewHeight = dialog->Preview->contentsRect().height();
      dialog->TextEdit->setText(u"Zut"_s);
      dialog->BoldBox->setChecked(true);
      for (QAbstractButton* each : dialog->Buttons->buttons()) {
        if (each->text() == QString::fromUtf8(button)) each->click();
      }
      if (dialog->isVisible()) {
        ADD_FAILURE() << "no button " << button;
        dialog->reject();
      }
    });
    TTextRequest asked = last;
    TQtFormUi ui;
    EXPECT_EQ(ui.AskText(asked, kZoom, nullptr), ok) << button;
    EXPECT_EQ(asked, ok ? typed : last) << button;
    EXPECT_EQ(previewHeight, kStripHeight * kZoom) << button;
  }
}

}  // namespace
}  // namespace test
}  // namespace vk
