// What differs between two firmwares: the strip cell by cell, and the lines outside the bands.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "document/strip_document.h"
#include "picture/bitmap.h"
#include "strip/strip_codec.h"

namespace vk {

// A cell (one band record, 16 x 16 pixels) whose pixels differ between two strips.
struct TCellDifference {
  int cell;     // 0 to 422, from the strip's left
  int line;     // the line of the second's record holding the cell
  int set;      // pixels black in the second strip only
  int cleared;  // pixels black in the first strip only
};

// The pixels of one cell that differ between two strips; set and cleared are 0 when none.
TCellDifference CompareCell(const TBitmap& first, const TBitmap& second, int cell);

// A firmware compared with another: the first is kept here, read only; the second is the one
// being edited, which must outlive the comparison. Its cells are counted at the start, and again
// where the second changes (Recount); the lines outside the bands, which no edit of the strip
// changes, once. The window's comparison and the companion's diff both count through it.
class TComparison {
 public:
  TComparison(TStripDocument first, const TStripDocument& second);

  const TStripDocument& First() const { return first_; }

  // Counts the cells again, after the second changed in `cells`, or everywhere.
  void Recount(TCellRange cells);
  void RecountAll() { Recount({0, kStripCells - 1}); }

  // Whether a cell differs, as last counted.
  bool Differs(int cell) const { return differs_[static_cast<std::size_t>(cell)]; }
  std::size_t DifferentCells() const { return differentCells_; }
  // Each cell that differs, from the strip's left, with its pixels set and cleared.
  std::vector<TCellDifference> CellDifferences() const;
  // Whether the lines outside the strip's records were compared: they are when both firmwares
  // are read in the known lines, or both found by address with as many lines as each other and
  // each cell's record on the same line.
  bool LinesCompared() const { return linesCompared_; }
  // The lines outside the strip's records whose text differs.
  const std::vector<int>& OtherLines() const { return otherLines_; }
  bool Same() const { return differentCells_ == 0 && otherLines_.empty(); }

  // The first cell that differs after `from` (`forward`) or before it, round the strip's end;
  // `from` itself last. None when no cell differs.
  std::optional<int> NextDifference(int from, bool forward) const;

 private:
  TStripDocument first_;
  const TStripDocument& second_;
  std::vector<bool> differs_;
  std::size_t differentCells_ = 0;
  std::vector<int> otherLines_;
  bool linesCompared_ = false;
};

// The differences as a picture of the strip: black where both are set, white where neither is,
// red where only the second is, blue where only the first is.
TBitmap DiffPicture(const TStripDocument& a, const TStripDocument& b);

// The form the picture is written in: 8 bits, a table of these four colours.
TBmpFormat DiffPictureFormat();

// Changes carried from one firmware to another: the cells whose bits `edited` changed from
// `original`, put into `target`. A cell `target` itself changed from `original` (to other bits
// than `edited`'s) is a conflict: kept as `target` has it, or when `force` taken from `edited`.
struct TCarriedCells {
  TBitmap strip;               // `target` with the cells taken
  std::vector<int> taken;      // from the strip's left
  std::vector<int> conflicts;  // taken or not
};
TCarriedCells CarryChanges(const TBitmap& original, const TBitmap& edited, const TBitmap& target,
                           bool force);

inline constexpr TColor kOnlySecond = 0xFF0000;
inline constexpr TColor kOnlyFirst = 0x0000FF;

// The colour of the differences' picture for a pixel of each strip.
constexpr TColor DiffColour(TColor first, TColor second) {
  const bool was = IsSetPixel(first), is = IsSetPixel(second);
  return was && is ? kBlack : is ? kOnlySecond : was ? kOnlyFirst : kWhite;
}

}  // namespace vk
