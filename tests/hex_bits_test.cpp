#include "firmware/hex_bits.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/errors.h"
#include "base/error_texts.h"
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

// The checksum's own use: a running sum stored back into one of the adder's arguments.
TEST(HexBits, RunningSumMatchesIntegerSum) {
  TByteBits sum{};
  int expected = 0;
  for (int i = 0; i < 1000; ++i) {
    const int byte = (i * 37 + i / 7) % 256;
    sum = AddByteBits(sum, BitsOf(byte));
    expected = (expected + byte) % 256;
    ASSERT_EQ(ValueOf(sum), expected) << i;
  }
}

// Every character: the digits 0-9 and A-F have their value, anything else raises the conversion
// error naming it.
TEST(HexBits, OnlyDigitsAndUpperCaseLettersAreNibbles) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (value >= 0) {
      EXPECT_EQ(HexCharToNibble(c), value) << code;
    } else {
      EXPECT_EQ(MessageOf<EConvertError>([c] { HexCharToNibble(c); }),
                "'" + VisibleText(std::string(1, c)) + "' n'est pas une valeur entière correcte")
          << code;
    }
  }
}

// Values outside 0..15 give the first character of their decimal text; powers of less than 0
// are 1.
TEST(HexBits, OutOfRangeValues) {
  EXPECT_EQ(NibbleToHexChar(16), '1');
  EXPECT_EQ(NibbleToHexChar(-3), '-');
  EXPECT_EQ(PowerOfTwo(-1), 1);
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
  for (const auto& c : cases) {
    EXPECT_EQ(RecordChecksum(c.line), c.checksum) << c.line;
    // The checker's integer sum agrees (the fuzzer holds it on any bytes).
    EXPECT_EQ(RecordChecksumValue(c.line), std::stoi(c.checksum, nullptr, 16)) << c.line;
  }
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
    const std::string message =
        std::string("'") + c.quoted + "' n'est pas une valeur entière correcte";
    EXPECT_EQ(MessageOf<EConvertError>([&] { RecordChecksum(c.line); }), message) << c.line;
    EXPECT_EQ(MessageOf<EConvertError>([&] { RecordChecksumValue(c.line); }), message) << c.line;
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
