#include "document/strip_diff.h"

#include <algorithm>
#include <utility>

#include "strip/strip_codec.h"

namespace vk {

TCellDifference CompareCell(const TBitmap& first, const TBitmap& second, int cell) {
  TCellDifference difference{cell, LineOfCell(cell), 0, 0};
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x) {
      const bool was = IsSetPixel(first.Pixel(x, y));
      const bool is = IsSetPixel(second.Pixel(x, y));
      difference.set += is && !was;
      difference.cleared += was && !is;
    }
  }
  return difference;
}

TComparison::TComparison(TStripDocument first, const TStripDocument& second)
    : first_(std::move(first)), second_(second), differs_(kStripCells, false) {
  if (first_.Firm() && second_.Firm()) {
    for (int n = 1; n <= TFirm::kLineCount; ++n) {
      if (!IsBandLine(n) && first_.Firm()->Line(n) != second_.Firm()->Line(n)) {
        otherLines_.push_back(n);
      }
    }
  }
  RecountAll();
}

void TComparison::Recount(TCellRange cells) {
  for (int cell = std::max(cells.first, 0); cell <= std::min(cells.last, kStripCells - 1); ++cell) {
    const TCellDifference d = CompareCell(first_.StripBitmap(), second_.StripBitmap(), cell);
    differs_[static_cast<std::size_t>(cell)] = d.set + d.cleared > 0;
  }
  differentCells_ = static_cast<std::size_t>(std::count(differs_.begin(), differs_.end(), true));
}

std::vector<TCellDifference> TComparison::CellDifferences() const {
  std::vector<TCellDifference> cells;
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (Differs(cell)) cells.push_back(CompareCell(first_.StripBitmap(), second_.StripBitmap(), cell));
  }
  return cells;
}

std::optional<int> TComparison::NextDifference(int from, bool forward) const {
  for (int step = 1; step <= kStripCells; ++step) {
    const int cell = ((forward ? from + step : from - step) % kStripCells + kStripCells) % kStripCells;
    if (Differs(cell)) return cell;
  }
  return std::nullopt;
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

TCarriedCells CarryChanges(const TBitmap& original, const TBitmap& edited, const TBitmap& target,
                           bool force) {
  const auto same = [](const TBitmap& a, const TBitmap& b, int cell) {
    const TCellDifference d = CompareCell(a, b, cell);
    return d.set == 0 && d.cleared == 0;
  };
  TCarriedCells carried{target, {}, {}};
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (same(original, edited, cell)) continue;
    if (!same(target, original, cell) && !same(target, edited, cell)) {
      carried.conflicts.push_back(cell);
      if (!force) continue;
    }
    carried.taken.push_back(cell);
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x) {
        carried.strip.SetPixel(x, y, IsSetPixel(edited.Pixel(x, y)) ? kBlack : kWhite);
      }
    }
  }
  return carried;
}

}  // namespace vk
