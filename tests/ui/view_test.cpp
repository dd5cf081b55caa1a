// The window that grows: a wider or taller view, the zoom, the overview of the cells, the status
// bar, going to a cell, the keys that move the view, files dropped on the window, saving in
// place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "picture/bmp_file.h"
#include "widgets/device_pixels.h"
#include "window_fixture.h"
#include "window_texts.h"

namespace vk::test {
namespace {

class ViewTest : public WindowTest {
 protected:
  void SetUp() override {
    Choose(files.Ouvrirfirmware1, DemoPath());
    ASSERT_TRUE(ui.errors.empty());
  }
  // Lets the layout follow a change of size or zoom, as the event loop does.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  void ResizeTo(QSize size) {
    form.resize(size);
    Settle();
  }
  void Mouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
             Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  void Click(QWidget* widget, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(widget, QEvent::MouseButtonPress, at, button, button);
    Mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void CtrlWheel(QPointF at, int delta) {
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
    Settle();
  }
  // The view as the user sees it must be the strip from the first column at the zoom.
  std::string ViewDifference() const {
    return FirstDifference(view.grab().toImage(),
                           ExpectedView(document.StripBitmap(), view.FirstColumn(),
                                        view.Zoom(), view.size()));
  }
  int First() const { return scrollBar.value(); }
};

// Wider shows more columns at the same zoom, and the scroll range follows; taller centres the
// 16 rows.
TEST_F(ViewTest, ABiggerWindowShowsMoreOfTheStrip) {
  const struct {
    QSize window;
    int columns;
  } cases[] = {{{1201, 400}, 240}, {{1920, 1000}, 383}, {{500, 200}, 99}, {{801, 137}, 160}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width()) + " x " + std::to_string(c.window.height()));
    scrollBar.setValue(6608);
    const int before = First();
    ResizeTo(c.window);
    EXPECT_EQ(view.width(), form.centralWidget()->width() - 1);
    EXPECT_EQ(view.ColumnsShown(), c.columns);
    EXPECT_EQ(scrollBar.maximum(), kStripWidth - c.columns);
    // A position past the new range comes back to its end.
    EXPECT_EQ(First(), std::min(before, kStripWidth - c.columns));
    EXPECT_EQ(ViewDifference(), "");
    scrollBar.setValue(scrollBar.maximum());
    EXPECT_EQ(scrollBar.width(), form.centralWidget()->width());
    EXPECT_EQ(ViewDifference(), "");
  }
  // The described steps stay.
  EXPECT_EQ(scrollBar.singleStep(), 1);
  EXPECT_EQ(scrollBar.pageStep(), 1);
}

// A strip pixel's side in device pixels at each scale a system gives, and the zoom the status
// bar then shows: the product where it is whole, else the nearest whole number.
TEST(DeviceZoom, TheNearestWholeNumberOfDevicePixels) {
  const struct {
    int zoom;
    qreal scale;
    int side;
    const char* shown;
  } cases[] = {
      {5, 1.0, 5, "Zoom 5x"},    {5, 2.0, 10, "Zoom 5x"},   {5, 1.25, 6, "Zoom 4,8x"},
      {5, 1.5, 8, "Zoom 5,3x"},  {5, 1.75, 9, "Zoom 5,1x"}, {1, 1.25, 1, "Zoom 0,8x"},
      {2, 1.25, 3, "Zoom 2,4x"}, {32, 1.5, 48, "Zoom 32x"}, {10, 1.5, 15, "Zoom 10x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.zoom) + "x at " + std::to_string(c.scale));
    EXPECT_EQ(DeviceZoom(c.zoom, c.scale), c.side);
    EXPECT_EQ(text::ZoomText(c.side / c.scale), c.shown);
  }
}

// The zoom from the menu and the keys: each step of the list, greyed at the ends, and the view
// drawn at each.
TEST_F(ViewTest, ZoomStepsThroughTheListAndBack) {
  EXPECT_EQ(status.ZoomText(), QString::fromUtf8("Zoom 5x"));
  const std::vector<int> up = {6, 8, 10, 12, 16, 20, 24, 32};
  for (int zoom : up) {
    views.ZoomAvant1->trigger();
    Settle();
    SCOPED_TRACE(zoom);
    EXPECT_EQ(view.Zoom(), zoom);
    EXPECT_GE(view.height(), 16 * zoom) << "the window grows to hold the rows";
    EXPECT_EQ(status.ZoomText(),
              QString::fromStdString("Zoom " + std::to_string(zoom) + "x"));
    EXPECT_EQ(scrollBar.maximum(), kStripWidth - view.ColumnsShown());
  }
  EXPECT_EQ(ViewDifference(), "");
  EXPECT_FALSE(views.ZoomAvant1->isEnabled());
  views.TailleNormale1->trigger();
  EXPECT_EQ(view.Zoom(), 5);
  for (int zoom : {4, 3, 2, 1}) {
    views.ZoomArriere1->trigger();
    EXPECT_EQ(view.Zoom(), zoom);
  }
  Settle();
  EXPECT_FALSE(views.ZoomArriere1->isEnabled());
  EXPECT_EQ(view.ColumnsShown(), 800);
  EXPECT_EQ(ViewDifference(), "") << "the 16 rows centred in the taller view";
  EXPECT_EQ(views.ZoomAvant1->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus),
                                 QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
  EXPECT_EQ(views.ZoomArriere1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
  EXPECT_EQ(views.TailleNormale1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

// Ctrl and the wheel zoom around the pixel under the mouse.
TEST_F(ViewTest, CtrlWheelKeepsThePixelUnderTheMouse) {
  scrollBar.setValue(2000);
  const QPointF at(413, 42);  // block (82, 8) at 5x
  const std::optional<TPoint> before = view.PointAt(at);
  ASSERT_TRUE(before);
  for (const auto& [delta, zoom] : std::vector<std::pair<int, int>>{
           {120, 6}, {240, 10}, {-120, 8}, {-360, 4}, {-1200, 1}, {2400, 32}}) {
    SCOPED_TRACE(zoom);
    CtrlWheel(at, delta);
    EXPECT_EQ(view.Zoom(), zoom);
    // The same column under the same x; the rows are centred, so the row's place moves.
    const int x = static_cast<int>(at.x());
    EXPECT_EQ(view.FirstColumn() + x / zoom, before->x);
  }
}

// Drawing, the grid and the position follow the zoom exactly.
TEST_F(ViewTest, DrawingFollowsTheZoom) {
  views.ZoomAvant1->trigger();
  views.ZoomAvant1->trigger();  // 8x
  Settle();
  scrollBar.setValue(100);
  const int top = view.Top();
  // Block (3, 4) at 8x is strip pixel (103, 4).
  const QPointF at(3 * 8 + 7, top + 4 * 8 + 7);
  const TColor before = document.StripBitmap().Pixel(103, 4);
  Mouse(&view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  Click(&view, at, before == kBlack ? Qt::RightButton : Qt::LeftButton);
  EXPECT_NE(document.StripBitmap().Pixel(103, 4), before);
  EXPECT_EQ(document.StripBitmap().Pixel(102, 4), StripOf(DemoPath()).Pixel(102, 4));
  EXPECT_EQ(status.PlaceText().left(22), QString::fromUtf8("Colonne 103, rangée 4 "));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&view, &leave);
  EXPECT_EQ(ViewDifference(), "");
  // The grid's lines stand before columns 112 and 128: 12 and 28 blocks in.
  views.Grilledescellules1->trigger();
  const QImage grid = view.grab().toImage();
  for (int x = 0; x < view.width(); ++x) {
    const bool line =
        x == 12 * 8 || x == 28 * 8 || x == 44 * 8 || x == 60 * 8 || x == 76 * 8 || x == 92 * 8;
    EXPECT_EQ(grid.pixel(x, top + 3) == view.Picture().pixel(x, top + 3), !line) << x;
  }
}

// The overview: off at start, the window grows to hold it, 24 cells to a row at 2x, the columns
// shown outlined; a click brings a cell to the view's left edge.
TEST_F(ViewTest, TheOverviewShowsEveryCellAndTakesTheView) {
  EXPECT_FALSE(views.Apercudescellules1->isChecked());
  EXPECT_EQ(views.Apercudescellules1->shortcut(), QKeySequence(Qt::Key_F9));
  const int height = form.height();
  views.Apercudescellules1->trigger();
  Settle();
  ASSERT_TRUE(overview.isVisible());
  EXPECT_GE(form.height(), height + overview.height());
  EXPECT_EQ(overview.PerRow(), 24);
  EXPECT_GE(overview.height(), 18 * 33);
  // Each cell's pixels, at 2x, where the cell stands.
  const TBitmap strip = document.StripBitmap();
  const QImage shown = overview.grab().toImage();
  for (int cell : {0, 23, 24, 77, 422}) {
    SCOPED_TRACE(cell);
    const QRect r = overview.CellRect(cell);
    EXPECT_EQ(r.topLeft(),
              overview.CellRect(0).topLeft() + QPoint(cell % 24 * 33, cell / 24 * 33));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 1)}) {
          ASSERT_EQ(
              overview.Picture().pixel(r.topLeft() + QPoint(2 * x, 2 * y) + d) & 0xFFFFFFu,
              strip.Pixel(16 * cell + x, y))
              << x << "," << y;
        }
      }
    }
  }
  // The view's columns are outlined: a line just left of the first and just right of the last.
  const int last = view.ColumnsShown() - 1;
  const QRect first = overview.CellRect(0);
  const QRect lastCell = overview.CellRect(last / 16);
  const QPoint before(first.left() - 1, first.center().y());
  const QPoint after(lastCell.left() + 2 * (last % 16 + 1), lastCell.center().y());
  for (const QPoint& p : {before, after}) {
    EXPECT_NE(shown.pixel(p), overview.Picture().pixel(p)) << p.x();
    EXPECT_EQ(shown.pixel(p + QPoint(0, 20)), overview.Picture().pixel(p + QPoint(0, 20)))
        << "outlines this row only";
  }
  EXPECT_EQ(shown.pixel(after + QPoint(1, 0)),
            overview.Picture().pixel(after + QPoint(1, 0)));

  const struct {
    int cell;
    int first;
  } clicks[] = {{77, 1232}, {0, 0}, {422, scrollBar.maximum()}, {300, 4800}};
  for (const auto& c : clicks) {
    Click(&overview, overview.CellRect(c.cell).center());
    EXPECT_EQ(First(), c.first) << c.cell;
  }
  // A drag goes along.
  Mouse(&overview, QEvent::MouseButtonPress, overview.CellRect(10).center(),
        Qt::LeftButton, Qt::LeftButton);
  Mouse(&overview, QEvent::MouseMove, overview.CellRect(12).center(), Qt::NoButton,
        Qt::LeftButton);
  EXPECT_EQ(First(), 12 * 16);
  Mouse(&overview, QEvent::MouseButtonRelease, overview.CellRect(12).center(),
        Qt::LeftButton, Qt::NoButton);

  // It stays on for the run, an open included; off again, the window is as it was before.
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_TRUE(overview.isVisible());
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_FALSE(overview.isVisible());
  EXPECT_EQ(form.size(), QSize(801, height));
  EXPECT_EQ(view.ColumnsShown(), 160);

  // A window the user made taller keeps its size when the overview comes and goes.
  ResizeTo(QSize(1000, 900));
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_EQ(form.size(), QSize(1000, 900));
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_EQ(form.size(), QSize(1000, 900));
}

// The zoom stops where the window, its overview shown, would no longer fit on the screen.
TEST_F(ViewTest, TheZoomStaysWithinTheScreen) {
  const QRect screen = form.screen()->availableGeometry();
  ASSERT_EQ(screen.size(), QSize(1920, 1080)) << "the suite's screen (test_main.cpp)";
  views.Apercudescellules1->trigger();
  Settle();
  for (int i = 0; i < 20 && views.ZoomAvant1->isEnabled(); ++i) {
    views.ZoomAvant1->trigger();
    Settle();
  }
  EXPECT_LT(view.Zoom(), 32);
  EXPECT_GE(view.Zoom(), 16);
  EXPECT_LE(form.frameGeometry().height(), screen.height());
  EXPECT_LE(form.frameGeometry().bottom(), screen.bottom()) << "moved up to stay on the screen";
  // Ctrl and the wheel stop there too.
  const int zoom = view.Zoom();
  CtrlWheel(QPointF(100, view.height() / 2.0), 1200);
  EXPECT_EQ(view.Zoom(), zoom);
  // Without the overview there is room for more; shown again at 32x, it brings the zoom down.
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_TRUE(views.ZoomAvant1->isEnabled());
  for (int i = 0; i < 20 && views.ZoomAvant1->isEnabled(); ++i) {
    views.ZoomAvant1->trigger();
    Settle();
  }
  EXPECT_EQ(view.Zoom(), 32);
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_EQ(view.Zoom(), zoom);
  EXPECT_LE(form.frameGeometry().height(), screen.height());
  EXPECT_LE(form.frameGeometry().bottom(), screen.bottom());
  // Gone again, the overview gives the zoom it took back.
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_EQ(view.Zoom(), 32);
  // Unless the user zoomed meanwhile: that zoom stays.
  views.Apercudescellules1->trigger();
  Settle();
  views.ZoomArriere1->trigger();
  Settle();
  const int chosen = view.Zoom();
  EXPECT_LT(chosen, zoom);
  views.Apercudescellules1->trigger();
  Settle();
  EXPECT_EQ(view.Zoom(), chosen);
}

// The pixel under the mouse is framed in orange just outside its square, at any zoom; the
// cursor is a cross. Before any open the view stays white.
TEST_F(WindowTest, ThePixelUnderTheMouseIsFramed) {
  EXPECT_EQ(view.cursor().shape(), Qt::CrossCursor);
  const auto move = [this](QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };
  move(QPointF(52, 42));
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(TBitmap(kStripWidth, kStripHeight), 0)), "");

  Choose(files.Ouvrirfirmware1, DemoPath());
  for (int zoom : {5, 6, 8, 1}) {
    SCOPED_TRACE(zoom);
    for (int i = 0; i < 20 && view.Zoom() < zoom; ++i) views.ZoomAvant1->trigger();
    for (int i = 0; i < 20 && view.Zoom() > zoom; ++i) views.ZoomArriere1->trigger();
    ASSERT_EQ(view.Zoom(), zoom);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const int top = view.Top();
    // Block (10, 8): its square is [10z, 11z) x [top + 8z, top + 9z).
    move(QPointF(10 * zoom + zoom / 2.0, top + 8 * zoom + zoom / 2.0));
    ASSERT_EQ(view.HoveredPoint(), (TPoint{view.FirstColumn() + 10, 8}));
    const QImage shown = Shown();
    const QRgb orange = 0xFFFF7A00u;
    const int left = 10 * zoom - 1, right = 11 * zoom, upper = top + 8 * zoom - 1,
              lower = top + 9 * zoom;
    for (int x = left; x <= right; ++x) {
      EXPECT_EQ(shown.pixel(x, upper), orange) << x;
      EXPECT_EQ(shown.pixel(x, lower), orange) << x;
    }
    for (int y = upper; y <= lower; ++y) {
      EXPECT_EQ(shown.pixel(left, y), orange) << y;
      EXPECT_EQ(shown.pixel(right, y), orange) << y;
    }
    // Inside and beyond the frame, the strip as it is.
    const QImage picture = view.Picture();
    for (const QPoint p :
         {QPoint(left + 1, upper + 1), QPoint(left - 1, upper), QPoint(right + 1, lower)}) {
      EXPECT_EQ(shown.pixel(p), picture.pixel(p)) << p.x() << "," << p.y();
    }
  }
}

// A wider window holds more cells to a row.
TEST_F(ViewTest, AWiderOverviewHoldsMoreCellsToARow) {
  views.Apercudescellules1->trigger();
  ResizeTo(QSize(1600, 800));
  const int perRow = overview.PerRow();
  EXPECT_GT(perRow, 24);
  EXPECT_EQ(overview.CellRect(perRow).top(), overview.CellRect(0).top() + 33);
  EXPECT_LE(overview.CellRect(perRow - 1).right(), overview.width());
  // As high as its rows: the view takes the height saved.
  EXPECT_EQ(overview.height(), 4 + (kStripCells + perRow - 1) / perRow * 33 - 1);
  EXPECT_EQ(overview.CellRect(kStripCells - 1).bottom(), overview.height() - 3);
  EXPECT_EQ(view.height(), form.centralWidget()->height() - 16 - overview.height());
}

// Cells a save would write otherwise are marked, and the marks follow every change: a stroke,
// an undo, a save, an import.
TEST_F(ViewTest, ChangedCellsAreMarkedUntilASave) {
  views.Apercudescellules1->trigger();
  Settle();
  const auto marked = [this] {
    std::vector<int> cells;
    for (int cell = 0; cell < kStripCells; ++cell) {
      if (overview.ShownChanged(cell)) cells.push_back(cell);
    }
    return cells;
  };
  EXPECT_TRUE(marked().empty());
  // A stroke across cells 1 and 2 on row 15, the ruler's black base line, in white.
  Mouse(&view, QEvent::MouseButtonPress, QPointF(5 * 20 + 2, 77), Qt::RightButton,
        Qt::RightButton);
  EXPECT_EQ(marked(), (std::vector<int>{1}));
  const QRect cell2 = overview.CellRect(2);
  Mouse(&view, QEvent::MouseMove, QPointF(5 * 40 + 2, 77), Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(marked(), (std::vector<int>{1, 2}));
  EXPECT_EQ(overview.Picture().pixel(cell2.left() + 2 * 8, cell2.top() + 2 * 15) & 0xFFFFFFu,
            0xFFFFFFu)
      << "the cell is drawn again at once";
  Mouse(&view, QEvent::MouseButtonRelease, QPointF(5 * 40 + 2, 77), Qt::RightButton,
        Qt::NoButton);
  EXPECT_EQ(status.FileText(), QString::fromUtf8("demo.hex — modifié"));

  edits.Annuler1->trigger();
  EXPECT_TRUE(marked().empty());
  edits.Retablir1->trigger();
  EXPECT_EQ(marked(), (std::vector<int>{1, 2}));
  files.Enregistrer1->trigger();
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(status.FileText(), QString::fromUtf8("demo.hex"));

  // An import marks the cells whose bits differ, and only those.
  TBitmap picture = document.StripBitmap();
  picture.SetPixel(16 * 100 + 3, 3, picture.Pixel(16 * 100 + 3, 3) == kBlack ? kWhite : kBlack);
  picture.SetPixel(16 * 200, 0, picture.Pixel(16 * 200, 0) == kBlack ? kBlack : 0xFEFEFE);
  SaveBmpFile(picture, dir.File("one.bmp"));
  Choose(files.ImporterBmp1, dir.File("one.bmp"));
  EXPECT_EQ(marked(), (std::vector<int>{100}));
}

// "Enregistrer" writes where the firmware was opened or last saved, without a dialog; "Sauver
// Firmware" stays a save under a chosen name, which Enregistrer then follows.
TEST_F(ViewTest, EnregistrerSavesInPlace) {
  EXPECT_TRUE(files.Enregistrer1->isEnabled());
  Click(&view, QPointF(2, 77), Qt::RightButton);  // column 0, row 15: black to white
  const TBitmap drawn = document.StripBitmap();
  const std::size_t dialogs = ui.dialogs.size();
  files.Enregistrer1->trigger();
  EXPECT_EQ(ui.dialogs.size(), dialogs);
  EXPECT_TRUE(StripOf(DemoPath()) == drawn);
  EXPECT_FALSE(document.Modified());

  Choose(files.SauverFirmware1, dir.File("autre.hex"));
  Click(&view, QPointF(2, 77), Qt::LeftButton);
  files.Enregistrer1->trigger();
  EXPECT_TRUE(StripOf(dir.File("autre.hex")) == document.StripBitmap());
  EXPECT_TRUE(StripOf(DemoPath()) == drawn);
  EXPECT_EQ(status.FileText(), QString::fromUtf8("autre.hex"));
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(ViewTest, QuitterClosesAsTheCloseBoxDoes) {
  Click(&view, QPointF(2, 77), Qt::RightButton);
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  files.Quitter1->trigger();
  EXPECT_TRUE(form.isVisible());
  ui.AnswerQuestion(TSaveAnswer::Discard);
  files.Quitter1->trigger();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(ui.questions.size(), 2u);
}

// "Aller à la cellule…" takes a cell, a line or an address; a wrong entry says why and the
// dialog stays until a good one or a cancel.
TEST_F(ViewTest, GoToACellALineOrAnAddress) {
  EXPECT_EQ(views.Allerlacellule1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  ui.AnswerCell({QString::fromUtf8("1529"), QString::fromUtf8("abc"), QString::fromUtf8("77")});
  views.Allerlacellule1->trigger();
  EXPECT_EQ(First(), 1232);
  ASSERT_EQ(ui.cellProblems.size(), 2u);
  EXPECT_EQ(ui.cellProblems[0].toStdString(),
            "1529 n'est ni une cellule (0 à 422) ni une ligne de l'image (1380 à 1528, 1531 à "
            "1804).");
  ui.AnswerCell({QString::fromUtf8("1804")});
  views.Allerlacellule1->trigger();
  EXPECT_EQ(First(), 6608) << "as far as the range allows";
  ui.AnswerCell({QString::fromUtf8("42x")});  // then cancelled
  views.Allerlacellule1->trigger();
  EXPECT_EQ(First(), 6608);
  EXPECT_EQ(ui.cellProblems.size(), 3u);
}

// Ctrl+Left and Ctrl+Right move a cell, to a cell's start; PgUp and PgDn a view's width; typed
// as a user types them, the scroll bar having the focus.
TEST_F(ViewTest, KeysMoveByCellsAndPages) {
  const struct {
    int from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int to;
  } cases[] = {
      {0, Qt::Key_Right, Qt::ControlModifier, 16},
      {5, Qt::Key_Right, Qt::ControlModifier, 16},
      {16, Qt::Key_Left, Qt::ControlModifier, 0},
      {20, Qt::Key_Left, Qt::ControlModifier, 16},
      {0, Qt::Key_Left, Qt::ControlModifier, 0},
      {100, Qt::Key_PageDown, Qt::NoModifier, 260},
      {6600, Qt::Key_PageDown, Qt::NoModifier, 6608},
      {300, Qt::Key_PageUp, Qt::NoModifier, 140},
      {100, Qt::Key_PageUp, Qt::NoModifier, 0},
      {6608, Qt::Key_Right, Qt::ControlModifier, 6608},
      {10, Qt::Key_Right, Qt::NoModifier, 11},  // the scroll bar's own step stays
  };
  QApplication::setActiveWindow(&form);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    scrollBar.setValue(c.from);
    scrollBar.setFocus();
    QTest::keyClick(&scrollBar, c.key, c.modifiers);
    EXPECT_EQ(First(), c.to);
  }
}

// A file dropped on the window: a .hex opens (after the question over changes), a .bmp is
// imported into the open firmware; anything else is refused.
TEST_F(ViewTest, DroppedFilesOpenOrImport) {
  const auto drop = [this](const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted()) return false;
    const TBitmap before = document.StripBitmap();
    const std::size_t asked = ui.questions.size();
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    // The drop is answered before the file is opened: nothing has happened yet.
    EXPECT_TRUE(document.StripBitmap() == before);
    EXPECT_EQ(ui.questions.size(), asked);
    Settle();
    return true;
  };
  TBitmap other = document.StripBitmap();
  other.SetPixel(5, 5, other.Pixel(5, 5) == kBlack ? kWhite : kBlack);
  SaveBmpFile(other, dir.File("autre.bmp"));
  SaveFirm(demo::FirmwareFromStrip(other), dir.File("autre.HEX"));
  WriteBytes(dir.File("note.txt"), "texte");

  EXPECT_FALSE(drop({dir.File("note.txt")}));
  EXPECT_FALSE(drop({dir.File("autre.bmp"), dir.File("autre.HEX")}));
  EXPECT_TRUE(drop({dir.File("autre.bmp")}));
  EXPECT_TRUE(document.StripBitmap() == other);
  ui.AnswerQuestion(TSaveAnswer::Discard);  // the import is a change
  scrollBar.setValue(300);
  EXPECT_TRUE(drop({dir.File("autre.HEX")}));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_TRUE(*document.Firm() == LoadFirm(dir.File("autre.HEX")));
  EXPECT_EQ(First(), 0);
  EXPECT_EQ(parts.openDialog.FileName,
            QDir::fromNativeSeparators(QString::fromStdString(dir.File("autre.HEX"))));
  EXPECT_TRUE(ui.errors.empty());
}

// Before an open, a picture dropped is refused: there is no firmware to take it.
TEST_F(WindowTest, APictureIsNotTakenBeforeAFirmware) {
  SaveBmpFile(TBitmap(kStripWidth, kStripHeight), dir.File("blanc.bmp"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("blanc.bmp")))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  EXPECT_FALSE(enter.isAccepted());
}

// A firmware given from outside opens as "Ouvrir Firmware" opens it: an error goes to the error
// box, and the window stays as it was.
TEST_F(WindowTest, AGivenFirmwareOpensOrTellsWhy) {
  form.OpenGivenFirmware(QString::fromStdString(dir.File("absent.hex")));
  EXPECT_EQ(ui.errors, std::vector<QString>{QString::fromUtf8("Fichier introuvable.")});
  EXPECT_FALSE(document.IsOpen());
  form.OpenGivenFirmware(QString::fromStdString(DemoPath()));
  EXPECT_TRUE(document.IsOpen());
  EXPECT_TRUE(files.ExporterFirmware1->isEnabled());
  EXPECT_EQ(status.FileText(), QString::fromUtf8("demo.hex"));
}

}  // namespace
}  // namespace vk::test

namespace vk::test {
namespace {

class ViewComfortTest : public ViewTest {};

// A zoom that grew the window gives its size and place back on the way down; not once the user
// resized it meanwhile.
TEST_F(ViewComfortTest, AZoomGivesTheRoomItTookBack) {
  Settle();
  const QSize size = form.size();
  const QPoint place = form.pos();
  for (int i = 0; i < 3; ++i) views.ZoomAvant1->trigger();
  Settle();
  ASSERT_GT(form.height(), size.height());
  views.TailleNormale1->trigger();
  Settle();
  EXPECT_EQ(form.size(), size);
  EXPECT_EQ(form.pos(), place);

  views.ZoomAvant1->trigger();
  Settle();
  ResizeTo(QSize(form.width() + 40, form.height() + 30));
  const QSize resized = form.size();
  views.ZoomArriere1->trigger();
  Settle();
  EXPECT_EQ(form.size(), resized) << "resized by the user: kept";
}

// The lines between pixels, from 6x up, on the last screen column and row of each square: a
// block of black still shows its pixels. Off, or below 6x, the view is the strip.
TEST_F(ViewComfortTest, ThePointGridShowsFrom6xUp) {
  views.GrilleDesPoints->trigger();
  EXPECT_EQ(ViewDifference(), "") << "nothing at 5x";
  views.ZoomAvant1->trigger();
  Settle();
  ASSERT_EQ(view.Zoom(), 6);
  const QImage shown = view.grab().toImage();
  const int top = view.Top();
  for (int x = 0; x < 60; ++x) {
    const bool line = x % 6 == 5;
    EXPECT_EQ(shown.pixel(x, top + 2) & 0xFFFFFFu,
              line ? 0x8C8C8Cu
                   : document.StripBitmap().Pixel(view.FirstColumn() + x / 6, 0))
        << x;
  }
  EXPECT_EQ(shown.pixel(2, top + 5) & 0xFFFFFFu, 0x8C8C8Cu) << "a row's last line";
  views.GrilleDesPoints->trigger();
  EXPECT_EQ(ViewDifference(), "");
}

// A gesture past the view's right or left edge moves the strip under it, faster the further the
// mouse is, and stops at the strip's end; the stroke goes on along the edge.
TEST_F(ViewComfortTest, AGesturePastAnEdgeScrolls) {
  const QPointF start(700, 42);
  Mouse(&view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseMove, QPointF(view.width() + 10, 42), Qt::NoButton,
        Qt::LeftButton);
  QTest::qWait(300);
  const int near = First();
  EXPECT_GT(near, 0);
  Mouse(&view, QEvent::MouseMove, QPointF(view.width() + 200, 42), Qt::NoButton,
        Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_GT(First() - near, near) << "further past the edge, faster";
  Mouse(&view, QEvent::MouseMove, QPointF(400, 42), Qt::NoButton, Qt::LeftButton);
  const int back = First();
  QTest::qWait(200);
  EXPECT_EQ(First(), back) << "inside again, it stops";
  Mouse(&view, QEvent::MouseButtonRelease, QPointF(400, 42), Qt::LeftButton, Qt::NoButton);
  // The stroke went along row 8 from column 140 to where the view's right edge went.
  for (int x = 140; x < back + 80; ++x) {
    EXPECT_EQ(document.StripBitmap().Pixel(x, 8), kBlack) << x;
  }
  edits.Annuler1->trigger();

  scrollBar.setValue(6500);
  Mouse(&view, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  Mouse(&view, QEvent::MouseMove, QPointF(view.width() + 400, 42), Qt::NoButton,
        Qt::LeftButton);
  QTest::qWait(300);
  EXPECT_EQ(First(), kStripWidth - view.ColumnsShown()) << "stops at the strip's end";
  Mouse(&view, QEvent::MouseMove, QPointF(-300, 42), Qt::NoButton, Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_LT(First(), kStripWidth - view.ColumnsShown()) << "and back the other way";
  Mouse(&view, QEvent::MouseButtonRelease, QPointF(-300, 42), Qt::LeftButton, Qt::NoButton);
}

// A width that is no whole number of squares shows the last column as far as it goes; at the
// strip's end, column 6767 lies against the right edge, whole, at every width and zoom, and the
// column before the first whole one shows as far as it goes: no grey band after the strip.
TEST_F(ViewComfortTest, APartlyShownColumnIsDrawn) {
  ResizeTo(QSize(form.width() + 3, form.height()));
  ASSERT_NE(view.width() % 5, 0);
  EXPECT_EQ(ViewDifference(), "");
  const QImage shown = view.grab().toImage();
  const int last = view.width() - 1;
  EXPECT_NE(shown.pixel(last, view.Top() + 2), QColor::fromRgb(kOutsideColour).rgb());

  for (const int width : {1920, 1001, 804, 803}) {
    for (const int zoom : {5, 3, 8, 32}) {
      SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(zoom) + "x");
      form.showNormal();
      while (view.Zoom() != zoom) {
        (view.Zoom() < zoom ? views.ZoomAvant1 : views.ZoomArriere1)->trigger();
      }
      ResizeTo(QSize(width, form.height()));
      ui.AnswerCell({QStringLiteral("422")});
      views.Allerlacellule1->trigger();
      EXPECT_EQ(First(), kStripWidth - view.ColumnsShown());
      EXPECT_EQ(ViewDifference(), "");
      // The last screen column is the right edge of column 6767's square; the first is column
      // 6767 - (width - 1) / zoom.
      const int right = view.width() - 1;
      const int middle = view.Top() + zoom * 15 + zoom / 2;
      EXPECT_EQ(view.PointAt(QPointF(right, middle)), (TPoint{kStripWidth - 1, 15}));
      EXPECT_EQ(view.PointAt(QPointF(0, middle)),
                (TPoint{kStripWidth - 1 - right / zoom, 15}));
      EXPECT_EQ(view.RectOf({kStripWidth - 1, 0, 1, 1}).right(), right);
    }
  }
}

}  // namespace
}  // namespace vk::test
