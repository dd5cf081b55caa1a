// Hexadecimal digits, bytes held as eight booleans, and the Intel HEX record checksum.
// Bytes on record text are never machine integers here: sums are done by a ripple-carry adder.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vk {

// One byte as eight booleans; index 0 is the most significant bit (weight 128).
using TByteBits = std::array<bool, 8>;

// 2 to the power n; 1 for n of 0 or less.
constexpr int PowerOfTwo(int n) {
  int result = 1;
  for (int i = 0; i < n; ++i) result *= 2;
  return result;
}

// 10..15 give "A".."F"; any other value gives the first character of its decimal text.
char NibbleToHexChar(int n);

[[noreturn]] void ThrowNotANibble(char c);

namespace detail {
// The value of each byte as a hexadecimal digit; -1 for a byte that is none.
inline constexpr std::array<signed char, 256> kDigitValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int v = 0; v < 10; ++v)
    values[static_cast<std::size_t>('0' + v)] = static_cast<signed char>(v);
  for (int v = 10; v < 16; ++v) {
    values[static_cast<std::size_t>('A' + v - 10)] = static_cast<signed char>(v);
  }
  return values;
}();
}  // namespace detail

// The hexadecimal digits are "0".."9" and "A".."F" only: the value of `c`, or -1.
constexpr int HexDigitValue(char c) { return detail::kDigitValues[static_cast<unsigned char>(c)]; }

// "0".."9" and "A".."F" to their value; anything else raises EConvertError.
inline int HexCharToNibble(char c) {
  const int value = HexDigitValue(c);
  if (value < 0) ThrowNotANibble(c);
  return value;
}

// The first two characters of `s` as one byte, first digit most significant.
// Raises EConvertError for a non-digit, or when `s` has fewer than two characters.
TByteBits HexToByteBits(std::string_view s);

// The byte as two upper-case hexadecimal digits, most significant first.
std::string ByteBitsToHex(const TByteBits& b);

// (a + b) modulo 256, bit by bit from the least significant end.
TByteBits AddByteBits(TByteBits a, TByteBits b);

// The two's complement, (256 - a) modulo 256.
TByteBits NegateByteBits(TByteBits a);

// Checksum of a record line without its checksum: the two's complement of the sum of the bytes
// from position 2 on, as two digits. Position 1 is never read; a lone last character is left out.
std::string RecordChecksum(std::string_view line);

// The same checksum as a value, summed in machine integers for the checker: equal to
// RecordChecksum's digits on any line, raising the same EConvertError.
int RecordChecksumValue(std::string_view line);

}  // namespace vk
