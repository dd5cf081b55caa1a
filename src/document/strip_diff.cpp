#include "document/strip_diff.h"

#include "strip/strip_codec.h"

namespace vk {

TCellChange CompareCell(const TBitmap& first, const TBitmap& second, int cell) {
  TCellChange change{cell, LineOfColumn(cell * kCellWidth), 0, 0};
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = cell * kCellWidth; x < (cell + 1) * kCellWidth; ++x) {
      const bool was = IsSetPixel(first.Pixel(x, y));
      const bool is = IsSetPixel(second.Pixel(x, y));
      change.set += is && !was;
      change.cleared += was && !is;
    }
  }
  return change;
}

TStripDiff CompareFirmwares(const TStripDocument& a, const TStripDocument& b) {
  TStripDiff diff;
  for (int cell = 0; cell < kStripCells; ++cell) {
    const TCellChange change = CompareCell(a.StripBitmap(), b.StripBitmap(), cell);
    if (change.set + change.cleared > 0) diff.cells.push_back(change);
  }
  if (a.Firm() && b.Firm()) {
    for (int n = 1; n <= TFirm::kLineCount; ++n) {
      if (!IsBandLine(n) && a.Firm()->Line(n) != b.Firm()->Line(n)) diff.otherLines.push_back(n);
    }
  }
  return diff;
}

TBitmap DiffPicture(const TStripDocument& a, const TStripDocument& b) {
  const TBitmap& first = a.StripBitmap();
  const TBitmap& second = b.StripBitmap();
  TBitmap picture(kStripWidth, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      picture.SetPixel(x, y, DiffColour(first.Pixel(x, y), second.Pixel(x, y)));
    }
  }
  return picture;
}

TBmpFormat DiffPictureFormat() {
  TBmpFormat format;
  format.bits = 8;
  format.palette = {kBlack, kWhite, kOnlySecond, kOnlyFirst};
  return format;
}

}  // namespace vk
