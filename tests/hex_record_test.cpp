#include "firmware/hex_record.h"

#include <gtest/gtest.h>

#include <string>

#include "demo_firmware.h"

namespace vk {
namespace {

TEST(HexRecord, ASoundRecordGivesItsFields) {
  const THexRecord r = ReadHexRecord(":0412340001020304AE");
  EXPECT_EQ(r.defect, TRecordDefect::None);
  EXPECT_EQ(r.byteCount, 4);
  EXPECT_EQ(r.address, 0x1234);
  EXPECT_EQ(r.type, 0);
  EXPECT_EQ(r.data, "01020304");
  EXPECT_EQ(r.dataBytes, 4u);
  EXPECT_EQ(r.checksum, 0xAE);  // as read; whether it is right is RecordChecksum's
  const THexRecord end = ReadHexRecord(":00000001FF");
  EXPECT_EQ(end.defect, TRecordDefect::None);
  EXPECT_EQ(end.type, kEndOfFileRecord);
  EXPECT_EQ(end.data, "");
}

TEST(HexRecord, TheFirstDefectFromTheLeft) {
  const struct {
    std::string line;
    TRecordDefect defect;
    std::size_t at;  // the offending position, or the digit or byte count
  } cases[] = {
      {"", TRecordDefect::Empty, 0},
      {"00000001FF", TRecordDefect::NoStartCode, 0},
      {";00000001FF", TRecordDefect::NoStartCode, 0},
      {":0000000aFF", TRecordDefect::LowerCaseDigit, 8},
      {":000G0001FF", TRecordDefect::NotADigit, 4},
      {":00 0000aFF", TRecordDefect::NotADigit, 3},  // the leftmost of two
      {std::string(":0000\0"
                   "001FF",
                   11),
       TRecordDefect::NotADigit, 5},
      {":00000001F", TRecordDefect::OddDigitCount, 9},
      {":00000001", TRecordDefect::TooShort, 4},
      {":", TRecordDefect::TooShort, 0},
      {":0200000001", TRecordDefect::CountMismatch, 0},
      {":01000000FF", TRecordDefect::CountMismatch, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const THexRecord r = ReadHexRecord(c.line);
    EXPECT_EQ(r.defect, c.defect);
    EXPECT_EQ(r.defectAt, c.at);
  }
  // A record whose count does not match still tells what it holds.
  const THexRecord mismatch = ReadHexRecord(":2012340001020304AE");
  EXPECT_EQ(mismatch.byteCount, 32);
  EXPECT_EQ(mismatch.dataBytes, 4u);
}

TEST(HexRecord, DataDigitsOfALongEnoughLine) {
  const std::string head = ":20000000";
  const std::string data(64, '5');
  EXPECT_EQ(DataDigits(head + data + "00", 32), data);
  EXPECT_EQ(DataDigits(head + data + "00" + "tail", 32), data);
  EXPECT_EQ(DataDigits(head + data + "0", 32), std::nullopt);  // no room for a checksum
  EXPECT_EQ(DataDigits("", 32), std::nullopt);
  EXPECT_EQ(RecordLength(32), 75u);
}

// The address of a record: the extended linear address record before it, then its own address
// field, both read here from the demo firmware's text.
TEST(HexRecord, LinearAddressesOfRecords) {
  TFirm firm = demo::FirmwareFromStrip(demo::DemoStrip());
  const auto field = [&firm](int line, std::size_t at) {
    return static_cast<std::uint32_t>(
        std::stoul(std::string(firm.Line(line).substr(at, 4)), nullptr, 16));
  };
  ASSERT_EQ(firm.Line(1).substr(0, 9), ":02000004");
  ASSERT_EQ(firm.Line(1530).substr(0, 9), ":02000004");
  const auto addresses = LinearAddresses(firm, 1804);
  ASSERT_EQ(addresses.size(), 1804u);
  for (int line : {2, 1380, 1457, 1528, 1531, 1804}) {
    const std::uint32_t upper = field(line < 1530 ? 1 : 1530, 9);
    EXPECT_EQ(addresses[line - 1], upper << 16 | field(line, 3)) << line;
  }
  const struct {
    int line;
    std::string text;
  } spoilt[] = {
      {1457, ":20F6x000"},         // the record itself is not sound
      {1, ":0400000408000000F0"},  // an extended address of four bytes
  };
  for (const auto& c : spoilt) {
    TFirm copy = firm;
    copy.SetLine(c.line, c.text);
    EXPECT_EQ(LinearAddresses(copy, 1457).back(), std::nullopt) << c.text;
  }
  // A malformed line between does not hide the extended address before it.
  TFirm gap = firm;
  gap.SetLine(1456, "; commentaire");
  EXPECT_EQ(LinearAddresses(gap, 1457).back(), addresses[1456]);
  firm.SetLine(1, ":00000001FF");  // no extended address before: the first 64 KiB
  EXPECT_EQ(LinearAddresses(firm, 2).back(), field(2, 3));
  EXPECT_TRUE(LinearAddresses(firm, 0).empty());
}

}  // namespace
}  // namespace vk
