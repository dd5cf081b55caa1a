// Intel HEX record lines: the layout of their fields, and a reader that takes one apart or says
// where its form first goes wrong. Hexadecimal digits are 0-9 and A-F only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "firmware/firm_store.h"

namespace vk {

// Positions in a record line, counted from 0: ":", then two digits a byte.
inline constexpr char kStartCode = ':';
inline constexpr std::size_t kByteCountAt = 1;
inline constexpr std::size_t kByteCountDigits = 2;
inline constexpr std::size_t kAddressAt = kByteCountAt + kByteCountDigits;
inline constexpr std::size_t kAddressDigits = 4;
inline constexpr std::size_t kTypeAt = kAddressAt + kAddressDigits;
inline constexpr std::size_t kTypeDigits = 2;
inline constexpr std::size_t kHeadLength = kTypeAt + kTypeDigits;  // the data start here
inline constexpr std::size_t kChecksumDigits = 2;
// Bytes of a record around its data: byte count, two address bytes, type, checksum.
inline constexpr std::size_t kFrameBytes = (kHeadLength - kByteCountAt + kChecksumDigits) / 2;

// The length of a record line holding `dataBytes` data bytes.
constexpr std::size_t RecordLength(std::size_t dataBytes) {
  return kHeadLength + 2 * dataBytes + kChecksumDigits;
}

// Record types.
inline constexpr int kDataRecord = 0x00;
inline constexpr int kEndOfFileRecord = 0x01;
inline constexpr int kExtendedLinearAddressRecord = 0x04;

// What is wrong with a record's form, the first thing from the left.
enum class TRecordDefect {
  None,
  Empty,           // an empty line
  NoStartCode,     // the first character is not ':'
  LowerCaseDigit,  // a lower-case a to f where a digit belongs
  NotADigit,       // any other character that is not a digit
  OddDigitCount,   // the digits do not make whole bytes
  TooShort,        // fewer bytes than the frame needs
  CountMismatch,   // the byte count does not match the data
};

struct THexRecord {
  TRecordDefect defect = TRecordDefect::None;
  std::size_t defectAt = 0;  // position of the offending character, or the digit count
  // Read for a record of sound form, and for one whose byte count does not match:
  int byteCount = 0;
  std::uint16_t address = 0;
  int type = 0;
  std::string_view data;  // the data digits
  std::size_t dataBytes = 0;
  int checksum = 0;  // as read
};

// Takes a record line apart.
THexRecord ReadHexRecord(std::string_view line);

// The value of the two digits at `at`; the caller has checked them.
int RecordByte(std::string_view line, std::size_t at);

// The linear addresses of the records at lines 1 to `last`, in one pass: for each, the last
// extended linear address record before it (none: the first 64 KiB) and its own address field;
// nothing for a line that is no sound record, or that follows an extended address record of
// another length than two bytes.
std::vector<std::optional<std::uint32_t>> LinearAddresses(const TFirm& firm, int last);

// The digits of the first `bytes` data bytes of a line long enough to hold them and a checksum,
// whatever they are; nothing for a shorter line.
std::optional<std::string_view> DataDigits(std::string_view line, std::size_t bytes);

}  // namespace vk
