// A whole Intel HEX file seen as the memory it fills: its data records placed at their linear
// addresses (extended linear and extended segment address records honoured), any number of
// lines of any record length. Where each data byte's digits stand in the file is kept, so that
// bytes can be rewritten in place and every other byte of the file left as it came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sys_file.h"

namespace vk {

// Calls `line(n, text, at)` for each line of a file's bytes, n from 1: LF ends a line and one CR
// before it belongs to the line end; `at` is where the line starts in `bytes`.
template <class F>
void ForEachHexLine(std::string_view bytes, F&& line) {
  std::size_t at = 0;
  for (int n = 1; at < bytes.size(); ++n) {
    const std::size_t lineFeed = bytes.find('\n', at);
    const std::size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
    std::string_view text = bytes.substr(at, end - at);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line(n, text, at);
    at = end == bytes.size() ? end : end + 1;
  }
}

// A data record of the file.
struct THexData {
  std::uint32_t address = 0;  // linear address of its first data byte
  std::uint32_t line = 0;     // its line, from 1
  std::size_t recordAt = 0;   // where its ':' stands in the file
  std::size_t bytes = 0;      // data bytes, at most 255
};

// A stretch of consecutive addresses that data records fill.
struct THexBlock {
  std::uint32_t address = 0;
  std::vector<std::uint8_t> data;
  std::uint64_t End() const { return address + static_cast<std::uint64_t>(data.size()); }
};

class THexSpace {
 public:
  THexSpace() = default;
  // Reads every line of the file's bytes: LF ends a line and one CR before it belongs to the
  // line end. A line that is no sound record, and anything after the end of file record, fills
  // nothing. Where records overlap, the later one in the file holds the address.
  explicit THexSpace(TBytes bytes);

  // The file's bytes, as read.
  std::string_view FileBytes() const { return file_.View(); }
  // Lines of the file, a last one without LF counted.
  int LineCount() const { return lines_; }
  // The data records, in the file's order.
  const std::vector<THexData>& Records() const { return records_; }
  // The filled addresses, in ascending order, each block as long as it runs unbroken.
  const std::vector<THexBlock>& Blocks() const { return blocks_; }

  // The record holding the byte at `address`, and the byte's index in its data; none where no
  // record holds it.
  struct TPlace {
    std::size_t record = 0;  // index in Records()
    std::size_t index = 0;
  };
  std::optional<TPlace> PlaceOf(std::uint32_t address) const;
  // The byte at `address`; none where no record holds it.
  std::optional<std::uint8_t> ByteAt(std::uint32_t address) const;

 private:
  TBytes file_;
  int lines_ = 0;
  std::vector<THexData> records_;
  std::vector<THexBlock> blocks_;
  // Indices of records_ by ascending address, the file's order among equal ones.
  std::vector<std::uint32_t> byAddress_;
};

// The named file read whole, as a load reads a firmware, up to kMaxReadBytes. Raises
// EInOutError.
THexSpace LoadHexSpace(const std::string& path);

// The file offset of the first digit of data byte `index` of `record`.
constexpr std::size_t DigitsAt(const THexData& record, std::size_t index) {
  return record.recordAt + 9 + 2 * index;
}

}  // namespace vk
