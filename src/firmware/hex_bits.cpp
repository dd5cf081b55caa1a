#include "firmware/hex_bits.h"

#include <algorithm>

#include "base/errors.h"

namespace vk {

namespace {

// The weights of a digit's four bits, most significant first: 8, 4, 2, 1.
constexpr std::array<int, 4> kDigitWeights{PowerOfTwo(3), PowerOfTwo(2), PowerOfTwo(1),
                                           PowerOfTwo(0)};

// The four bits of each digit value, most significant first, worked out once: bit j is set when
// v div 2^(3-j) is 1, v then going on as v mod 2^(3-j).
constexpr std::array<std::array<bool, 4>, 16> kNibbleBits = [] {
  std::array<std::array<bool, 4>, 16> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    int v = static_cast<int>(value);
    for (std::size_t j = 0; j < kDigitWeights.size(); ++j) {
      const int p = kDigitWeights[j];
      table[value][j] = v / p == 1;
      v %= p;
    }
  }
  return table;
}();

}  // namespace

char NibbleToHexChar(int n) {
  if (n >= 10 && n <= 15) return static_cast<char>('A' + (n - 10));
  if (n >= 0 && n <= 9) return static_cast<char>('0' + n);  // the decimal text, without building it
  return std::to_string(n)[0];
}

void ThrowNotANibble(char c) { throw EConvertError::NotAnInteger(std::string(1, c)); }

TByteBits HexToByteBits(std::string_view s) {
  if (s.size() < 2) throw EConvertError::NotAnInteger("");
  // Both digits are converted, the first one first, before the octet is delivered.
  const int high = HexCharToNibble(s[0]);
  const int low = HexCharToNibble(s[1]);
  TByteBits bits{};
  std::copy(kNibbleBits[static_cast<std::size_t>(high)].begin(),
            kNibbleBits[static_cast<std::size_t>(high)].end(), bits.begin());
  std::copy(kNibbleBits[static_cast<std::size_t>(low)].begin(),
            kNibbleBits[static_cast<std::size_t>(low)].end(), bits.begin() + 4);
  return bits;
}

std::string ByteBitsToHex(const TByteBits& b) {
  std::string text;
  for (int last : {3, 7}) {
    int sum = 0;
    for (int j = 0; j < 4; ++j) {
      if (b[static_cast<std::size_t>(last - j)])
        sum += kDigitWeights[static_cast<std::size_t>(3 - j)];
    }
    text += NibbleToHexChar(sum);
  }
  return text;
}

TByteBits AddByteBits(TByteBits a, TByteBits b) {
  TByteBits sum{};
  bool carry = false;
  for (int i = 7; i >= 0; --i) {
    auto k = static_cast<std::size_t>(i);
    sum[k] = a[k] ^ b[k] ^ carry;
    carry = (a[k] && b[k]) || (carry && (a[k] || b[k]));
  }
  return sum;
}

TByteBits NegateByteBits(TByteBits a) {
  for (bool& bit : a) bit = !bit;
  return AddByteBits(a, HexToByteBits("01"));
}

int RecordChecksumValue(std::string_view line) {
  unsigned sum = 0;
  for (std::size_t p = 1; p + 1 < line.size(); p += 2) {
    sum += static_cast<unsigned>(16 * HexCharToNibble(line[p]) + HexCharToNibble(line[p + 1]));
  }
  return static_cast<int>((0x100 - (sum & 0xFF)) & 0xFF);
}

std::string RecordChecksum(std::string_view line) {
  TByteBits sum{};
  // Position 1 (index 0) is the start code; pairs start at index 1 and need both characters.
  for (std::size_t p = 1; p + 1 < line.size(); p += 2) {
    sum = AddByteBits(sum, HexToByteBits(line.substr(p, 2)));
  }
  return ByteBitsToHex(NegateByteBits(sum));
}

}  // namespace vk
