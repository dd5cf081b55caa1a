// The strip found by address: in a firmware that does not keep it in the lines it is known by,
// its two runs of cells lie somewhere in the memory the data records fill, 32 bytes a cell, as
// the known lines hold them. Reading, writing back in place, and finding the runs from a
// reference strip whose cells they mostly hold.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "firmware/hex_space.h"
#include "picture/bitmap.h"
#include "strip/strip_codec.h"

namespace vk {

inline constexpr int kStripRuns = 2;
// The cells of each run: 0 to 148, then 149 to 422.
inline constexpr std::array<int, kStripRuns> kRunFirstCell = {0, StripBands[1].FirstColumn / kCellWidth};
inline constexpr std::array<int, kStripRuns> kRunCells = {StripBands[0].LineCount,
                                                          StripBands[1].LineCount};

// The start addresses of the two runs.
struct TStripPlace {
  std::array<std::uint32_t, kStripRuns> runs{};
  friend bool operator==(const TStripPlace&, const TStripPlace&) = default;
};

// The run holding `cell`, 0 <= cell < kStripCells.
constexpr int RunOfCell(int cell) { return cell < kRunFirstCell[1] ? 0 : 1; }
// The address of the first byte of `cell`.
constexpr std::uint64_t AddressOfCell(const TStripPlace& place, int cell) {
  const int run = RunOfCell(cell);
  return place.runs[static_cast<std::size_t>(run)] +
         std::uint64_t{kRecordDataBytes} *
             static_cast<std::uint64_t>(cell - kRunFirstCell[static_cast<std::size_t>(run)]);
}
// The address just after the run `run`.
constexpr std::uint64_t RunEnd(const TStripPlace& place, int run) {
  return place.runs[static_cast<std::size_t>(run)] +
         std::uint64_t{kRecordDataBytes} * kRunCells[static_cast<std::size_t>(run)];
}

// A cell's 32 bytes, as a record of the strip holds them.
using TCellBytes = std::array<std::uint8_t, kRecordDataBytes>;
TCellBytes CellBytesOf(const TBitmap& strip, int cell);
// Paints black the pixels of `cell` whose bits `bytes` sets; the others are left as they are.
void PaintCellBytes(TBitmap& strip, int cell, const TCellBytes& bytes);

// The 32 bytes from `address` on, as a cell there would hold them; none where a byte of them is
// held by no data record or lies past the address space.
std::optional<TCellBytes> CellBytesAt(const THexSpace& space, std::uint64_t address);

// What is wrong with a place: runs that overlap or leave the address space, or the first address
// of the strip that no data record holds. Nothing for a place where the strip can be read.
std::optional<std::string> PlaceProblem(const THexSpace& space, const TStripPlace& place);

// The strip read from the memory at `place`, kStripWidth x kStripHeight. Raises EConvertError
// with PlaceProblem's text.
TBitmap ReadStripAt(const THexSpace& space, const TStripPlace& place);

// Whether the bytes at `place` hold the pixels of `cell` of `strip`.
bool CellMatchesMemory(const THexSpace& space, const TStripPlace& place, const TBitmap& strip,
                       int cell);

// The file's bytes with the strip's bytes at `place` taken from `strip`, and the checksums of the
// records holding them made anew; every other byte as it came. Raises EConvertError with
// PlaceProblem's text.
std::string WriteStripAt(const THexSpace& space, const TStripPlace& place, const TBitmap& strip);

// One run searched for.
struct TRunFound {
  bool found = false;
  std::uint32_t address = 0;  // where the run starts, when found
  int identical = 0;          // cells there identical to the reference's, all cells counted
  int voting = 0;             // the reference's cells that voted
  int votes = 0;              // of them, the cells found at that start
};

// Finds each run of `reference`'s cells in the memory of `space`. Cells all white or all black,
// and cells the reference holds more than once, do not vote; each place where a voting cell's
// bytes stand votes for the run's start it implies. The run is found at the start with the most
// votes, when they are at least a quarter of the voting cells, no other start has as many, and
// data records hold the whole run there.
std::array<TRunFound, kStripRuns> LocateStrip(const THexSpace& space, const TBitmap& reference);

// Reads "0x0800F150" (any case of the digits and of the x, at most 8 digits); nothing otherwise.
std::optional<std::uint32_t> ReadAddress(std::string_view text);

}  // namespace vk
