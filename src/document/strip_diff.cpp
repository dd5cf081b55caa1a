/*
 * Compares two firmwares and carries edits between them. CompareCell does the pixel counting for
 * TComparison and CarryChanges alike. TComparison compares the lines outside the strip once, in
 * its constructor, and keeps one flag per cell that Recount refreshes; Differs, NextDifference and
 * the totals read those flags, so an edit of the second firmware shows in them only after a
 * Recount.
 */
#include "document/strip_diff.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "strip/strip_codec.h"
#include "strip/strip_place.h"

namespace vk {

TCellDifference CompareCell(const TBitmap& first, const TBitmap& second, int cell) {
  TCellDifference difference{cell, LineOfCell(cell), 0, 0};
  for (int y = 0; y < kStripHeight; ++y) {
    // The columns end where the next cell starts, so for the last cell FirstColumnOfCell is asked
    // for kStripCells, one past the last.
    for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x) {
      const bool was = IsSetPixel(first.Pixel(x, y));
      const bool is = IsSetPixel(second.Pixel(x, y));
      difference.set += is && !was;
      difference.cleared += was && !is;
    }
  }
  return difference;
}

namespace {

// The lines of a file, from 1 (index 0 unused), their ends left out.
std::vector<std::string_view> LinesOf(const THexSpace& space) {
  // One empty entry comes first, so that an index is a line number. The entries are views, not
  // copies, and must not outlive the bytes they point into.
  std::vector<std::string_view> lines(1);
  lines.reserve(static_cast<std::size_t>(space.LineCount()) + 1);
  ForEachHexLine(space.FileBytes(),
                 [&](int, std::string_view text, std::size_t) { lines.push_back(text); });
  return lines;
}

// Marks the lines of the records that hold a byte of the strip of `document`, found by address.
void MarkStripLines(const TStripDocument& document, std::vector<bool>& lines) {
  const THexSpace& space = *document.Space();
  for (int cell = 0; cell < kStripCells; ++cell) {
    const std::uint64_t first = AddressOfCell(*document.Place(), cell);
    // Looks up each byte by itself, since a cell's bytes may be spread over several records, and
    // every line concerned must be marked. An address that no record holds is skipped.
    for (std::uint64_t j = 0; j < kRecordDataBytes; ++j) {
      if (const auto held = space.PlaceOf(static_cast<std::uint32_t>(first + j))) {
        lines[space.Records()[held->record].line] = true;
      }
    }
  }
}

// Whether two firmwares found by address are laid out alike: as many lines, and each cell's
// record on the same line.
bool SameLayout(const TStripDocument& a, const TStripDocument& b) {
  if (!a.Space() || !b.Space() || a.Space()->LineCount() != b.Space()->LineCount()) return false;
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (a.LineOfCellRecord(cell) != b.LineOfCellRecord(cell)) return false;
  }
  return true;
}

}  // namespace

TComparison::TComparison(TStripDocument first, const TStripDocument& second)
    : first_(std::move(first)), second_(second), differs_(kStripCells, false) {
  if (first_.Firm() && second_.Firm()) {
    linesCompared_ = true;
    for (int n = 1; n <= TFirm::kLineCount; ++n) {
      // Band lines are left out because the cell counts already cover them.
      if (!IsBandLine(n) && first_.Firm()->Line(n) != second_.Firm()->Line(n)) {
        otherLines_.push_back(n);
      }
    }
  } else if (SameLayout(first_, second_)) {
    // Two firmwares found by address, line for line: the lines that hold no byte of either strip.
    linesCompared_ = true;
    const std::vector<std::string_view> a = LinesOf(*first_.Space()), b = LinesOf(*second_.Space());
    // One set of marks serves both files: a line that holds strip bytes in either is left to the
    // cell counts. SameLayout has made sure that both have as many lines, so the size taken from
    // `a` fits.
    std::vector<bool> strip(a.size(), false);
    MarkStripLines(first_, strip);
    MarkStripLines(second_, strip);
    for (std::size_t n = 1; n < a.size() && n < b.size(); ++n) {
      if (!strip[n] && a[n] != b[n]) otherLines_.push_back(static_cast<int>(n));
    }
  }
  RecountAll();
}

void TComparison::Recount(TCellRange cells) {
  // The range is cut to the strip: {-3, 2} counts cells 0 to 2.
  for (int cell = std::max(cells.first, 0); cell <= std::min(cells.last, kStripCells - 1); ++cell) {
    const TCellDifference d = CompareCell(first_.StripBitmap(), second_.StripBitmap(), cell);
    differs_[static_cast<std::size_t>(cell)] = d.set + d.cleared > 0;
  }
  // Counted over all the flags rather than adjusted, so the total stays right after a partial
  // recount.
  differentCells_ = static_cast<std::size_t>(std::count(differs_.begin(), differs_.end(), true));
}

std::vector<TCellDifference> TComparison::CellDifferences() const {
  std::vector<TCellDifference> cells;
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (!Differs(cell)) continue;
    // The flag chooses the cell, but its pixels are counted afresh from the strips as they are
    // now.
    TCellDifference difference = CompareCell(first_.StripBitmap(), second_.StripBitmap(), cell);
    // Replaces the line from CompareCell, which depends on the cell's number alone, with that of
    // the second firmware's own record.
    difference.line = second_.LineOfCellRecord(cell);
    cells.push_back(difference);
  }
  return cells;
}

std::optional<int> TComparison::NextDifference(int from, bool forward) const {
  for (int step = 1; step <= kStripCells; ++step) {
    // % keeps the sign in C++, hence the second one: back from cell 0, -1 becomes kStripCells - 1.
    // The last step comes round to `from`.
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
  // Exactly the four colours DiffColour can give, so each pixel of the picture has its entry.
  format.palette = {kBlack, kWhite, kOnlySecond, kOnlyFirst};
  return format;
}

TCarriedCells CarryChanges(const TBitmap& original, const TBitmap& edited, const TBitmap& target,
                           bool force) {
  const auto same = [](const TBitmap& a, const TBitmap& b, int cell) {
    const TCellDifference d = CompareCell(a, b, cell);
    return d.set == 0 && d.cleared == 0;
  };
  // Starts as a copy of `target`, so a cell that is skipped keeps the target's pixels.
  TCarriedCells carried{target, {}, {}};
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (same(original, edited, cell)) continue;
    // A conflict needs three different versions. If two pixels are 00 in `original` and 01 in
    // `edited`, a target with 10 conflicts; one with 01 doesn't, and the cell still counts as
    // taken.
    if (!same(target, original, cell) && !same(target, edited, cell)) {
      carried.conflicts.push_back(cell);
      if (!force) continue;
    }
    carried.taken.push_back(cell);
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x) {
        // Writes pure black or white, whatever shade `edited` holds.
        carried.strip.SetPixel(x, y, IsSetPixel(edited.Pixel(x, y)) ? kBlack : kWhite);
      }
    }
  }
  return carried;
}

}  // namespace vk
