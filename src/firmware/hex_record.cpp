/*
 * Takes Intel HEX record lines apart and works out their linear addresses. ReadHexRecord checks
 * the form from left to right and fills the fields only once the digits make whole bytes and
 * enough of them for a frame, so RecordByte can read without checks of its own. LinearAddresses
 * runs it over a firmware's lines in order, carrying the upper address half from an extended
 * address record to the lines after it.
 */
#include "firmware/hex_record.h"

#include <algorithm>

#include "firmware/hex_bits.h"

namespace vk {
namespace {

bool IsLowerHexLetter(char c) { return c >= 'a' && c <= 'f'; }

}  // namespace

int RecordByte(std::string_view line, std::size_t at) {
  return 16 * HexDigitValue(line[at]) + HexDigitValue(line[at + 1]);
}

THexRecord ReadHexRecord(std::string_view line) {
  THexRecord record;
  const auto defect = [&record](TRecordDefect what, std::size_t at) {
    record.defect = what;
    record.defectAt = at;
    return record;
  };
  if (line.empty()) return defect(TRecordDefect::Empty, 0);
  if (line.front() != kStartCode) return defect(TRecordDefect::NoStartCode, 0);
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (HexDigitValue(line[i]) < 0) {
      return defect(
          IsLowerHexLetter(line[i]) ? TRecordDefect::LowerCaseDigit : TRecordDefect::NotADigit, i);
    }
  }
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) return defect(TRecordDefect::OddDigitCount, digits);
  if (digits / 2 < kFrameBytes) return defect(TRecordDefect::TooShort, digits / 2);

  record.byteCount = RecordByte(line, kByteCountAt);
  record.address = static_cast<std::uint16_t>(256 * RecordByte(line, kAddressAt) +
                                              RecordByte(line, kAddressAt + 2));
  record.type = RecordByte(line, kTypeAt);
  // Cannot wrap below zero, as shorter lines were turned away above. For :0400000001020304F2 the
  // 18 digits make 9 bytes, and taking off 5 of frame leaves 4.
  record.dataBytes = digits / 2 - kFrameBytes;
  // A view into the caller's line, which must outlive the record.
  record.data = line.substr(kHeadLength, 2 * record.dataBytes);
  record.checksum = RecordByte(line, line.size() - kChecksumDigits);
  if (static_cast<std::size_t>(record.byteCount) != record.dataBytes) {
    return defect(TRecordDefect::CountMismatch, 0);
  }
  return record;
}

std::vector<std::optional<std::uint32_t>> LinearAddresses(const TFirm& firm, int last) {
  std::vector<std::optional<std::uint32_t>> addresses;
  addresses.reserve(static_cast<std::size_t>(std::max(last, 0)));
  std::optional<std::uint32_t> upper = 0;  // of the last extended address; none when unreadable
  for (int n = 1; n <= std::min(last, TFirm::kLineCount); ++n) {
    const THexRecord record = ReadHexRecord(firm.Line(n));
    const bool sound = record.defect == TRecordDefect::None;
    // With upper 0x0801 and address field 0x1234 this gives 0x08011234.
    addresses.push_back(sound && upper ? std::optional<std::uint32_t>(*upper << 16 | record.address)
                                       : std::nullopt);
    // Updated after the push, so an extended address record itself still gets the half in force
    // before it.
    if (sound && record.type == kExtendedLinearAddressRecord) {
      upper = record.dataBytes == 2 ? std::optional<std::uint32_t>(RecordByte(record.data, 0) << 8 |
                                                                   RecordByte(record.data, 2))
                                    : std::nullopt;
    }
  }
  return addresses;
}

std::optional<std::string_view> DataDigits(std::string_view line, std::size_t bytes) {
  if (line.size() < RecordLength(bytes)) return std::nullopt;
  return line.substr(kHeadLength, 2 * bytes);
}

}  // namespace vk
