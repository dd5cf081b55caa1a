// Two firmwares compared: the cells that differ with the pixels set and cleared, the lines
// outside the bands, counted again as the second changes, and the visit of the differences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_firmware.h"
#include "document/strip_diff.h"
#include "firmware/firm_store.h"
#include "strip/strip_codec.h"
#include "support/firm_edit.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::TempDir;

class ComparisonTest : public testing::Test {
 protected:
  // The first firmware: a blank strip; the second: the same with cells 3 (two pixels set) and
  // 420 (one) drawn, and line 10 changed.
  void SetUp() override {
    TBitmap blank(kStripWidth, kStripHeight);
    SaveFirm(demo::FirmwareFromStrip(blank), dir.File("first.hex"));
    TBitmap drawn = blank;
    drawn.SetPixel(FirstColumnOfCell(3), 0, kBlack);
    drawn.SetPixel(FirstColumnOfCell(3) + 15, 15, kBlack);
    drawn.SetPixel(FirstColumnOfCell(420) + 7, 8, kBlack);
    TFirm second = demo::FirmwareFromStrip(drawn);
    test::EditLine(second, 10, [](std::string& line) { line += "00"; });
    SaveFirm(second, dir.File("second.hex"));
    first.Open(dir.File("first.hex"));
    this->second.Open(dir.File("second.hex"));
  }

  TempDir dir;
  TStripDocument first;
  TStripDocument second;
};

TEST_F(ComparisonTest, CountsCellsAndLines) {
  const TComparison comparison(first, second);
  EXPECT_EQ(comparison.DifferentCells(), 2u);
  EXPECT_TRUE(comparison.Differs(3));
  EXPECT_FALSE(comparison.Differs(4));
  const std::vector<TCellDifference> cells = comparison.CellDifferences();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].cell, 3);
  EXPECT_EQ(cells[0].line, 1383);
  EXPECT_EQ(cells[0].set, 2);
  EXPECT_EQ(cells[0].cleared, 0);
  EXPECT_EQ(cells[1].cell, 420);
  EXPECT_EQ(cells[1].line, LineOfCell(420));
  EXPECT_EQ(comparison.OtherLines(), std::vector<int>{10});
  EXPECT_FALSE(comparison.Same());

  const TComparison reversed(second, first);
  EXPECT_EQ(reversed.CellDifferences()[0].cleared, 2) << "black in the first only";
}

TEST_F(ComparisonTest, GoesRoundTheStripToTheNextDifference) {
  const TComparison comparison(first, second);
  const struct {
    int from;
    bool forward;
    int next;
  } cases[] = {
      {0, true, 3}, {3, true, 420}, {420, true, 3}, {421, true, 3},
      {0, false, 420}, {3, false, 420}, {100, false, 3}, {420, false, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(comparison.NextDifference(c.from, c.forward), c.next)
        << "from " << c.from << (c.forward ? " forwards" : " backwards");
  }
}

TEST_F(ComparisonTest, CountsAgainWhereTheSecondChanged) {
  TComparison comparison(first, second);
  // The first's cell taken back into the second.
  const TRegion cell = RegionOfCells({3, 3});
  second.Put(comparison.First().Piece(cell), {cell.x, cell.y});
  EXPECT_EQ(comparison.DifferentCells(), 2u) << "counted when told";
  comparison.Recount(CellsOf(cell));
  EXPECT_EQ(comparison.DifferentCells(), 1u);
  EXPECT_FALSE(comparison.Differs(3));
  EXPECT_EQ(comparison.NextDifference(0, true), 420);

  second.Put(comparison.First().Piece(RegionOfCells({420, 420})), {FirstColumnOfCell(420), 0});
  comparison.RecountAll();
  EXPECT_EQ(comparison.DifferentCells(), 0u);
  EXPECT_EQ(comparison.NextDifference(0, true), std::nullopt);
  EXPECT_FALSE(comparison.Same()) << "line 10 still differs";
}

TEST_F(ComparisonTest, AFirmwareIsTheSameAsItself) {
  const TComparison comparison(second, second);
  EXPECT_TRUE(comparison.Same());
  EXPECT_TRUE(comparison.CellDifferences().empty());
}

// Carrying changes: each cell's three states (the original's, the edited one's, the target's)
// decide whether it is taken, left, or a conflict; a pixel stands for a cell's bits.
struct CarryCase {
  const char* what;
  bool original, edited, target;  // the cell's one pixel, black or not, in each
  bool force;
  bool after;  // the pixel in the result
  bool taken, conflict;
};

class CarryTest : public testing::TestWithParam<CarryCase> {};

TBitmap WithPixel(int cell, int x, bool black) {
  TBitmap strip(kStripWidth, kStripHeight);
  if (black) strip.SetPixel(FirstColumnOfCell(cell) + x, 5, kBlack);
  return strip;
}

TEST_P(CarryTest, TakesWhatTheEditChangedAndKeepsWhatTheTargetChanged) {
  const CarryCase& c = GetParam();
  constexpr int kCell = 150;  // in the second run
  const TBitmap original = WithPixel(kCell, 3, c.original);
  const TBitmap edited = WithPixel(kCell, 3, c.edited);
  // The target's own change, when it has one, is another pixel of the cell.
  TBitmap target = WithPixel(kCell, 3, c.original);
  if (c.target != c.original) target = WithPixel(kCell, 9, true);
  const TCarriedCells carried = CarryChanges(original, edited, target, c.force);
  EXPECT_EQ(IsSetPixel(carried.strip.Pixel(FirstColumnOfCell(kCell) + 3, 5)), c.after) << c.what;
  EXPECT_EQ(carried.taken, c.taken ? std::vector<int>{kCell} : std::vector<int>{}) << c.what;
  EXPECT_EQ(carried.conflicts, c.conflict ? std::vector<int>{kCell} : std::vector<int>{}) << c.what;
  if (!c.taken) {
    EXPECT_EQ(carried.strip, target) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CarryTest,
    testing::Values(CarryCase{"unchanged", false, false, false, false, false, false, false},
                    CarryCase{"edited only", false, true, false, false, true, true, false},
                    CarryCase{"edited only, pixel cleared", true, false, true, false, false, true,
                              false},
                    CarryCase{"both changed", false, true, true, false, false, false, true},
                    CarryCase{"both changed, forced", false, true, true, true, true, true, true}));

TEST(CarryChanges, TheSameEditInTheTargetIsNoConflict) {
  const TBitmap original(kStripWidth, kStripHeight);
  const TBitmap edited = WithPixel(0, 0, true);
  const TCarriedCells carried = CarryChanges(original, edited, edited, false);
  EXPECT_EQ(carried.strip, edited);
  EXPECT_TRUE(carried.conflicts.empty());
}

TEST(CarryChanges, AForcedCellIsTheEditedCellWholeNotMixedWithTheTarget) {
  const TBitmap original(kStripWidth, kStripHeight);
  const TBitmap edited = WithPixel(422, 15, true);
  const TBitmap target = WithPixel(422, 0, true);
  const TCarriedCells carried = CarryChanges(original, edited, target, true);
  EXPECT_EQ(carried.strip, edited);
}

}  // namespace
}  // namespace vk
