// What differs between two firmwares: the strip cell by cell, and the lines outside the bands.
#pragma once

#include <vector>

#include "document/strip_document.h"
#include "picture/bitmap.h"
#include "strip/strip_codec.h"

namespace vk {

// A cell (one band record, 16 x 16 pixels) whose pixels differ.
struct TCellChange {
  int cell;     // 0 to 422, from the strip's left
  int line;     // the record's line, the same in both firmwares
  int set;      // pixels black in the second firmware only
  int cleared;  // pixels black in the first firmware only
};

struct TStripDiff {
  std::vector<TCellChange> cells;
  std::vector<int> otherLines;  // lines outside the bands whose text differs
  bool Same() const { return cells.empty() && otherLines.empty(); }
};

// Compares two open firmwares, their pixels read as a save reads them (IsSetPixel).
TStripDiff CompareFirmwares(const TStripDocument& a, const TStripDocument& b);

// The pixels of one cell that differ between two strips; set and cleared are 0 when none.
TCellChange CompareCell(const TBitmap& first, const TBitmap& second, int cell);

// The differences as a picture of the strip: black where both are set, white where neither is,
// red where only the second is, blue where only the first is.
TBitmap DiffPicture(const TStripDocument& a, const TStripDocument& b);

// The form the picture is written in: 8 bits, a table of these four colours.
TBmpFormat DiffPictureFormat();

inline constexpr TColor kOnlySecond = 0xFF0000;
inline constexpr TColor kOnlyFirst = 0x0000FF;

// The colour of the differences' picture for a pixel of each strip.
constexpr TColor DiffColour(TColor first, TColor second) {
  const bool was = IsSetPixel(first), is = IsSetPixel(second);
  return was && is ? kBlack : is ? kOnlySecond : was ? kOnlyFirst : kWhite;
}

}  // namespace vk
