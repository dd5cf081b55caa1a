// Editing cells in the window: the tools, the selection in the view and the overview, the
// commands of "Édition" on it or on the cell under the mouse, the system clipboard and the
// floating piece, through the real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "clipboard.h"
#include "edit/transforms.h"
#include "picture/bmp_file.h"
#include "picture/picture_file.h"
#include "window_fixture.h"

namespace vk::test {
namespace {

class CellEditingTest : public WindowTest {
 protected:
  void SetUp() override {
    Choose(files.Ouvrirfirmware1, DemoPath());
    ASSERT_TRUE(ui.errors.empty());
    QGuiApplication::clipboard()->clear();
  }

  // The view's point at the centre of the block of strip pixel (x, y).
  QPointF At(int x, int y) const {
    return QPointF(5 * (x - view.FirstColumn()) + 2, 5 * y + 2);
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(&view, &event);
  }
  // A press on strip pixel `from`, a drag to `to`, and the release there.
  void Gesture(TPoint from, TPoint to, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, At(from.x, from.y), button, button, modifiers);
    Mouse(QEvent::MouseMove, At(to.x, to.y), Qt::NoButton, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, At(to.x, to.y), button, Qt::NoButton, modifiers);
  }
  void HoverOver(int x, int y) { Mouse(QEvent::MouseMove, At(x, y), Qt::NoButton, Qt::NoButton); }
  void Leave() {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
  }
  // A key typed as a user types it: to the widget with the focus, in the active window.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(&form);
    QTest::keyClick(form.focusWidget() != nullptr ? form.focusWidget() : &form, key, modifiers);
  }
  void ClickOverview(int cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(&overview, Qt::LeftButton, modifiers,
                      overview.CellRect(cell).center());
  }
  const TBitmap& Strip() const { return document.StripBitmap(); }
  // The strip made `strip`, as one step, and shown.
  void SetStrip(const TBitmap& strip) {
    document.Put(strip, {0, 0});
    form.ScrollBar1Change();
  }
  // The strip with `region` painted `colour`.
  static TBitmap With(TBitmap strip, TRegion region, TColor colour) {
    for (int y = region.y; y <= region.Bottom(); ++y) {
      for (int x = region.x; x <= region.Right(); ++x) strip.SetPixel(x, y, colour);
    }
    return strip;
  }
  // One undo gives back `before`, one redo `after`.
  void ExpectOneStep(const TBitmap& before, const TBitmap& after) {
    EXPECT_TRUE(Strip() == after);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Strip() == before) << "undo";
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Strip() == after) << "redo";
  }
};

// Each drawing tool: a gesture, the strip after it, one step of the history; what the view
// shows is the strip.
TEST_F(CellEditingTest, EachToolDrawsOneStepAGesture) {
  const TBitmap opened = Strip();
  // A white box with a black outline around columns 20 to 29, rows 4 to 9, for the fill.
  TBitmap box = With(With(opened, {20, 4, 10, 6}, kBlack), {21, 5, 8, 4}, kWhite);
  const struct {
    const char* name;
    Qt::Key tool;
    TPoint from, to;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    TBitmap before;
    TBitmap after;
  } cases[] = {
      {"a line", Qt::Key_L, {40, 3}, {60, 3}, Qt::LeftButton, Qt::NoModifier, opened,
       With(opened, {40, 3, 21, 1}, kBlack)},
      {"a white line with the right button", Qt::Key_L, {40, 0}, {40, 15}, Qt::RightButton,
       Qt::NoModifier, With(opened, {40, 0, 1, 16}, kBlack), With(opened, {40, 0, 1, 16}, kWhite)},
      {"a rectangle's outline", Qt::Key_U, {70, 2}, {79, 12}, Qt::LeftButton, Qt::NoModifier,
       With(opened, {70, 2, 10, 11}, kWhite),
       With(With(opened, {70, 2, 10, 11}, kBlack), {71, 3, 8, 9}, kWhite)},
      {"a filled rectangle with Shift", Qt::Key_U, {79, 12}, {70, 2}, Qt::LeftButton,
       Qt::ShiftModifier, opened, With(opened, {70, 2, 10, 11}, kBlack)},
      {"a fill inside the box", Qt::Key_G, {25, 6}, {25, 6}, Qt::LeftButton, Qt::NoModifier, box,
       With(box, {21, 5, 8, 4}, kBlack)},
      {"the pencil", Qt::Key_B, {90, 8}, {95, 8}, Qt::LeftButton, Qt::NoModifier,
       With(opened, {90, 8, 6, 1}, kWhite), With(opened, {90, 8, 6, 1}, kBlack)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetStrip(c.before);
    Key(c.tool);
    Gesture(c.from, c.to, c.button, c.modifiers);
    Leave();
    EXPECT_EQ(FirstDifference(Shown(), ExpectedView(c.after, 0)), "");
    ExpectOneStep(c.before, c.after);
  }
}

TEST_F(CellEditingTest, ALineIsShownWhileDraggedAndDrawnOnlyAtTheRelease) {
  const TBitmap opened = With(Strip(), {0, 0, 160, 16}, kWhite);
  SetStrip(opened);
  Key(Qt::Key_L);
  Mouse(QEvent::MouseButtonPress, At(10, 5), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(20, 5), Qt::NoButton, Qt::LeftButton);
  Leave();
  EXPECT_TRUE(Strip() == opened) << "nothing drawn yet";
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(With(opened, {10, 5, 11, 1}, kBlack), 0)), "");
  // Escape gives the line up.
  Key(Qt::Key_Escape);
  Mouse(QEvent::MouseButtonRelease, At(20, 5), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(Strip() == opened);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(opened, 0)), "");
}

TEST_F(CellEditingTest, SelectingInTheViewAndTheOverview) {
  Key(Qt::Key_M);
  Gesture({30, 12}, {20, 3});
  EXPECT_EQ(selection.Region(), (TRegion{20, 3, 11, 10}));
  // Its dashed frame lies just outside its squares, on the view.
  const QImage shown = Shown();
  bool dashes[2] = {false, false};
  for (int x = 5 * 20 - 1; x < 5 * 31; ++x) dashes[shown.pixel(x, 5 * 3 - 1) == 0xFF000000u] = true;
  EXPECT_TRUE(dashes[0] && dashes[1]) << "black and white along the top of the frame";

  // A click that does not move deselects; so does Escape.
  Gesture({50, 5}, {50, 5});
  EXPECT_FALSE(selection.Region());
  Gesture({10, 0}, {12, 1});
  Key(Qt::Key_Escape);
  EXPECT_FALSE(selection.Region());

  // Ctrl+A: the cells the view shows, the last one only partly shown included.
  scrollBar.setValue(20);
  Key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selection.Region(), (TRegion{16, 0, 16 * 11, 16}));

  // The overview: a cell, Shift and a range; a drag extends it too.
  views.Apercudescellules1->trigger();
  ClickOverview(40);
  EXPECT_EQ(selection.Region(), (TRegion{16 * 40, 0, 16, 16}));
  EXPECT_EQ(view.FirstColumn(), 16 * 40);
  ClickOverview(37, Qt::ShiftModifier);
  EXPECT_EQ(selection.Region(), (TRegion{16 * 37, 0, 16 * 4, 16}));
  // With another tool the overview only shows the cell.
  Key(Qt::Key_B);
  ClickOverview(100);
  EXPECT_EQ(selection.Region(), (TRegion{16 * 37, 0, 16 * 4, 16}));
  EXPECT_EQ(view.FirstColumn(), 16 * 100);

  // A selection made in the view since the last click: Shift extends from its first cell.
  Key(Qt::Key_M);
  ClickOverview(5);
  scrollBar.setValue(16 * 100);
  Gesture({16 * 100 + 2, 3}, {16 * 102 + 5, 9});
  ClickOverview(110, Qt::ShiftModifier);
  EXPECT_EQ(selection.Region(), RegionOfCells({100, 110}));

  // A floating piece takes the selection's place: the overview only shows the cell then.
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(TBitmap(2, 2)));
  Key(Qt::Key_V, Qt::ControlModifier);
  ClickOverview(7);
  EXPECT_FALSE(selection.Region());
  EXPECT_TRUE(selection.Floating());
  Key(Qt::Key_Escape);

  // Escape during a line gives the line up and keeps the selection; a second Escape deselects.
  scrollBar.setValue(0);
  Key(Qt::Key_M);
  Gesture({10, 0}, {12, 1});
  Key(Qt::Key_L);
  Mouse(QEvent::MouseButtonPress, At(40, 2), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(60, 9), Qt::NoButton, Qt::LeftButton);
  Key(Qt::Key_Escape);
  EXPECT_EQ(selection.Region(), (TRegion{10, 0, 3, 2}));
  Mouse(QEvent::MouseButtonRelease, At(60, 9), Qt::LeftButton, Qt::NoButton);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(selection.Region());
}

// Without a selection the commands act on the cell under the mouse, and are greyed while it is
// elsewhere; with one they act on it.
TEST_F(CellEditingTest, TransformsActOnTheSelectionOrTheCellUnderTheMouse) {
  const TBitmap opened = Strip();
  Leave();
  for (QAction* action : {edits.Inverser1, edits.Copier1, edits.Couper1, edits.Effacer1}) {
    EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
  }
  HoverOver(37, 4);
  EXPECT_TRUE(edits.Inverser1->isEnabled());
  Key(Qt::Key_I, Qt::ControlModifier);
  TBitmap inverted = opened;
  Transform(inverted, {32, 0, 16, 16}, TTransform::Invert);
  ExpectOneStep(opened, inverted);

  const struct {
    QAction* action;
    TTransform transform;
  } cases[] = {
      {edits.Inverser1, TTransform::Invert},
      {edits.RetournerH1, TTransform::FlipHorizontal},
      {edits.RetournerV1, TTransform::FlipVertical},
      {edits.DecalerGauche1, TTransform::ShiftLeft},
      {edits.DecalerDroite1, TTransform::ShiftRight},
      {edits.DecalerHaut1, TTransform::ShiftUp},
      {edits.DecalerBas1, TTransform::ShiftDown},
      {edits.Effacer1, TTransform::Clear},
  };
  edits.SelectionnerCellules1->trigger();  // cells 0 to 9 at 5x
  Leave();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action->text().toStdString());
    const TBitmap before = Strip();
    TBitmap after = before;
    Transform(after, {0, 0, 160, 16}, c.transform);
    ASSERT_TRUE(c.action->isEnabled());
    const QKeyCombination key = c.action->shortcuts().front()[0];
    Key(key.key(), key.keyboardModifiers());
    ExpectOneStep(before, after);
    // The strip as drawn under the selection's frame.
    EXPECT_EQ(FirstDifference(view.Picture(), ExpectedView(after, 0)), "");
  }
}

TEST_F(CellEditingTest, CopyPutsAOneBitImageAndTheOwnFormOnTheClipboard) {
  TBitmap strip = With(Strip(), {0, 0, 48, 16}, kWhite);
  strip.SetPixel(17, 2, kBlack);
  strip.SetPixel(18, 3, 0x808080);  // grey: kept by the own form, white in the image
  SetStrip(strip);
  HoverOver(20, 9);
  Key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  const QImage image = qvariant_cast<QImage>(data->imageData());
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(image.format(), QImage::Format_Mono);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(image.pixel(x, y) & 0xFFFFFFu, x == 1 && y == 2 ? 0u : 0xFFFFFFu) << x << "," << y;
    }
  }
  const std::optional<TBitmap> own = DecodePiece(data->data(QString::fromLatin1(kPieceMimeType)));
  ASSERT_TRUE(own);
  EXPECT_TRUE(*own == document.Piece({16, 0, 16, 16}));
  EXPECT_EQ(status.NoteText(), AsShown("Copié : 16 × 16 points"));

  // Cut: the same on the clipboard, and the cell white, one step.
  const TBitmap before = Strip();
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(DecodePiece(QGuiApplication::clipboard()->mimeData()->data(
                  QString::fromLatin1(kPieceMimeType))) == own);
  ExpectOneStep(before, With(before, {16, 0, 16, 16}, kWhite));
}

// A paste floats at the selection until Enter; the arrows move it, a pixel or a cell; the put
// is one step.
TEST_F(CellEditingTest, APasteFloatsUntilItIsPutDown) {
  TBitmap piece(3, 2);
  piece.SetPixel(0, 0, kBlack);
  piece.SetPixel(2, 1, kBlack);
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
  const TBitmap before = With(Strip(), {0, 0, 160, 16}, kBlack);
  SetStrip(before);
  Key(Qt::Key_M);
  Gesture({40, 4}, {45, 9});
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(selection.Floating());
  EXPECT_EQ(selection.Floating()->at, (TPoint{40, 4}));
  EXPECT_TRUE(Strip() == before) << "nothing is put down yet";
  EXPECT_TRUE(status.NoteText().startsWith(AsShown("Collé : 3 × 2 points")));
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(selection.Floating()->at, (TPoint{57, 5}));
  Leave();
  TBitmap after = before;
  PutPiece(after, piece, {57, 5});
  EXPECT_EQ(FirstDifference(Shown().copy(0, 0, 5 * 57 - 2, 80), ExpectedView(before, 0).copy(0, 0, 5 * 57 - 2, 80)), "");
  EXPECT_EQ(Shown().pixel(5 * 57 + 2, 5 * 5 + 2) & 0xFFFFFFu, 0u) << "the piece is shown";
  EXPECT_EQ(Shown().pixel(5 * 58 + 2, 5 * 5 + 2) & 0xFFFFFFu, 0xFFFFFFu);
  Key(Qt::Key_Return);
  EXPECT_FALSE(selection.Floating());
  EXPECT_EQ(selection.Region(), (TRegion{57, 5, 3, 2}));
  ExpectOneStep(before, after);
}

// A piece goes down opaque, as a paste does at first, or transparent: by Ctrl+Shift+V, by
// "Collage transparent" checked before the paste or while it floats. One step either way.
TEST_F(CellEditingTest, APieceGoesDownOpaqueOrTransparent) {
  TBitmap piece(2, 2);  // "#." / ".."
  piece.SetPixel(0, 0, kBlack);
  // Under it: ".#" / "..".
  const TBitmap before = With(With(Strip(), {40, 0, 2, 2}, kWhite), {41, 0, 1, 1}, kBlack);
  SetStrip(before);
  const TBitmap opaque = With(With(before, {41, 0, 1, 1}, kWhite), {40, 0, 1, 1}, kBlack);
  const TBitmap transparent = With(before, {40, 0, 1, 1}, kBlack);
  const struct {
    const char* name;
    bool checkedBefore;
    bool shift;
    std::optional<bool> checkedWhileFloating;
    bool transparent;
  } cases[] = {
      {"Ctrl+V", false, false, std::nullopt, false},
      {"Ctrl+Shift+V", false, true, std::nullopt, true},
      {"checked, then Ctrl+V", true, false, std::nullopt, true},
      {"Ctrl+V, then checked", false, false, true, true},
      {"checked, Ctrl+V, then unchecked", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
    if (edits.CollageTransparent->isChecked() != c.checkedBefore) {
      edits.CollageTransparent->trigger();
    }
    selection.Select(TRegion{40, 0, 2, 2});
    Key(Qt::Key_V, c.shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    ASSERT_TRUE(selection.Floating());
    EXPECT_EQ(selection.Floating()->at, (TPoint{40, 0}));
    if (c.checkedWhileFloating && edits.CollageTransparent->isChecked() != *c.checkedWhileFloating) {
      edits.CollageTransparent->trigger();
    }
    EXPECT_EQ(edits.CollageTransparent->isChecked(), c.transparent)
        << "the item tells how the piece goes down";
    // Shown as it will go down: a transparent piece's white point shows the black under it.
    Leave();
    EXPECT_EQ(Shown().pixel(At(41, 0).toPoint()) & 0xFFFFFFu, c.transparent ? 0u : 0xFFFFFFu);
    Key(Qt::Key_Return);
    ExpectOneStep(before, c.transparent ? transparent : opaque);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(Strip() == before);
  }
}

TEST_F(CellEditingTest, EscapeDropsAFloatingPieceAndAClickOutsidePutsItDown) {
  TBitmap piece(16, 16);
  Transform(piece, WholeOf(piece), TTransform::Invert);
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
  const TBitmap before = Strip();
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(selection.Floating());
  EXPECT_EQ(selection.Floating()->at, (TPoint{0, 0})) << "at the view's left edge";
  Key(Qt::Key_Escape);
  EXPECT_FALSE(selection.Floating());
  EXPECT_TRUE(Strip() == before);
  EXPECT_FALSE(edits.Annuler1->isEnabled());

  // Dragged by the mouse, then put down by a press outside it, which draws nothing.
  Key(Qt::Key_V, Qt::ControlModifier);
  Gesture({5, 5}, {25, 5});
  EXPECT_EQ(selection.Floating()->at, (TPoint{20, 0}));
  Gesture({100, 3}, {110, 3});
  EXPECT_FALSE(selection.Floating());
  ExpectOneStep(before, With(before, {20, 0, 16, 16}, kBlack));
}

// Any program's image: black where it is dark and not mostly transparent; larger than the
// strip, cut to it.
TEST_F(CellEditingTest, APastedImageFromAnotherProgram) {
  QImage image(7000, 20, QImage::Format_ARGB32);
  image.fill(0xFFFFFFFFu);
  image.setPixel(0, 0, 0xFF202020u);     // dark
  image.setPixel(1, 0, 0x40000000u);     // mostly transparent
  image.setPixel(2, 0, 0xFFC0C0C0u);     // light
  image.setPixel(3, 0, 0xFF0000FFu);     // a dark blue
  image.setPixel(6767, 15, 0xFF000000u);  // the last pixel kept
  auto* data = new QMimeData;
  data->setImageData(image);
  QGuiApplication::clipboard()->setMimeData(data);
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(selection.Floating());
  const TBitmap piece = selection.Floating()->piece;
  ASSERT_EQ(piece.Width(), kStripWidth);
  ASSERT_EQ(piece.Height(), kStripHeight);
  EXPECT_EQ(piece.Pixel(0, 0), kBlack);
  EXPECT_EQ(piece.Pixel(1, 0), kWhite);
  EXPECT_EQ(piece.Pixel(2, 0), kWhite);
  EXPECT_EQ(piece.Pixel(3, 0), kBlack);
  EXPECT_EQ(piece.Pixel(6767, 15), kBlack);
  EXPECT_TRUE(status.NoteText().startsWith(AsShown("Collé : 6768 × 16 points")));
  Key(Qt::Key_Return);
  EXPECT_TRUE(Strip() == piece);

  // Nothing to paste: said, and nothing floats.
  QGuiApplication::clipboard()->setText(QStringLiteral("pas une image"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(selection.Floating());
  EXPECT_EQ(status.NoteText(),
            QString::fromUtf8("Le presse-papiers ne contient pas d'image."));
}

// The dashed frames as a person sees them, all four edges, also where they meet the view's
// edges: on a grey strip, only the frames are black and white.
TEST_F(CellEditingTest, FramesShowTheirFourEdges) {
  constexpr TColor kGrey = 0x808080;
  SetStrip(With(Strip(), {0, 0, kStripWidth, kStripHeight}, kGrey));
  TBitmap piece(16, 16);
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(With(piece, {0, 0, 16, 16}, kGrey)));
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QRect lines;  // where the frame's lines are drawn
  } cases[] = {
      {"the cells shown", Qt::Key_A, Qt::ControlModifier, QRect(QPoint(0, 0), QPoint(799, 79))},
      {"a cell pasted at the left edge", Qt::Key_V, Qt::ControlModifier,
       QRect(QPoint(0, 0), QPoint(80, 79))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Leave();
    Key(c.key, c.modifiers);
    const QImage shown = Shown();
    const auto colours = [&](QPoint from, QPoint step, int count) {
      std::set<QRgb> seen;
      for (int i = 0; i < count; ++i) seen.insert(shown.pixel(from + i * step) & 0xFFFFFFu);
      return seen;
    };
    const std::set<QRgb> dashes{0x000000u, 0xFFFFFFu};
    const QRect& l = c.lines;
    EXPECT_EQ(colours(l.topLeft(), {1, 0}, l.width()), dashes) << "top";
    EXPECT_EQ(colours(l.bottomLeft(), {1, 0}, l.width()), dashes) << "bottom";
    EXPECT_EQ(colours(l.topLeft(), {0, 1}, l.height()), dashes) << "left";
    EXPECT_EQ(colours(l.topRight(), {0, 1}, l.height()), dashes) << "right";
    EXPECT_EQ(colours(l.topLeft() + QPoint(1, 1), {1, 0}, l.width() - 2), std::set<QRgb>{kGrey})
        << "inside";
    Key(Qt::Key_Escape);
  }
}

// What is under way when the strip changes another way ends first: a floating piece, a shape
// being dragged; and a cancelled question keeps the piece.
TEST_F(CellEditingTest, WhatIsUnderWayEndsBeforeTheStripChanges) {
  const TBitmap opened = Strip();
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(TBitmap(16, 16)));

  // Undo takes back the paste first, also with nothing else to undo.
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(edits.Annuler1->isEnabled());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(selection.Floating());
  EXPECT_TRUE(Strip() == opened);

  // An import drops it; the next undo takes back the import.
  Key(Qt::Key_V, Qt::ControlModifier);
  TBitmap black(kStripWidth, kStripHeight);
  black = With(black, {0, 0, kStripWidth, kStripHeight}, kBlack);
  WriteBytes(dir.File("black.bmp"), EncodeBmp(black));
  Choose(files.ImporterBmp1, dir.File("black.bmp"));
  EXPECT_FALSE(selection.Floating());
  EXPECT_TRUE(Strip() == black);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Strip() == opened);

  // Undo in the middle of a line undoes the import again and gives the line up.
  Key(Qt::Key_Y, Qt::ControlModifier);
  ASSERT_TRUE(Strip() == black);
  Key(Qt::Key_L);
  Mouse(QEvent::MouseButtonPress, At(10, 5), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, At(20, 5), Qt::NoButton, Qt::LeftButton);
  Key(Qt::Key_Z, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, At(20, 5), Qt::LeftButton, Qt::NoButton);
  Leave();
  EXPECT_TRUE(Strip() == opened);
  EXPECT_EQ(FirstDifference(Shown(), ExpectedView(opened, 0)), "");

  // A floating piece asks before an open; "Annuler" keeps it, "Non" drops it.
  Key(Qt::Key_V, Qt::ControlModifier);
  ui.AnswerQuestion(TSaveAnswer::Cancel);
  files.Ouvrirfirmware1->trigger();
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_TRUE(selection.Floating());
  EXPECT_FALSE(document.Modified());
  ui.AnswerQuestion(TSaveAnswer::Discard);
  Choose(files.Ouvrirfirmware1, DemoPath());
  EXPECT_FALSE(selection.Floating());
  EXPECT_FALSE(edits.Annuler1->isEnabled());
}

// "Insérer du texte…": the text floats as a paste does, at the cell under the mouse, or a
// letter a cell from the start of the selection's cell.
TEST_F(CellEditingTest, TextFloatsWhereItIsAskedFor) {
  TTextRequest request;
  request.text = QStringLiteral("Ab");
  request.family = QStringLiteral("DejaVu Sans");
  request.pixelSize = 13;
  const TBitmap before = Strip();

  ui.AnswerText(request);
  HoverOver(70, 9);
  Key(Qt::Key_T);
  ASSERT_EQ(ui.textZooms, std::vector<int>{5});
  ASSERT_TRUE(selection.Floating());
  EXPECT_EQ(selection.Floating()->at, (TPoint{64, 0}));
  const TBitmap text = RenderText(request);
  EXPECT_TRUE(selection.Floating()->piece == text);
  EXPECT_TRUE(status.NoteText().startsWith(
      AsShown(("Texte : " + std::to_string(text.Width()) + " × 16 points").c_str())));
  EXPECT_EQ(selection.Floating()->mode, TPutMode::Transparent)
      << "letters go down on what is there";
  Key(Qt::Key_Return);
  TBitmap after = before;
  PutPiece(after, text, {64, 0}, TPutMode::Transparent);
  ExpectOneStep(before, after);

  // The dialog opens with the last text; a letter a cell from the selection's cell.
  request.letterPerCell = true;
  ui.AnswerText(request);
  Key(Qt::Key_M);
  Gesture({37, 3}, {50, 8});
  Leave();
  edits.InsererTexte1->trigger();
  EXPECT_EQ(ui.textsAsked.back().text, QStringLiteral("Ab"));
  ASSERT_TRUE(selection.Floating());
  EXPECT_EQ(selection.Floating()->at, (TPoint{32, 0}));
  EXPECT_EQ(selection.Floating()->piece.Width(), 32);

  // Cancelled: nothing more floats.
  Key(Qt::Key_Escape);
  ui.AnswerText(std::nullopt);
  edits.InsererTexte1->trigger();
  EXPECT_FALSE(selection.Floating());
}

// What the editor of "Modifier dans un éditeur d'images" saves, taken back (the watch itself is
// tested on an X server, in live_edit_test): here the window is told of each save by hand.
TEST_F(CellEditingTest, AnEditorsSaveIsTakenOrToldAndNothingElseIsLost) {
  const TBitmap opened = Strip();
  editor.ModifierEditeur1->trigger();  // no editor on this platform: the watch goes on
  ASSERT_TRUE(editor.ExternalEditor->Watching());
  const std::string path = editor.ExternalEditor->Path().toStdString();
  TBitmap changed = opened;
  changed.SetPixel(3, 3, opened.Pixel(3, 3) == kBlack ? kWhite : kBlack);
  TBitmap grey = changed;
  grey.SetPixel(5, 5, 0x404040);
  grey.SetPixel(6, 5, 0x404040);
  const struct {
    const char* name;
    TBitmap saved;
    const char* note;
    bool taken;
  } cases[] = {
      {"another size", TBitmap(10, 10),
       "Image de l'éditeur non reprise : Taille de l'image incorrecte", false},
      {"the same points: no step", opened, "Image reprise de l'éditeur : aucun point changé",
       false},
      {"one point", changed, "Image reprise de l'éditeur (1 point changé)", true},
      {"grey points", grey,
       "Image reprise de l'éditeur (2 points changés) ; 2 points ni noirs ni blancs seront "
       "enregistrés en blanc",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A piece floats meanwhile: it stays unless the save is taken.
    QGuiApplication::clipboard()->setMimeData(PieceMimeData(TBitmap(2, 2)));
    Key(Qt::Key_V, Qt::ControlModifier);
    const TBitmap before = Strip();
    SavePictureFile(c.saved, path);
    Q_EMIT editor.ExternalEditor->Written({});
    EXPECT_EQ(status.NoteText(), AsShown(c.note));
    EXPECT_EQ(selection.Floating().has_value(), !c.taken);
    if (!c.taken) {
      EXPECT_TRUE(Strip() == before);
      Key(Qt::Key_Escape);
      continue;
    }
    EXPECT_TRUE(Strip() == c.saved);
    ExpectOneStep(before, c.saved);
  }
}

TEST_F(CellEditingTest, TheOwnFormRefusesWhatIsNotAPiece) {
  TBitmap piece(2, 1);
  piece.SetPixel(1, 0, 0x123456);
  const QByteArray good = EncodePiece(piece);
  EXPECT_TRUE(DecodePiece(good) == piece);
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"short", good.left(good.size() - 1)},
      {"long", good + 'x'},
      {"wider than the strip", EncodePiece(TBitmap(kStripWidth + 1, 1))},
      {"higher than the strip", EncodePiece(TBitmap(1, kStripHeight + 1))},
      {"no pixel", EncodePiece(TBitmap(0, 5))},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodePiece(c.bytes)) << c.name;
}

}  // namespace
}  // namespace vk::test
