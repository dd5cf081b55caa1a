// The record routines on any line, against a model in plain integers: the digit pairs, the adder,
// the negation, the checksum (and the checker's integer checksum, which must agree with it) and
// the record reader.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/error_texts.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int ValueOf(const vk::TByteBits& bits) {
  int value = 0;
  for (bool bit : bits) value = value * 2 + (bit ? 1 : 0);
  return value;
}

vk::TByteBits BitsOf(int value) {
  vk::TByteBits bits{};
  for (std::size_t i = 0; i < 8; ++i) bits[i] = (value >> (7 - i)) & 1;
  return bits;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// The message of the conversion error `call` raises, or nothing.
template <class F>
std::optional<std::string> ErrorOf(F call) {
  try {
    call();
  } catch (const vk::EConvertError& e) {
    return e.Message();
  }
  return std::nullopt;
}

std::string NotAnInteger(char c) { return vk::NotAnIntegerText(std::string_view(&c, 1)); }

// The checksum by the model: pairs from position 2, the first non-digit from the left raising.
std::optional<std::string> ModelChecksum(std::string_view line, std::string& error) {
  int sum = 0;
  for (std::size_t p = 1; p + 1 < line.size(); p += 2) {
    for (std::size_t k = p; k < p + 2; ++k) {
      if (DigitValue(line[k]) < 0) {
        error = NotAnInteger(line[k]);
        return std::nullopt;
      }
    }
    sum += 16 * DigitValue(line[p]) + DigitValue(line[p + 1]);
  }
  static const char kDigits[] = "0123456789ABCDEF";
  const int checksum = (256 - sum % 256) % 256;
  return std::string{kDigits[checksum / 16], kDigits[checksum % 16]};
}

void CheckRecordReader(std::string_view line) {
  const vk::THexRecord r = vk::ReadHexRecord(line);
  using vk::TRecordDefect;
  if (line.empty()) return Check(r.defect == TRecordDefect::Empty);
  if (line[0] != ':') return Check(r.defect == TRecordDefect::NoStartCode);
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (DigitValue(line[i]) < 0) {
      const bool lower = line[i] >= 'a' && line[i] <= 'f';
      return Check(r.defect == (lower ? TRecordDefect::LowerCaseDigit : TRecordDefect::NotADigit) &&
                   r.defectAt == i);
    }
  }
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) return Check(r.defect == TRecordDefect::OddDigitCount);
  if (digits / 2 < 5) return Check(r.defect == TRecordDefect::TooShort && r.defectAt == digits / 2);
  const auto byte = [&line](std::size_t at) {
    return 16 * DigitValue(line[at]) + DigitValue(line[at + 1]);
  };
  Check(r.byteCount == byte(1));
  Check(r.address == 256 * byte(3) + byte(5));
  Check(r.type == byte(7));
  Check(r.dataBytes == digits / 2 - 5);
  Check(r.data == line.substr(9, 2 * r.dataBytes));
  Check(r.checksum == byte(line.size() - 2));
  Check(r.defect == (static_cast<std::size_t>(byte(1)) == digits / 2 - 5
                         ? TRecordDefect::None
                         : TRecordDefect::CountMismatch));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);

  // Two characters to a byte.
  if (size >= 2) {
    std::string wanted;
    const int high = DigitValue(line[0]);
    const int low = DigitValue(line[1]);
    if (high < 0) wanted = NotAnInteger(line[0]);
    if (high >= 0 && low < 0) wanted = NotAnInteger(line[1]);
    vk::TByteBits bits{};
    const auto error = ErrorOf([&] { bits = vk::HexToByteBits(line); });
    Check(error.value_or("") == wanted);
    if (!error) Check(ValueOf(bits) == 16 * high + low);
  }
  // The adder and the negation on the first two bytes, and a byte's two digits.
  if (size >= 2) {
    const int a = data[0], b = data[1];
    Check(ValueOf(vk::AddByteBits(BitsOf(a), BitsOf(b))) == (a + b) % 256);
    Check(ValueOf(vk::NegateByteBits(BitsOf(a))) == (256 - a) % 256);
    static const char kDigits[] = "0123456789ABCDEF";
    Check(vk::ByteBitsToHex(BitsOf(a)) == std::string{kDigits[a / 16], kDigits[a % 16]});
  }
  // The checksum of the whole line.
  std::string modelError;
  const std::optional<std::string> model = ModelChecksum(line, modelError);
  std::string checksum;
  const auto error = ErrorOf([&] { checksum = vk::RecordChecksum(line); });
  Check(error.has_value() == !model.has_value());
  Check(error ? *error == modelError : checksum == *model);
  // The checker's integer checksum: the same value, or the same error.
  int value = -1;
  const auto valueError = ErrorOf([&] { value = vk::RecordChecksumValue(line); });
  Check(valueError == error);
  if (!error) Check(value == 16 * DigitValue(checksum[0]) + DigitValue(checksum[1]));

  CheckRecordReader(line);
  return 0;
}
