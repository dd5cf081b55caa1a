// The picture strip kept in two runs of 32-byte data records, and its codec.
#pragma once

#include <array>
#include <optional>

#include "firmware/firm_store.h"
#include "picture/bitmap.h"
#include "picture/region.h"

namespace vk {

inline constexpr int kStripHeight = 16;
inline constexpr int kCellWidth = 16;        // strip columns per record: one 16 x 16 cell
inline constexpr int kRecordDataBytes = 32;  // data bytes per band record

// A set bit of a band record: a pure black pixel; any other colour is a clear bit.
constexpr bool IsSetPixel(TColor colour) { return colour == kBlack; }

// One run of consecutive band records.
struct TStripBand {
  int FirstLine;    // line number of the run's first record
  int LineCount;    // records in the run
  int FirstColumn;  // strip column where the run's first record begins
};

namespace detail {
// The bands from their lines: each begins in the column after the previous one ends.
constexpr std::array<TStripBand, 2> BandsOf(std::array<std::array<int, 2>, 2> runs) {
  std::array<TStripBand, 2> bands{};
  int column = 0;
  for (std::size_t b = 0; b < runs.size(); ++b) {
    bands[b] = {runs[b][0], runs[b][1], column};
    column += kCellWidth * runs[b][1];
  }
  return bands;
}
}  // namespace detail

// Lines 1380 to 1528 and 1531 to 1804.
inline constexpr std::array<TStripBand, 2> StripBands =
    detail::BandsOf({{{1380, 149}, {1531, 274}}});

inline constexpr int kStripWidth =
    StripBands[1].FirstColumn + kCellWidth * StripBands[1].LineCount;  // 6768
inline constexpr int kStripCells = kStripWidth / kCellWidth;           // 423
static_assert(kStripWidth == 6768);

// The last line of a band.
constexpr int LastLine(const TStripBand& band) { return band.FirstLine + band.LineCount - 1; }

// Whether line n holds a cell of the strip.
constexpr bool IsBandLine(int n) {
  for (const TStripBand& band : StripBands) {
    if (n >= band.FirstLine && n <= LastLine(band)) return true;
  }
  return false;
}

// The line holding strip column x, 0 <= x < kStripWidth.
constexpr int LineOfColumn(int x) {
  const TStripBand& band = x < StripBands[1].FirstColumn ? StripBands[0] : StripBands[1];
  return band.FirstLine + (x - band.FirstColumn) / kCellWidth;
}

// Cells: cell c is the record of strip columns kCellWidth * c to kCellWidth * (c + 1) - 1, the
// strip's full height. Every command that works on cells counts them here.

// The cell holding strip column x, 0 <= x < kStripWidth.
constexpr int CellOfColumn(int x) { return x / kCellWidth; }
// The strip column where `cell` begins.
constexpr int FirstColumnOfCell(int cell) { return kCellWidth * cell; }
// The column where the cell holding strip column x begins.
constexpr int CellStart(int x) { return FirstColumnOfCell(CellOfColumn(x)); }

// Cells `first` to `last`, first <= last.
struct TCellRange {
  int first = 0;
  int last = 0;
  constexpr int Count() const { return last - first + 1; }
  friend bool operator==(const TCellRange&, const TCellRange&) = default;
};

// The cells that the columns of `r` (not empty, inside the strip) touch.
constexpr TCellRange CellsOf(const TRegion& r) { return {CellOfColumn(r.x), CellOfColumn(r.Right())}; }
// The whole cells of a range, as a rectangle of the strip.
constexpr TRegion RegionOfCells(TCellRange cells) {
  return {FirstColumnOfCell(cells.first), 0, kCellWidth * cells.Count(), kStripHeight};
}

// The line holding the record of `cell`, 0 <= cell < kStripCells.
constexpr int LineOfCell(int cell) { return LineOfColumn(FirstColumnOfCell(cell)); }
// The cell whose record line `n` holds; none for a line outside the bands.
constexpr std::optional<int> CellOfLine(long long n) {
  for (const TStripBand& band : StripBands) {
    if (n >= band.FirstLine && n <= band.FirstLine + band.LineCount - 1) {
      return CellOfColumn(band.FirstColumn) + static_cast<int>(n - band.FirstLine);
    }
  }
  return std::nullopt;
}

// The first band line holding text after its record, which a save does not write back: the
// encoder keeps only a record's head. 0 for none.
int FirstBandLineWithTextAfterRecord(const TFirm& firm);

// Whether the band record of `cell` (0 to kStripCells - 1) holds the set pixels of that cell of
// `strip` in its data bytes. False for a record whose data cannot be read.
bool CellMatchesRecord(const TFirm& firm, const TBitmap& strip, int cell);

// Paints black every pixel whose bit is set in the band records of `firm`; `strip` is expected
// white at kStripWidth x kStripHeight. Raises EConvertError at the first data digit that is not
// a hexadecimal digit, or with "Ligne %d : enregistrement trop court" before painting any pixel
// of a band line shorter than a 32-byte record.
void DecodeStrip(const TFirm& firm, TBitmap& strip);

// Rebuilds the data digits and checksum of every band record of `firm` from `strip` (IsSetPixel
// gives the bits), keeping each record's first nine characters. Raises EConvertError when a head
// holds a non-digit; the earlier band lines are then rewritten and the later ones untouched.
void EncodeStrip(TFirm& firm, const TBitmap& strip);

}  // namespace vk
