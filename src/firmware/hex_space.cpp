#include "firmware/hex_space.h"

#include <algorithm>
#include <numeric>

#include "firmware/firm_store.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"

namespace vk {
namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
constexpr int kExtendedSegmentAddressRecord = 0x02;

}  // namespace

THexSpace::THexSpace(TBytes bytes) : file_(std::move(bytes)) {
  const std::string_view text = file_.View();
  std::uint32_t base = 0;  // of the last extended address record
  bool ended = false;      // past the end of file record
  // A record line has at least 11 characters and its line end; most have far more.
  records_.reserve(text.size() / 40);
  ForEachHexLine(text, [&](int n, std::string_view line, std::size_t at) {
    lines_ = n;
    const THexRecord record = ReadHexRecord(line);
    if (ended || record.defect != TRecordDefect::None) return;
    if (record.type == kDataRecord && record.dataBytes > 0 &&
        base + std::uint64_t{record.address} + record.dataBytes <= kAddressSpace) {
      records_.push_back({base + record.address, static_cast<std::uint32_t>(n), at,
                          record.dataBytes});
    } else if (record.type == kEndOfFileRecord) {
      ended = true;
    } else if (record.dataBytes == 2 && (record.type == kExtendedLinearAddressRecord ||
                                         record.type == kExtendedSegmentAddressRecord)) {
      const auto value =
          static_cast<std::uint32_t>(RecordByte(record.data, 0) << 8 | RecordByte(record.data, 2));
      base = record.type == kExtendedLinearAddressRecord ? value << 16 : value << 4;
    }
  });

  byAddress_.resize(records_.size());
  std::iota(byAddress_.begin(), byAddress_.end(), 0u);
  const auto before = [this](std::uint32_t a, std::uint32_t b) {
    return records_[a].address < records_[b].address;
  };
  // Most files hold their records in ascending order already.
  if (!std::is_sorted(byAddress_.begin(), byAddress_.end(), before)) {
    std::stable_sort(byAddress_.begin(), byAddress_.end(), before);
  }
  // The blocks: the records' ranges joined where they touch or overlap, each made once at its
  // whole size.
  std::vector<std::pair<std::uint32_t, std::uint64_t>> ranges;  // start and end of each block
  for (const std::uint32_t r : byAddress_) {
    const THexData& d = records_[r];
    const std::uint64_t end = std::uint64_t{d.address} + d.bytes;
    if (ranges.empty() || d.address > ranges.back().second) {
      ranges.emplace_back(d.address, end);
    } else {
      ranges.back().second = std::max(ranges.back().second, end);
    }
  }
  blocks_.reserve(ranges.size());
  for (const auto& [start, end] : ranges) {
    blocks_.push_back({start, std::vector<std::uint8_t>(static_cast<std::size_t>(end - start))});
  }
  // Filled in the file's order, so that a later record overwrites an earlier one.
  for (const THexData& d : records_) {
    const auto block = std::upper_bound(
        blocks_.begin(), blocks_.end(), d.address,
        [](std::uint32_t address, const THexBlock& b) { return address < b.address; });
    std::uint8_t* out = std::prev(block)->data.data() + (d.address - std::prev(block)->address);
    const char* digits = text.data() + DigitsAt(d, 0);
    for (std::size_t i = 0; i < d.bytes; ++i) {
      out[i] = static_cast<std::uint8_t>(16 * HexDigitValue(digits[2 * i]) +
                                         HexDigitValue(digits[2 * i + 1]));
    }
  }
}

std::optional<THexSpace::TPlace> THexSpace::PlaceOf(std::uint32_t address) const {
  // The records that may hold it start at most 255 bytes before it; of those that hold it, the
  // last one in the file.
  auto it = std::upper_bound(byAddress_.begin(), byAddress_.end(), address,
                             [this](std::uint32_t a, std::uint32_t r) { return a < records_[r].address; });
  std::optional<TPlace> found;
  while (it != byAddress_.begin()) {
    --it;
    const THexData& d = records_[*it];
    if (address - d.address > 255) break;
    if (address - d.address < d.bytes && (!found || *it > found->record)) {
      found = TPlace{*it, address - d.address};
    }
  }
  return found;
}

std::optional<std::uint8_t> THexSpace::ByteAt(std::uint32_t address) const {
  const auto block = std::upper_bound(
      blocks_.begin(), blocks_.end(), address,
      [](std::uint32_t a, const THexBlock& b) { return a < b.address; });
  if (block == blocks_.begin()) return std::nullopt;
  const THexBlock& b = *std::prev(block);
  if (address >= b.End()) return std::nullopt;
  return b.data[address - b.address];
}

THexSpace LoadHexSpace(const std::string& path) { return THexSpace(ReadFirmFile(path, SIZE_MAX)); }

}  // namespace vk
