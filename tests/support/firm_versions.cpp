/*
 * Builds firmware memory images with a strip at a known place, then changes them while keeping
 * track of that place. KnownVersion makes the starting image; the functions that change one take a
 * version by value and return it, so they can be chained and the caller's copy stays as it was.
 * HexOf turns the resulting memory into file text. The bytes that fill grown, vacated or redrawn
 * places come from OtherByte, so the results are the same on every run.
 */
#include "support/firm_versions.h"

#include <algorithm>
#include <stdexcept>

#include "firmware/hex_record.h"
#include "demo_firmware.h"

namespace vk::test {
namespace {

// Bytes no cell of a strip holds: a counter mixed so that no 32 of them repeat.
std::uint8_t OtherByte(std::uint32_t i) {
  // Unsigned arithmetic wraps, so any counter is allowed. The multiplication binds before the
  // shift, which leaves the top 8 bits of the product.
  std::uint32_t x = i * 2654435761u + 0x9E3779B9u;
  x ^= x >> 15;
  return static_cast<std::uint8_t>(x * 0x2C1B3C6Du >> 24);
}

// A block covers its address up to but not including End(). The reference points into `memory` and
// is lost once a block is added or the blocks are sorted.
THexBlock& BlockHolding(std::vector<THexBlock>& memory, std::uint32_t address) {
  for (THexBlock& block : memory) {
    if (address >= block.address && address < block.End()) return block;
  }
  throw std::logic_error("no block holds the address");
}

void Overwrite(std::vector<THexBlock>& memory, std::uint64_t address, std::uint32_t count,
               std::uint32_t seed) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto a = static_cast<std::uint32_t>(address + i);
    // The block is looked up again for each byte, so a range may run on from one block into an
    // adjoining one; a gap throws.
    THexBlock& block = BlockHolding(memory, a);
    block.data[a - block.address] = OtherByte(seed + i);
  }
}

}  // namespace

TFirmVersion KnownVersion(const TBitmap& strip) {
  const TFirm firm = demo::FirmwareFromStrip(strip);
  const THexSpace space{TBytes(FirmToBytes(firm))};
  const std::vector<std::optional<std::uint32_t>> lines =
      LinearAddresses(firm, LastLine(StripBands.back()));
  TFirmVersion version{space.Blocks(), {}};
  for (int run = 0; run < kStripRuns; ++run) {
    version.place.runs[static_cast<std::size_t>(run)] =
        *lines[static_cast<std::size_t>(StripBands[static_cast<std::size_t>(run)].FirstLine - 1)];
  }
  return version;
}

// `recordBytes` must be from 1 to 255: the count field of a record is one byte, and with 0 the
// loop would not advance.
std::string HexOf(const std::vector<THexBlock>& memory, int recordBytes,
                  const std::string& lineEnd) {
  std::string out;
  std::optional<std::uint32_t> upper;
  for (const THexBlock& block : memory) {
    std::size_t at = 0;
    while (at < block.data.size()) {
      const std::uint32_t address = block.address + static_cast<std::uint32_t>(at);
      // An empty `upper` differs from any value, so the first data record always has an address
      // record before it, even for upper bits of 0.
      if (upper != address >> 16) {
        upper = address >> 16;
        out += demo::HexRecord(0, kExtendedLinearAddressRecord,
                               {static_cast<std::uint8_t>(*upper >> 8),
                                static_cast<std::uint8_t>(*upper)}) + lineEnd;
      }
      // A record never crosses a 64 KiB boundary.
      const std::size_t room = 0x10000 - (address & 0xFFFF);
      // From 0x1FFF0 with 32 bytes a record, room is 16, so 16 bytes go out; the next address,
      // 0x20000, then brings a new address record.
      const std::size_t count = std::min({static_cast<std::size_t>(recordBytes),
                                          block.data.size() - at, room});
      out += demo::HexRecord(static_cast<std::uint16_t>(address), kDataRecord,
                             {block.data.begin() + static_cast<std::ptrdiff_t>(at),
                              block.data.begin() + static_cast<std::ptrdiff_t>(at + count)}) +
             lineEnd;
      at += count;
    }
  }
  return out + demo::HexRecord(0, kEndOfFileRecord, {}) + lineEnd;
}

// `at` must lie in a block and not inside a run, since only the start of a run is tracked.
TFirmVersion Grown(TFirmVersion version, std::uint32_t at, std::uint32_t count) {
  THexBlock& block = BlockHolding(version.memory, at);
  std::vector<std::uint8_t> code(count);
  for (std::uint32_t i = 0; i < count; ++i) code[i] = OtherByte(at + i);
  block.data.insert(block.data.begin() + (at - block.address), code.begin(), code.end());
  for (THexBlock& later : version.memory) {
    // Later blocks move by the same amount, so gaps keep their size and the grown block overlaps
    // nothing.
    if (later.address > block.address) later.address += count;
  }
  for (std::uint32_t& run : version.place.runs) {
    // A run that starts exactly at `at` moves too, because the new bytes go in front of it.
    if (run >= at) run += count;
  }
  return version;
}

TFirmVersion SecondRunMoved(TFirmVersion version, std::uint32_t to) {
  const std::uint32_t from = version.place.runs[1];
  const auto size = static_cast<std::uint32_t>(kRecordDataBytes * kRunCells[1]);
  THexBlock& block = BlockHolding(version.memory, from);
  const auto first = block.data.begin() + (from - block.address);
  // Copied before Overwrite destroys the old bytes. The run must lie within one block, and the
  // range at `to` must be free.
  THexBlock moved{to, {first, first + size}};
  Overwrite(version.memory, from, size, 77);
  version.memory.push_back(std::move(moved));
  // Puts the new block in address order. `block` and `first` are no longer valid from the
  // push_back on.
  std::sort(version.memory.begin(), version.memory.end(),
            [](const THexBlock& a, const THexBlock& b) { return a.address < b.address; });
  version.place.runs[1] = to;
  return version;
}

TFirmVersion CellsRedrawn(TFirmVersion version, const std::vector<int>& cells) {
  for (const int cell : cells) {
    Overwrite(version.memory, AddressOfCell(version.place, cell), kRecordDataBytes,
              static_cast<std::uint32_t>(1000 + 32 * cell));
  }
  return version;
}

// `place` still holds the old addresses, though the strip is no longer there. Seeds 20000 apart
// keep the runs' counters from overlapping, as the whole strip takes 13536 bytes.
TFirmVersion StripRemoved(TFirmVersion version) {
  for (int run = 0; run < kStripRuns; ++run) {
    Overwrite(version.memory, version.place.runs[static_cast<std::size_t>(run)],
              static_cast<std::uint32_t>(kRecordDataBytes * kRunCells[static_cast<std::size_t>(run)]),
              5000 + 20000 * static_cast<std::uint32_t>(run));
  }
  return version;
}

}  // namespace vk::test
