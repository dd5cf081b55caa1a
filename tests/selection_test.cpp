// The selection and the floating piece: for each case the strip and the piece before, what is
// done, then where the piece is, what is selected and the strip after; then undo gives back the
// strip before and redo the strip after.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "document/selection.h"
#include "firmware/firm_store.h"
#include "strip/strip_codec.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

// The path is absolute or relative just as the source directory is, so the tests take the demo
// firmware from the source tree and not from beside the binary.
const std::string kDemo = std::string(test::kSourceDir) + "/examples/demo.hex";

// A piece from rows of '#' black and '.' white.
TBitmap Piece(const std::vector<std::string>& rows) {
  // The width comes from the first row, so there must be at least one row and none may be shorter
  // than the first.
  TBitmap piece(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int y = 0; y < piece.Height(); ++y) {
    for (int x = 0; x < piece.Width(); ++x) {
      piece.SetPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#'
                               ? kBlack
                               : kWhite);
    }
  }
  return piece;
}

// The strip with `piece` put down at `at`, cut to the strip.
TBitmap StripWith(TBitmap strip, const TBitmap& piece, TPoint at) {
  // The strip is taken by value, so the caller's bitmap stays as it was and can serve as the
  // reference for the next case.
  PutPiece(strip, piece, at);
  return strip;
}

// Keeps each change in the order it arrives, so a test can check both how many came and what they
// said. A listener local to a test is removed before it ends, since the fixture's selection
// outlives it.
struct Heard : TSelectionListener {
  std::vector<TSelectionChange> changes;
  void SelectionChanged(const TSelectionChange& change) override { changes.push_back(change); }
};

class SelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    // The copy of the strip is taken before any edit and is what each undo is compared with.
    document.Open(kDemo);
    demo = document.StripBitmap();
  }

  TStripDocument document;
  // Holds on to the document, so it must be declared after it: members are built in this order and
  // destroyed in reverse.
  TSelection selection{document};
  TBitmap demo;
};

TEST_F(SelectionTest, APieceFloatsMovesAndGoesDown) {
  const TBitmap piece = Piece({"##.", "#..", "..#"});
  const int end = kStripWidth;
  // A piece may hang over the edge as long as one pixel stays on the strip. For this 3 by 3 piece
  // the lowest position is 1 - 3 = -2 and the highest is the last column or row, so a move to
  // (-50, -50) stops at (-2, -2).
  const struct {
    const char* name;
    TPoint at;                                // where the piece starts floating
    std::function<void(TSelection&)> moves;   // then this, the piece floating
    // Empty when the moves drop the piece; the loop then ends the case before putting anything
    // down.
    std::optional<TPoint> floatingAt;         // where it floats then
    TBitmap pieceAfter;                       // what floats then
    bool putDown;                             // then put down
    // The rectangle of the piece cut to the strip: put down at (-2, 15), only its column 2 and row
    // 0 are on the strip, which gives {0, 15, 1, 1}.
    std::optional<TRegion> selected;          // what is selected at the end
  } cases[] = {
      {"put down where it starts", {40, 4}, [](TSelection&) {}, TPoint{40, 4}, piece, true,
       TRegion{40, 4, 3, 3}},
      {"moved by steps", {40, 4}, [](TSelection& s) { s.MoveBy(16, 1); s.MoveBy(-1, 0); },
       TPoint{55, 5}, piece, true, TRegion{55, 5, 3, 3}},
      {"kept with one pixel on the strip, left and top", {40, 4},
       [](TSelection& s) { s.MoveTo({-50, -50}); }, TPoint{-2, -2}, piece, true,
       TRegion{0, 0, 1, 1}},
      {"kept with one pixel on the strip, right and bottom", {40, 4},
       [&](TSelection& s) { s.MoveTo({end + 9, 40}); }, TPoint{end - 1, 15}, piece, true,
       TRegion{end - 1, 15, 1, 1}},
      {"starts on the strip", {-9, 30}, [](TSelection&) {}, TPoint{-2, 15}, piece, true,
       TRegion{0, 15, 1, 1}},
      {"flipped while floating", {40, 4},
       [](TSelection& s) { s.TransformPiece(TTransform::FlipHorizontal); }, TPoint{40, 4},
       Piece({".##", "..#", "#.."}), true, TRegion{40, 4, 3, 3}},
      {"held by a pixel and dragged", {40, 4},
       [](TSelection& s) {
         // The piece is held by its pixel (1, 1), and that offset is kept while dragging: (101,
         // 10) less (1, 1) puts the corner at (100, 9). A failed ASSERT here leaves only the
         // lambda, not the test.
         ASSERT_TRUE(s.Grab({41, 5}));
         s.DragTo({101, 10});
         s.Release();
         s.DragTo({500, 0});  // let go: no longer carried
       },
       TPoint{100, 9}, piece, true, TRegion{100, 9, 3, 3}},
      {"a press beside it holds nothing", {40, 4},
       [](TSelection& s) {
         // The piece covers columns 40 to 42, so 43 is the first column beside it.
         EXPECT_FALSE(s.Grab({43, 4}));
         s.DragTo({90, 0});
       },
       TPoint{40, 4}, piece, true, TRegion{40, 4, 3, 3}},
      {"dropped", {40, 4}, [](TSelection& s) { s.Drop(); }, std::nullopt, piece, false,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The document and selection are shared by the cases, and a case can end with its piece redone
    // on the strip. Opening again brings back the demo strip and an empty undo history, on which
    // the CanUndo checks depend.
    document.Open(kDemo);
    selection.Select(TRegion{0, 0, 16, 16});
    selection.Float(piece, c.at);
    EXPECT_EQ(selection.Region(), std::nullopt) << "the piece takes the selection's place";
    c.moves(selection);
    // Must stop the test on a mismatch, because the lines below dereference both values.
    ASSERT_EQ(selection.Floating().has_value(), c.floatingAt.has_value());
    EXPECT_TRUE(document.StripBitmap() == demo) << "a floating piece changes nothing";
    if (!c.floatingAt) {
      EXPECT_FALSE(document.CanUndo()) << "dropped: nothing to undo";
      continue;
    }
    EXPECT_EQ(selection.Floating()->at, *c.floatingAt);
    EXPECT_TRUE(selection.Floating()->piece == c.pieceAfter);
    // Copied now because nothing floats after PutDown, and the expected strip still needs the
    // position.
    const TPoint at = selection.Floating()->at;
    selection.PutDown();
    EXPECT_FALSE(selection.Floating());
    EXPECT_EQ(selection.Region(), c.selected);
    const TBitmap after = StripWith(demo, c.pieceAfter, at);
    EXPECT_TRUE(document.StripBitmap() == after) << "put down";
    // With nothing floating, this undo reaches the document. The empty history after it shows that
    // the put down was a single step.
    selection.Undo();
    EXPECT_TRUE(document.StripBitmap() == demo) << "undo: one step";
    EXPECT_FALSE(document.CanUndo());
    document.Redo();
    EXPECT_TRUE(document.StripBitmap() == after) << "redo";
  }
}

// A piece put down opaque replaces the points under it; transparent, only its black points are
// drawn and its white ones leave the strip as it was. The mode can change while it floats.
TEST(TransparentPiece, OnlyItsBlackPointsAreDrawn) {
  // The strip around column 100: rows of '#' black and '.' white.
  const std::vector<std::string> strip = {"#.#.", "##..", "...."};
  const TBitmap piece = Piece({".#", "..", "##"});
  // In row 0 the piece's ".#" falls on "#.": opaque gives ".#", transparent keeps the left black
  // point and gives "##". In row 1 the white ".." wipes "##" when opaque and leaves it when
  // transparent.
  const struct {
    const char* name;
    TPutMode start;
    std::optional<TPutMode> changedTo;  // while floating
    std::vector<std::string> after;
  } cases[] = {
      {"opaque", TPutMode::Opaque, std::nullopt, {".##.", "....", "##.."}},
      {"transparent", TPutMode::Transparent, std::nullopt, {"###.", "##..", "##.."}},
      {"made transparent while floating", TPutMode::Opaque, TPutMode::Transparent,
       {"###.", "##..", "##.."}},
      {"made opaque while floating", TPutMode::Transparent, TPutMode::Opaque,
       {".##.", "....", "##.."}},
  };
  test::TempDir dir;
  TBitmap blank(kStripWidth, kStripHeight);
  const TBitmap before = StripWith(blank, Piece(strip), {100, 0});
  // The strip goes through a file because the document is opened from a path.
  SaveFirm(demo::FirmwareFromStrip(before), dir.File("strip.hex"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStripDocument document;
    document.Open(dir.File("strip.hex"));
    TSelection selection(document);
    selection.Float(piece, {100, 0}, c.start);
    // The mode counts when the piece is put down, so the last one set decides, whatever it started
    // with.
    if (c.changedTo) selection.SetMode(*c.changedTo);
    EXPECT_TRUE(document.StripBitmap() == before) << "floating changes nothing";
    selection.PutDown();
    const TBitmap after = StripWith(blank, Piece(c.after), {100, 0});
    EXPECT_TRUE(document.StripBitmap() == after);
    document.Undo();
    EXPECT_TRUE(document.StripBitmap() == before) << "undo";
    EXPECT_FALSE(document.CanUndo()) << "one step";
    document.Redo();
    EXPECT_TRUE(document.StripBitmap() == after) << "redo";
  }
}

TEST_F(SelectionTest, UndoDropsAFloatingPieceFirst) {
  // An edit is made first, so that the undo has a choice between the floating piece and a step of
  // the document.
  document.Transform({0, 0, 16, 16}, TTransform::Invert);
  const TBitmap inverted = document.StripBitmap();
  selection.Float(Piece({"#"}), {100, 0});
  EXPECT_TRUE(selection.CanUndo());
  selection.Undo();
  EXPECT_FALSE(selection.Floating());
  EXPECT_TRUE(document.StripBitmap() == inverted) << "the piece went, the edit stays";
  // Nothing floats any more, so this one takes back the inversion.
  selection.Undo();
  EXPECT_TRUE(document.StripBitmap() == demo);
  EXPECT_FALSE(selection.CanUndo());
}

TEST_F(SelectionTest, ANewPiecePutsTheFloatingOneDown) {
  selection.Float(Piece({"##"}), {10, 0});
  selection.Float(Piece({"#"}), {200, 0});
  // Only the first piece is on the strip; the second is still floating at column 200 and must not
  // show.
  EXPECT_TRUE(document.StripBitmap() == StripWith(demo, Piece({"##"}), {10, 0}));
  EXPECT_EQ(selection.Floating()->at, (TPoint{200, 0}));
}

TEST_F(SelectionTest, TheSelectionIsKeptOnTheStrip) {
  const struct {
    // The request is cut to the strip, not shifted: {-4, -4, 10, 30} ends at column 6 and row 26,
    // so 6 columns and all 16 rows remain. When nothing remains, or the width is zero, there is no
    // selection.
    std::optional<TRegion> asked;
    std::optional<TRegion> selected;
  } cases[] = {
      {TRegion{10, 2, 5, 5}, TRegion{10, 2, 5, 5}},
      {TRegion{-4, -4, 10, 30}, TRegion{0, 0, 6, 16}},
      {TRegion{kStripWidth - 2, 0, 9, 1}, TRegion{kStripWidth - 2, 0, 2, 1}},
      {TRegion{kStripWidth, 0, 9, 9}, std::nullopt},
      {TRegion{5, 5, 0, 3}, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The selection carries over from case to case, so the fourth one also shows that a request
    // off the strip clears the earlier region.
    selection.Select(c.asked);
    EXPECT_EQ(selection.Region(), c.selected);
  }
}

TEST_F(SelectionTest, TheTargetIsTheSelectionOrTheCellUnderTheMouse) {
  EXPECT_EQ(selection.Target(std::nullopt), std::nullopt);
  // Column 37 is in the cell that starts at 16 * 2 = 32, and a cell takes the full height whatever
  // the row.
  EXPECT_EQ(selection.Target(TPoint{37, 9}), (TRegion{32, 0, 16, 16}));
  EXPECT_EQ(selection.Target(TPoint{kStripWidth - 1, 0}), (TRegion{kStripWidth - 16, 0, 16, 16}));
  selection.Select(TRegion{3, 3, 2, 2});
  // The mouse is outside the selection here, and the selection still wins.
  EXPECT_EQ(selection.Target(TPoint{37, 9}), (TRegion{3, 3, 2, 2}));
}

TEST_F(SelectionTest, AnotherFirmwareLeavesNothingInHand) {
  Heard heard;
  selection.AddListener(heard);
  selection.Float(Piece({"#"}), {100, 0});
  // Opening the same file again counts as another firmware.
  document.Open(kDemo);
  EXPECT_FALSE(selection.Floating());
  selection.Select(TRegion{0, 0, 16, 16});
  document.Open(kDemo);
  EXPECT_FALSE(selection.Region());
  EXPECT_FALSE(heard.changes.empty());
  EXPECT_TRUE(heard.changes.back().selection);
  selection.RemoveListener(heard);
}

TEST_F(SelectionTest, ListenersHearOfMovesOnlyWhenThePieceMoves) {
  Heard heard;
  selection.AddListener(heard);
  selection.Float(Piece({"#"}), {0, 0});
  ASSERT_EQ(heard.changes.size(), 1u);
  // A piece that starts floating is told once, as both a new piece and a move.
  EXPECT_TRUE(heard.changes[0].piece && heard.changes[0].moved);
  // The piece is one pixel wide, so its lowest column is 0, where it already is; no change is
  // told.
  selection.MoveTo({-5, 0});  // kept where it is
  EXPECT_EQ(heard.changes.size(), 1u);
  selection.MoveBy(3, 0);
  ASSERT_EQ(heard.changes.size(), 2u);
  EXPECT_TRUE(heard.changes[1].moved && !heard.changes[1].piece);
  selection.RemoveListener(heard);
}

}  // namespace
}  // namespace vk
