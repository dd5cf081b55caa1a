/*
 * Reads, writes and finds the strip by memory address, through the blocks and records of a
 * THexSpace. ReadStripAt and WriteStripAt both go through ForEachStripByte, which has PlaceProblem
 * check the place before it hands out the first address. LocateStrip works the other way: it looks
 * for the cells of a reference picture in the memory and lets them vote for where a run starts.
 * Cells are compared as the 32 bytes that CellBytesOf makes, and writing returns an altered copy
 * of the file.
 */
#include "strip/strip_place.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/error_texts.h"
#include "base/errors.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"

namespace vk {
namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Byte j of a cell and bit k of that byte (k = 0 the least significant) give the pixel (cell
// column j / 2, row 8 * (j % 2) + k): the least significant bit is topmost.
constexpr int ColumnOf(int cell, int byte) { return FirstColumnOfCell(cell) + byte / 2; }
constexpr int RowOf(int byte, int bit) { return 8 * (byte % 2) + bit; }

// Every byte of the strip at `place`, in the order of the cells; raises at the first address
// no record holds.
template <class F>
void ForEachStripByte(const THexSpace& space, const TStripPlace& place, F&& byte) {
  // Checking the whole place first lets the callbacks dereference ByteAt and PlaceOf without a
  // test, and keeps the cast to 32 bits below from cutting an address.
  if (const std::optional<std::string> problem = PlaceProblem(space, place)) {
    throw EConvertError(*problem);
  }
  for (int cell = 0; cell < kStripCells; ++cell) {
    const auto first = static_cast<std::uint32_t>(AddressOfCell(place, cell));
    for (int j = 0; j < kRecordDataBytes; ++j) byte(cell, j, first + static_cast<std::uint32_t>(j));
  }
}

bool SameBytes(const TCellBytes& bytes, std::uint8_t value) {
  return std::all_of(bytes.begin(), bytes.end(), [value](std::uint8_t b) { return b == value; });
}

// A cell's bytes as a key.
std::string_view Key(const TCellBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

TCellBytes CellBytesOf(const TBitmap& strip, int cell) {
  TCellBytes bytes{};
  for (int j = 0; j < kRecordDataBytes; ++j) {
    int byte = 0;
    for (int k = 0; k < 8; ++k) {
      if (IsSetPixel(strip.Pixel(ColumnOf(cell, j), RowOf(j, k)))) byte |= 1 << k;
    }
    bytes[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(byte);
  }
  return bytes;
}

void PaintCellBytes(TBitmap& strip, int cell, const TCellBytes& bytes) {
  for (int j = 0; j < kRecordDataBytes; ++j) {
    for (int k = 0; k < 8; ++k) {
      if ((bytes[static_cast<std::size_t>(j)] >> k) & 1) {
        strip.SetPixel(ColumnOf(cell, j), RowOf(j, k), kBlack);
      }
    }
  }
}

std::optional<std::string> PlaceProblem(const THexSpace& space, const TStripPlace& place) {
  for (int run = 0; run < kStripRuns; ++run) {
    if (RunEnd(place, run) > kAddressSpace) return std::string(kRunPastTheEndText);
  }
  // Half-open ranges: runs that only touch are accepted. The first run takes 149 * 32 = 0x12A0
  // bytes, so from 0x1000 it ends at 0x22A0, where the second may begin.
  if (place.runs[0] < RunEnd(place, 1) && place.runs[1] < RunEnd(place, 0)) {
    return std::string(kOverlappingRunsText);
  }
  // Whole blocks hold the runs, or the first address outside them is told.
  for (int run = 0; run < kStripRuns; ++run) {
    std::uint64_t at = place.runs[static_cast<std::size_t>(run)];
    const std::uint64_t end = RunEnd(place, run);
    const std::vector<THexBlock>& blocks = space.Blocks();
    // The last block starting at or before `at` is the candidate to hold it, which relies on
    // blocks sorted by address. When it does, the walk jumps to its end, taking a step for each
    // block and not for each byte.
    while (at < end) {
      const auto block = std::upper_bound(
          blocks.begin(), blocks.end(), at,
          [](std::uint64_t a, const THexBlock& b) { return a < b.address; });
      if (block == blocks.begin() || std::prev(block)->End() <= at) {
        return UncoveredStripAddressText(at);
      }
      at = std::prev(block)->End();
    }
  }
  return std::nullopt;
}

TBitmap ReadStripAt(const THexSpace& space, const TStripPlace& place) {
  TBitmap strip(kStripWidth, kStripHeight);
  TCellBytes bytes{};
  ForEachStripByte(space, place, [&](int cell, int j, std::uint32_t address) {
    bytes[static_cast<std::size_t>(j)] = *space.ByteAt(address);
    // Relies on the bytes of a cell coming in order: at j = 31 the buffer holds this cell
    // entirely.
    if (j == kRecordDataBytes - 1) PaintCellBytes(strip, cell, bytes);
  });
  return strip;
}

std::optional<TCellBytes> CellBytesAt(const THexSpace& space, std::uint64_t address) {
  TCellBytes bytes{};
  for (std::size_t j = 0; j < bytes.size(); ++j) {
    // Tested before the cast, which would wrap an address past the end round to 0.
    if (address + j >= kAddressSpace) return std::nullopt;
    const std::optional<std::uint8_t> byte = space.ByteAt(static_cast<std::uint32_t>(address + j));
    if (!byte) return std::nullopt;
    bytes[j] = *byte;
  }
  return bytes;
}

bool CellMatchesMemory(const THexSpace& space, const TStripPlace& place, const TBitmap& strip,
                       int cell) {
  // An empty optional never equals a value, so a cell with a byte missing does not match.
  return CellBytesAt(space, AddressOfCell(place, cell)) == CellBytesOf(strip, cell);
}

std::string WriteStripAt(const THexSpace& space, const TStripPlace& place, const TBitmap& strip) {
  std::string out(space.FileBytes());
  std::vector<std::size_t> touched;  // records whose checksum is made anew
  TCellBytes bytes{};
  int bytesOf = -1;
  ForEachStripByte(space, place, [&](int cell, int j, std::uint32_t address) {
    if (cell != bytesOf) {
      bytes = CellBytesOf(strip, cell);
      bytesOf = cell;
    }
    const THexSpace::TPlace held = *space.PlaceOf(address);
    const std::uint8_t value = bytes[static_cast<std::size_t>(j)];
    // Two digits replace two, so the file keeps its length and the offsets in Records() stay right
    // for `out`.
    const std::size_t at = DigitsAt(space.Records()[held.record], held.index);
    out[at] = NibbleToHexChar(value >> 4);
    out[at + 1] = NibbleToHexChar(value & 15);
    // Only skips repeats that follow one another; the sort and unique below remove a record met
    // again later.
    if (touched.empty() || touched.back() != held.record) touched.push_back(held.record);
  });
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (const std::size_t r : touched) {
    const THexData& record = space.Records()[r];
    // The index just past the last data byte gives the place of the checksum. The sum is made from
    // `out`, after all the strip's bytes are in, so it covers the new digits.
    const std::size_t checksumAt = DigitsAt(record, record.bytes);
    const std::string_view line(out.data() + record.recordAt, checksumAt - record.recordAt);
    out.replace(checksumAt, 2, RecordChecksum(line));
  }
  return out;
}

std::array<TRunFound, kStripRuns> LocateStrip(const THexSpace& space, const TBitmap& reference) {
  // How often each cell's bytes occur in the reference.
  std::vector<TCellBytes> cells;
  cells.reserve(kStripCells);
  std::unordered_map<std::string_view, int> occurrences;
  for (int cell = 0; cell < kStripCells; ++cell) cells.push_back(CellBytesOf(reference, cell));
  // Counted once the vector is full: the keys point into it, and a reallocation would leave them
  // dangling.
  for (const TCellBytes& bytes : cells) ++occurrences[Key(bytes)];

  std::array<TRunFound, kStripRuns> found{};
  for (int run = 0; run < kStripRuns; ++run) {
    TRunFound& result = found[static_cast<std::size_t>(run)];
    const int first = kRunFirstCell[static_cast<std::size_t>(run)];
    const int count = kRunCells[static_cast<std::size_t>(run)];
    // The voting cells by their bytes, and a filter of their first two bytes that most places
    // of the memory fail at once.
    std::unordered_map<std::string_view, int> voters;  // bytes -> index in the run
    std::vector<bool> starts(65536);
    for (int i = 0; i < count; ++i) {
      const TCellBytes& bytes = cells[static_cast<std::size_t>(first + i)];
      if (SameBytes(bytes, 0x00) || SameBytes(bytes, 0xFF) || occurrences[Key(bytes)] > 1) continue;
      voters.emplace(Key(bytes), i);
      starts[static_cast<std::size_t>(bytes[0] << 8 | bytes[1])] = true;
    }
    result.voting = static_cast<int>(voters.size());
    if (voters.empty()) continue;
    std::unordered_map<std::uint32_t, int> votes;  // run start -> votes
    for (const THexBlock& block : space.Blocks()) {
      const std::vector<std::uint8_t>& data = block.data;
      if (data.size() < static_cast<std::size_t>(kRecordDataBytes)) continue;
      // Each byte offset is tried, not only multiples of 32, as a run may start anywhere. A cell
      // that straddles two blocks casts no vote.
      for (std::size_t at = 0; at + kRecordDataBytes <= data.size(); ++at) {
        if (!starts[static_cast<std::size_t>(data[at] << 8 | data[at + 1])]) continue;
        const auto voter = voters.find(
            std::string_view(reinterpret_cast<const char*>(data.data() + at), kRecordDataBytes));
        if (voter == voters.end()) continue;
        const std::uint64_t offset = std::uint64_t{kRecordDataBytes} * static_cast<unsigned>(voter->second);
        const std::uint64_t address = block.address + at;
        // Cell 3 of the run found at 0x08001060 votes for 0x08001060 - 96 = 0x08001000. An address
        // below its offset would put the start under zero and casts no vote.
        if (address >= offset) ++votes[static_cast<std::uint32_t>(address - offset)];
      }
    }
    // The start with the most votes, alone with them.
    std::uint32_t best = 0;
    int most = 0;
    bool alone = false;
    // The map has no fixed order, so a tie is remembered instead of settled by which start comes
    // first: counts 5, 7, 7 end with `alone` false, and a later 9 would set it again.
    for (const auto& [start, n] : votes) {
      if (n > most) {
        most = n;
        best = start;
        alone = true;
      } else if (n == most) {
        alone = false;
      }
    }
    result.votes = most;
    // With 100 voting cells, 25 votes pass and 24 fail. With no votes at all `alone` is still
    // false.
    if (!alone || 4 * most < result.voting) continue;
    TStripPlace place;
    // RunEnd reads only this run's entry, so the other's value does not matter. The test after it
    // keeps the addresses summed below from wrapping.
    place.runs.fill(best);
    if (RunEnd(place, run) > kAddressSpace) continue;
    // The whole run is held by records.
    bool held = true;
    int identical = 0;
    for (int i = 0; i < count && held; ++i) {
      TCellBytes bytes{};
      for (int j = 0; j < kRecordDataBytes && held; ++j) {
        const std::optional<std::uint8_t> byte =
            space.ByteAt(best + static_cast<std::uint32_t>(kRecordDataBytes * i + j));
        held = byte.has_value();
        if (held) bytes[static_cast<std::size_t>(j)] = *byte;
      }
      if (held && bytes == cells[static_cast<std::size_t>(first + i)]) ++identical;
    }
    if (!held) continue;
    result.found = true;
    result.address = best;
    result.identical = identical;
  }
  return found;
}

std::optional<std::uint32_t> ReadAddress(std::string_view text) {
  // At least one digit and at most eight after the prefix, so the shifts below never push a digit
  // out of 32 bits.
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (const char c : text.substr(2)) {
    const char upper = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    const int digit = HexDigitValue(upper);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace vk
