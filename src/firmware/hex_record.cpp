#include "firmware/hex_record.h"

namespace vk {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
bool IsLowerHexLetter(char c) { return c >= 'a' && c <= 'f'; }
int DigitValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

}  // namespace

int RecordByte(std::string_view line, std::size_t at) {
  return 16 * DigitValue(line[at]) + DigitValue(line[at + 1]);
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
    if (!IsHexDigit(line[i])) {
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
  record.dataBytes = digits / 2 - kFrameBytes;
  record.data = line.substr(kHeadLength, 2 * record.dataBytes);
  record.checksum = RecordByte(line, line.size() - kChecksumDigits);
  if (static_cast<std::size_t>(record.byteCount) != record.dataBytes) {
    return defect(TRecordDefect::CountMismatch, 0);
  }
  return record;
}

std::optional<std::string_view> DataDigits(std::string_view line, std::size_t bytes) {
  if (line.size() < RecordLength(bytes)) return std::nullopt;
  return line.substr(kHeadLength, 2 * bytes);
}

}  // namespace vk
