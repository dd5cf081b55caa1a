// The edits of the strip, run against the document: for each case the strip before, the edit,
// the strip after; then undo gives back the strip before and redo the strip after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/strip_document.h"
#include "edit/shapes.h"
#include "edit/transforms.h"
#include "picture/bmp_file.h"
#include "strip/strip_codec.h"
#include "support/picture_diff.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

using test::TempDir;
using test::WriteBytes;

// The fixture opens this firmware before each test, because an edit on a document that holds none
// throws std::logic_error.
const std::string kDemo = std::string(test::kSourceDir) + "/examples/demo.hex";
// Invert and Fill take this grey for a clear pixel, yet a strip keeps it as a colour of its own.
// Comparisons of whole strips therefore tell it from white.
constexpr TColor kGrey = 0x808080;
constexpr int kEnd = kStripWidth;  // art placed at kEnd - its width ends at the last column

// A few rows of pixels drawn at (x, y) of a strip of `outside` pixels: '#' black, '.' white,
// 'o' grey.
struct Art {
  // Column and row of the art's top left pixel in the strip. A table's `after` rows are drawn at
  // the same place as its `before` rows.
  int x = 0;
  int y = 0;
  std::vector<std::string> rows;
};

// Paints the whole strip in `outside` first and then the art over it, so '.' puts white pixels
// even on a black strip. The comparisons cover each pixel of the strip, so a stray change far from
// the art fails a case too.
TBitmap StripWith(const Art& art, TColor outside = kWhite) {
  TBitmap strip(kStripWidth, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) std::fill_n(strip.Row(y), kStripWidth, outside);
  for (std::size_t r = 0; r < art.rows.size(); ++r) {
    for (std::size_t c = 0; c < art.rows[r].size(); ++c) {
      const char k = art.rows[r][c];
      strip.SetPixel(art.x + static_cast<int>(c), art.y + static_cast<int>(r),
                     k == '#' ? kBlack : k == 'o' ? kGrey : kWhite);
    }
  }
  return strip;
}

class EditTest : public testing::Test {
 protected:
  // A fresh document for each test, but the cases of one table share it: each starts from the
  // strip and the history that the case before it left.
  void SetUp() override { document.Open(kDemo); }

  // The document's strip made `before` by an import, then `edit` run on it: it must leave
  // `after`, answer the rectangle of what changed, and be one step of the history, or none when
  // nothing changed.
  template <class F>
  void ExpectEdit(const TBitmap& before, F&& edit, const TBitmap& after) {
    // Taken before the import, since a case that changes nothing is judged by whether a single
    // undo comes back to this strip.
    const TBitmap earlier = document.StripBitmap();
    WriteBytes(dir.File("before.bmp"), EncodeBmp(before));
    // An ASSERT leaves only this helper; the caller's loop goes on with its next case.
    ASSERT_EQ(document.ImportPicture(dir.File("before.bmp")).outcome, TImportOutcome::Imported);
    // Checks that the import kept each pixel, grey included. Otherwise a difference found after
    // the edit could come from the import.
    ASSERT_TRUE(document.StripBitmap() == before);
    const TRegion changed = edit(document);
    EXPECT_TRUE(document.StripBitmap() == after) << "the strip after the edit";
    // The answer is the rectangle that really differs, not the one asked for: an edit reaching
    // past the strip answers only the part inside it.
    EXPECT_EQ(changed, test::DifferingRegion(before, after)) << "the rectangle it answers";
    // The previous case may have ended on an undo, so a step to redo could be waiting. The import
    // and the edit must have dropped it.
    EXPECT_FALSE(document.CanRedo());
    document.Undo();
    // With nothing changed, the last step is still the import, so the undo must go back past
    // `before` to `earlier`. The redo then puts the import back for the next case.
    if (before == after) {
      EXPECT_TRUE(document.StripBitmap() == earlier) << "no step: the undo takes the import";
      document.Redo();
      return;
    }
    EXPECT_TRUE(document.StripBitmap() == before) << "undo";
    document.Redo();
    EXPECT_TRUE(document.StripBitmap() == after) << "redo";
    // The second undo runs on a step that has already been redone, which shows that redo left it
    // able to give back `before`.
    document.Undo();
    EXPECT_TRUE(document.StripBitmap() == before) << "undo again";
  }

  TempDir dir;
  TStripDocument document;
};

// Each transform works inside its rectangle after that is cut to the strip. {-5, -5, 7, 7} becomes
// the 2 by 2 pixels at (0, 0), so the art's third column stays as it was. {kEnd - 3, 14, 10, 10}
// becomes 3 by 2, and the flip mirrors those 3 columns, not the 10 asked for. Inverting loses
// grey: 'o' turns black, and a second inversion would make it white, so undo cannot be just
// another inversion.
TEST_F(EditTest, Transforms) {
  const struct {
    const char* name;
    Art before;
    TRegion region;  // in the strip
    TTransform transform;
    std::vector<std::string> after;  // the art's rows after
  } cases[] = {
      {"clear", {100, 3, {"###", "#o#", "###"}}, {101, 3, 2, 2}, TTransform::Clear,
       {"#..", "#..", "###"}},
      {"invert: grey counts as white", {100, 3, {"#.o", ".#."}}, {100, 3, 3, 2},
       TTransform::Invert, {".##", "#.#"}},
      {"flip horizontally", {50, 0, {"##..o", "#...."}}, {50, 0, 5, 2},
       TTransform::FlipHorizontal, {"o..##", "....#"}},
      {"flip vertically, odd height", {50, 0, {"#..", ".#.", "..#"}}, {50, 0, 3, 3},
       TTransform::FlipVertical, {"..#", ".#.", "#.."}},
      {"flip vertically inside the rectangle only", {50, 0, {"#.", "..", ".#"}}, {50, 0, 1, 3},
       TTransform::FlipVertical, {"..", "..", "##"}},
      {"shift left wraps round", {16, 5, {"#..#", ".#.."}}, {16, 5, 4, 2}, TTransform::ShiftLeft,
       {"..##", "#..."}},
      {"shift right wraps round", {16, 5, {"#..#", "...#"}}, {16, 5, 4, 2},
       TTransform::ShiftRight, {"##..", "#..."}},
      {"shift up wraps round", {16, 5, {"#.", ".#", ".."}}, {16, 5, 2, 3}, TTransform::ShiftUp,
       {".#", "..", "#."}},
      {"shift down wraps round", {16, 5, {"#.", ".#", ".."}}, {16, 5, 2, 3},
       TTransform::ShiftDown, {"..", "#.", ".#"}},
      {"a rectangle past the strip's end is cut to it", {kEnd - 3, 14, {"#..", "..."}},
       {kEnd - 3, 14, 10, 10}, TTransform::FlipHorizontal, {"..#", "..."}},
      {"a rectangle before the strip's start is cut to it", {0, 0, {"#..", ".#."}},
       {-5, -5, 7, 7}, TTransform::Invert, {".#.", "#.."}},
      {"nothing changes: no step", {200, 0, {"#.#"}}, {200, 0, 3, 1},
       TTransform::FlipHorizontal, {"#.#"}},
      {"outside the strip", {200, 0, {"#"}}, {kEnd, 0, 4, 4}, TTransform::Invert, {"#"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEdit(
        StripWith(c.before),
        [&](TStripDocument& d) { return d.Transform(c.region, c.transform); },
        StripWith({c.before.x, c.before.y, c.after}));
  }
}

// The fill spreads from `at` through the four side neighbours, telling only black from not black.
// Started on the grey pixel of "#.o.#", a white fill turns it white, although the area already
// counted as clear. In ".#." over "##." a black fill from (100, 10) reaches all but (0, 0), whose
// right and lower neighbours are black.
TEST_F(EditTest, Fill) {
  const struct {
    const char* name;
    Art before;
    TPoint at;
    TColor colour;
    std::vector<std::string> after;
    // Black for the fills that escape the art: they flood the rest of the strip as well, which the
    // expected strip must then show.
    TColor outsideAfter = kWhite;  // the strip around the art
  } cases[] = {
      {"inside an outline",
       {40, 2, {"#####", "#...#", "#.#.#", "#####"}}, {41, 3}, kBlack,
       {"#####", "#####", "#####", "#####"}},
      {"four neighbours only: not through a corner",
       {40, 2, {"####", "#.##", "##.#", "####"}}, {41, 3}, kBlack,
       {"####", "####", "##.#", "####"}},
      {"white over black, the area of set pixels",
       {40, 2, {"...", ".##", ".#."}}, {41, 3}, kWhite, {"...", "...", "..."}},
      {"white over a clear area holding grey",
       {40, 2, {"#####", "#.o.#", "#####"}}, {42, 3}, kWhite,
       {"#####", "#...#", "#####"}},
      {"black from outside: the whole strip but what the outline shuts in",
       {0, 0, {".#.", "##."}}, {100, 10}, kBlack, {".##", "###"}, kBlack},
      {"at the strip's last column", {kEnd - 2, 0, {"#.", "#."}}, {kEnd - 1, 0}, kBlack,
       {"##", "##"}, kBlack},
      {"the colour it already has: no step", {40, 2, {"#"}}, {40, 2}, kBlack, {"#"}},
      {"outside the strip", {40, 2, {"#"}}, {kEnd, 0}, kBlack, {"#"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEdit(
        StripWith(c.before), [&](TStripDocument& d) { return d.Fill(c.at, c.colour); },
        StripWith({c.before.x, c.before.y, c.after}, c.outsideAfter));
  }
}

// The points are worked out while the table is built, without the document, and Draw only colours
// those that lie on the strip. Both corners of a rectangle belong to it: (10, 0) to (13, 2) covers
// 4 columns and 3 rows. The line from kEnd - 2 to kEnd + 1 has four points, of which two are
// drawn.
TEST_F(EditTest, LinesAndRectangles) {
  const struct {
    const char* name;
    Art before;
    std::vector<TPoint> points;
    TColor colour;
    std::vector<std::string> after;
  } cases[] = {
      {"a line", {10, 0, {"....", "...."}}, LinePoints({10, 0}, {13, 1}), kBlack,
       {"##..", "..##"}},
      {"a rectangle's outline, corners in any order", {10, 0, {"....", "....", "...."}},
       RectanglePoints({13, 2}, {10, 0}, false), kBlack, {"####", "#..#", "####"}},
      {"a filled rectangle in white", {10, 0, {"####", "#o##", "####"}},
       RectanglePoints({10, 0}, {12, 1}, true), kWhite, {"...#", "...#", "####"}},
      {"one pixel", {10, 0, {"."}}, RectanglePoints({10, 0}, {10, 0}, false), kBlack, {"#"}},
      {"points past the strip are left out", {kEnd - 2, 15, {".."}},
       LinePoints({kEnd - 2, 15}, {kEnd + 1, 15}), kBlack, {"##"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEdit(
        StripWith(c.before), [&](TStripDocument& d) { return d.Draw(c.points, c.colour); },
        StripWith({c.before.x, c.before.y, c.after}));
  }
}

TEST_F(EditTest, PutAPiece) {
  // Only four pixels are set; the other two rely on a new bitmap being white.
  TBitmap piece(3, 2);  // "#.o" / ".##"
  piece.SetPixel(0, 0, kBlack);
  piece.SetPixel(2, 0, kGrey);
  piece.SetPixel(1, 1, kBlack);
  piece.SetPixel(2, 1, kBlack);
  const struct {
    const char* name;
    Art before;
    // Where the piece's top left pixel goes, which may lie outside the strip. At (-1, -1) the
    // piece's pixel (1, 1) lands on (0, 0), so only the "##" of its second row shows.
    TPoint at;
    std::vector<std::string> after;
  } cases[] = {
      {"over black: white pixels are put down too", {20, 4, {"####", "####"}}, {20, 4},
       {"#.o#", ".###"}},
      {"cut at the strip's start", {0, 0, {"...", "..."}}, {-1, -1}, {"##.", "..."}},
      {"cut at the strip's end and bottom", {kEnd - 2, 14, {"..", ".."}}, {kEnd - 2, 15},
       {"..", "#."}},
      {"wholly outside", {0, 0, {"#"}}, {kEnd, 0}, {"#"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectEdit(
        StripWith(c.before), [&](TStripDocument& d) { return d.Put(piece, c.at); },
        StripWith({c.before.x, c.before.y, c.after}));
  }
}

TEST_F(EditTest, APieceIsTheStripsPixelsCutToIt) {
  const TBitmap strip = StripWith({kEnd - 2, 0, {"#o", ".#"}});
  WriteBytes(dir.File("strip.bmp"), EncodeBmp(strip));
  ASSERT_EQ(document.ImportPicture(dir.File("strip.bmp")).outcome, TImportOutcome::Imported);
  // Five columns are cut to the last 2, and rows -1 to 1 to rows 0 and 1. The piece counts its
  // pixels from the cut corner, so its (0, 0) is the strip's (kEnd - 2, 0).
  const TBitmap piece = document.Piece({kEnd - 2, -1, 5, 3});
  // The size is asserted first because the pixel reads below need a piece of 2 by 2.
  ASSERT_EQ(piece.Width(), 2);
  ASSERT_EQ(piece.Height(), 2);
  EXPECT_EQ(piece.Pixel(0, 0), kBlack);
  EXPECT_EQ(piece.Pixel(1, 0), kGrey);
  EXPECT_EQ(piece.Pixel(0, 1), kWhite);
  EXPECT_TRUE(document.Piece({kEnd, 0, 3, 3}).Empty());
}

TEST_F(EditTest, AnEditIsAChangeUntilSaved) {
  EXPECT_FALSE(document.Modified());
  // Invert changes every pixel it covers, so this is an edit whatever the demo shows in its first
  // 16 columns.
  document.Transform({0, 0, 16, 16}, TTransform::Invert);
  EXPECT_TRUE(document.Modified());
  document.Save(dir.File("saved.hex"));
  EXPECT_FALSE(document.Modified());
  EXPECT_FALSE(document.CellUnsaved(0));
  // Undoing past a save makes the document differ from the saved file, so it counts as modified
  // again, and only in the cell that the edit touched.
  document.Undo();
  EXPECT_TRUE(document.Modified());
  EXPECT_TRUE(document.CellUnsaved(0));
  EXPECT_FALSE(document.CellUnsaved(1));
}

// A plain TEST, not the fixture, whose SetUp would open a firmware.
TEST(EditWithoutFirmware, IsRefused) {
  TStripDocument document;
  EXPECT_THROW(document.Transform({0, 0, 1, 1}, TTransform::Invert), std::logic_error);
  EXPECT_THROW(document.Fill({0, 0}, kBlack), std::logic_error);
}

// The rule for pictures from other programs: ink is what is dark and not mostly transparent.
TEST(Ink, DarkAndOpaque) {
  // Alpha 0x7F is too transparent and 0x80 is enough; grey 0x7F is dark and 0x80 is not. Pure red,
  // green and blue have the same mean, 85, yet green alone is no ink, so a plain mean of the
  // channels cannot pass: green has to weigh more.
  const struct {
    std::uint32_t argb;
    bool ink;
  } cases[] = {
      {0xFF000000, true},  {0xFFFFFFFF, false}, {0x00000000, false}, {0x7F000000, false},
      {0x80000000, true},  {0xFF7F7F7F, true},  {0xFF808080, false}, {0xFFFF0000, true},
      {0xFF00FF00, false}, {0xFF0000FF, true},  {0xFFFFFF00, false}, {0xFF404040, true},
  };
  for (const auto& c : cases) EXPECT_EQ(IsInk(c.argb), c.ink) << std::hex << c.argb;
}

}  // namespace
}  // namespace vk
