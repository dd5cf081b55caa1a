#include "firmware/hex_bits.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/errors.h"
#include "support/error_text.h"

namespace vk {
namespace {

using test::MessageOf;

TByteBits BitsOf(int value) {
  TByteBits bits{};
  for (int i = 0; i < 8; ++i) bits[static_cast<std::size_t>(i)] = (value >> (7 - i)) & 1;
  return bits;
}

int ValueOf(const TByteBits& bits) {
  int value = 0;
  for (bool bit : bits) value = value * 2 + (bit ? 1 : 0);
  return value;
}

TEST(HexBits, EveryByteRoundTripsThroughUpperCaseDigits) {
  for (int value = 0; value < 256; ++value) {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", value);
    EXPECT_EQ(ByteBitsToHex(BitsOf(value)), expected);
    EXPECT_EQ(HexToByteBits(expected), BitsOf(value)) << expected;
  }
}

TEST(HexBits, OnlyTheFirstTwoCharactersAreRead) {
  EXPECT_EQ(HexToByteBits("0102"), BitsOf(0x01));
  EXPECT_EQ(HexToByteBits("A5zz"), BitsOf(0xA5));
}

TEST(HexBits, AdderAndNegationMatchIntegerArithmetic) {
  for (int a = 0; a < 256; ++a) {
    EXPECT_EQ(ValueOf(NegateByteBits(BitsOf(a))), (256 - a) % 256) << a;
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(ValueOf(AddByteBits(BitsOf(a), BitsOf(b))), (a + b) % 256) << a << "+" << b;
    }
  }
}

TEST(HexBits, AdderResultMayReplaceAnArgument) {
  TByteBits a = BitsOf(0x7F);
  a = AddByteBits(a, BitsOf(0x01));
  EXPECT_EQ(ValueOf(a), 0x80);
}

TEST(HexBits, SmallHelpers) {
  EXPECT_EQ(PowerOfTwo(-1), 1);
  EXPECT_EQ(PowerOfTwo(0), 1);
  EXPECT_EQ(PowerOfTwo(3), 8);
  EXPECT_EQ(NibbleToHexChar(0), '0');
  EXPECT_EQ(NibbleToHexChar(9), '9');
  EXPECT_EQ(NibbleToHexChar(15), 'F');
  EXPECT_EQ(NibbleToHexChar(16), '1');  // first character of "16"
  EXPECT_EQ(NibbleToHexChar(-3), '-');  // first character of "-3"
  EXPECT_EQ(HexCharToNibble('A'), 10);
  EXPECT_EQ(HexCharToNibble('7'), 7);
}

TEST(RecordChecksum, KnownRecords) {
  const std::string zeros(64, '0');
  const std::string effs(64, 'F');
  const struct {
    std::string line;
    const char* checksum;
  } cases[] = {
      {":00000001", "FF"},
      {":00000001FF", "00"},  // a whole record with its correct checksum
      {":0400100001020304", "E2"},
      {":20100000" + zeros, "D0"},
      {":20100000" + effs, "F0"},
      {":0000000000", "00"},  // sum a multiple of 256
      {":FF01", "00"},
      {"X00000001", "FF"},  // position 1 is never read
      {"a00000001", "FF"},
      {":0000001", "00"},  // a lone last character is left out
      {":000000011", "FF"},
      {"", "00"},
      {":", "00"},
      {":0", "00"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecordChecksum(c.line), c.checksum) << c.line;
}

TEST(RecordChecksum, NonDigitsNameTheLeftmostOffender) {
  const struct {
    const char* line;
    const char* quoted;
  } cases[] = {
      {":0000000a", "a"},
      {":00 00001", " "},
      {":+0000001", "+"},
      {":-0000001", "-"},
      {":$0000001", "$"},
      {":0x000001", "x"},
      {":0X000001", "X"},
      {":00g0h001", "g"},
      // Bytes that are no printable ASCII, shown as the window shows them.
      {":0000\x01"
       "001",
       "\\x01"},
      {":0000\xe9"
       "001",
       "é"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<EConvertError>([&] { RecordChecksum(c.line); }),
              std::string("'") + c.quoted + "' n'est pas une valeur entière correcte")
        << c.line;
  }
}

TEST(HexToByteBits, RejectsWhatIsNotTwoDigits) {
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"", "'' n'est pas une valeur entière correcte"},
      {"A", "'' n'est pas une valeur entière correcte"},
      {"a0", "'a' n'est pas une valeur entière correcte"},
      {"0f", "'f' n'est pas une valeur entière correcte"},
      {"gh", "'g' n'est pas une valeur entière correcte"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf<EConvertError>([&] { HexToByteBits(c.text); }), c.message) << c.text;
  }
}

}  // namespace
}  // namespace vk
