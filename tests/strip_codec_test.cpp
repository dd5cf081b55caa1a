/*
 * Checks the conversion between the strip's pixels and the hex lines that hold them, in both
 * directions. Each band line holds 16 columns, two bytes to a column: the upper eight rows, then
 * the lower eight, with bit 0 uppermost. The helpers build a firmware from a strip or from one
 * repeated byte; the tests then alter chosen lines or pixels, decode or encode, and compare. Both
 * conversions work in place on what they are given, so the failure tests can see how far they got
 * before the exception. The last test covers the arithmetic between cells, columns and lines.
 */
#include "strip/strip_codec.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "demo_firmware.h"
#include "firmware/hex_bits.h"
#include "support/error_text.h"
#include "support/firm_edit.h"
#include "support/test_paths.h"

namespace vk {
namespace {

using test::EditLine;
using test::MessageOf;

constexpr int kWidth = 6768;
constexpr int kHeight = 16;
constexpr int kBandLines[][2] = {{1380, 1528}, {1531, 1804}};

bool IsBandLine(int n) {
  for (const auto& band : kBandLines) {
    if (n >= band[0] && n <= band[1]) return true;
  }
  return false;
}

TBitmap White() { return TBitmap(kWidth, kHeight); }

TBitmap Decoded(const TFirm& firm) {
  TBitmap strip = White();
  DecodeStrip(firm, strip);
  return strip;
}

// Every band record's data bytes set to `byte`.
TFirm Filled(const char* byte) {
  TFirm firm = demo::FirmwareFromStrip(White());
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    if (!IsBandLine(n)) continue;
    // The first 9 characters are the record's head: colon, length, address and type. They are kept
    // so that encoding can still compute a checksum from them.
    std::string line(firm.Line(n).substr(0, 9));
    for (int j = 0; j < 32; ++j) line += byte;
    // The checksum is a placeholder; decoding does not check it.
    firm.SetLine(n, line + "00");
  }
  return firm;
}

TEST(StripCodec, SingleBitsLandWhereTheLayoutSaysBothWays) {
  // Column x, row y: line, data byte and bit, worked out by hand.
  const struct {
    // For pixel (17, 9): 17 / 16 gives the second line, 1381; column 1 within it and the lower
    // half give byte 2 * 1 + 1 = 3; row 9 is bit 9 - 8 = 1.
    int x, y, line, byte, bit;
  } cases[] = {
      {0, 0, 1380, 0, 0},     {0, 7, 1380, 0, 7},      {0, 8, 1380, 1, 0},    {0, 15, 1380, 1, 7},
      {2383, 0, 1528, 30, 0}, {2383, 15, 1528, 31, 7}, {2384, 0, 1531, 0, 0}, {2384, 8, 1531, 1, 0},
      {6767, 7, 1804, 30, 7}, {6767, 15, 1804, 31, 7}, {17, 9, 1381, 3, 1},   {2400, 3, 1532, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    TBitmap strip = White();
    strip.SetPixel(c.x, c.y, kBlack);

    TFirm firm = Filled("00");
    EncodeStrip(firm, strip);
    // The ends of both bands are checked along with the case's own line, so a bit that lands in
    // the wrong band shows up.
    for (int n : {1380, 1528, 1531, 1804, c.line}) {
      std::string expected(64, '0');
      if (n == c.line) {
        char digits[3];
        // Two upper-case digits and the closing null: bit 3 gives "08".
        std::snprintf(digits, sizeof digits, "%02X", 1 << c.bit);
        expected.replace(static_cast<std::size_t>(2 * c.byte), 2, digits);
      }
      EXPECT_EQ(firm.Line(n).substr(9, 64), expected) << "line " << n;
    }
    EXPECT_EQ(Decoded(firm), strip);
    EXPECT_EQ(Decoded(demo::FirmwareFromStrip(strip)), strip);
  }
}

TEST(StripCodec, BytesZeroOneAndEightyPaintTopAndBottomOfTheFirstColumn) {
  TFirm firm = Filled("00");
  // Position 9 is the first data digit. Byte 01 sets bit 0, row 0; byte 80 sets bit 7 of the lower
  // half, row 15.
  EditLine(firm, 1400, [](std::string& l) { l.replace(9, 4, "0180"); });
  const TBitmap strip = Decoded(firm);
  const int column = 16 * (1400 - 1380);
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(strip.Pixel(column, y), (y == 0 || y == 15) ? kBlack : kWhite) << y;
  }
  TBitmap expected = White();
  expected.SetPixel(column, 0, kBlack);
  expected.SetPixel(column, 15, kBlack);
  EXPECT_EQ(strip, expected);
}

TEST(StripCodec, AllZeroIsWhiteAndAllOnesIsBlack) {
  TBitmap black(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) black.SetPixel(x, y, kBlack);
  }
  EXPECT_EQ(Decoded(Filled("00")), White());
  EXPECT_EQ(Decoded(Filled("FF")), black);
}

TEST(StripCodec, DemoFirmwareHoldsTheDemoStrip) {
  EXPECT_EQ(Decoded(LoadFirm(std::string(test::kSourceDir) + "/examples/demo.hex")),
            demo::DemoStrip());
}

TEST(StripCodec, DecodeThenEncodeRebuildsOnlyChecksumsAndTails) {
  const TFirm original = demo::FirmwareFromStrip(demo::DemoStrip());
  TFirm firm = original;
  EditLine(firm, 1380, [](std::string& l) { l.replace(73, 2, "00"); });       // wrong checksum
  EditLine(firm, 1400, [](std::string& l) { l.replace(73, 2, "ab"); });       // lower-case checksum
  EditLine(firm, 1531, [](std::string& l) { l += "trailing junk"; });         // past position 75
  EditLine(firm, 1600, [](std::string& l) { l.replace(1, 8, "FFFFFF7E"); });  // any head is kept
  firm.SetLine(1529, "not a record");  // between the bands: untouched
  // Taken after the damage: what encoding must keep is compared with this copy, what it must
  // repair with the original.
  const TFirm read = firm;

  EncodeStrip(firm, Decoded(firm));
  for (int n = 1; n <= TFirm::kLineCount; ++n) {
    if (!IsBandLine(n)) {
      ASSERT_EQ(firm.Line(n), read.Line(n)) << n;
      continue;
    }
    ASSERT_EQ(firm.Line(n).size(), 75u) << n;
    ASSERT_EQ(firm.Line(n).substr(0, 73), read.Line(n).substr(0, 73)) << n;
    ASSERT_EQ(RecordChecksum(firm.Line(n)), "00") << n;
  }
  EXPECT_EQ(firm.Line(1380), original.Line(1380));
  EXPECT_EQ(firm.Line(1400), original.Line(1400));
  EXPECT_EQ(firm.Line(1531), original.Line(1531));

  // Encoding what was just encoded must change nothing more.
  const TFirm once = firm;
  EncodeStrip(firm, Decoded(firm));
  EXPECT_EQ(firm, once);
}

TEST(StripCodec, OnlyPureBlackIsASetBit) {
  TBitmap strip = White();
  strip.SetPixel(0, 0, kBlack);
  // Near black is not enough: a colour that differs from black in any channel counts as white.
  strip.SetPixel(1, 0, 0x010101);  // dark grey
  strip.SetPixel(2, 0, 0xFF0000);  // red
  strip.SetPixel(3, 0, 0x000001);
  TFirm firm = Filled("00");
  EncodeStrip(firm, strip);
  EXPECT_EQ(firm.Line(1380).substr(9, 8), "01000000");
}

TEST(StripCodec, LowerCaseDigitStopsDecodingAtThatByte) {
  TFirm firm = Filled("FF");
  EditLine(firm, 1381,
           [](std::string& l) { l.replace(9 + 2 * 5, 2, "Fa"); });  // byte 5 of record 1
  // Shows that a failed decoding leaves the firmware as it was, though the bitmap is already
  // partly painted.
  const TFirm read = firm;
  TBitmap strip = White();
  EXPECT_EQ(MessageOf<EConvertError>([&] { DecodeStrip(firm, strip); }),
            "'a' n'est pas une valeur entière correcte");
  EXPECT_EQ(firm, read);
  // Record 0 and bytes 0..4 of record 1 are painted, nothing after.
  for (int x = 0; x < 40; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      // Byte 5 is the lower half of column 18, so that column is black in rows 0 to 7 and white
      // below. The loop runs to column 39 to reach into the next record as well.
      const int byte = x < 16 ? 0 : 2 * (x - 16) + y / 8;
      const bool painted = x < 16 || byte < 5;
      ASSERT_EQ(strip.Pixel(x, y), painted ? kBlack : kWhite) << x << "," << y;
    }
  }
}

TEST(StripCodec, ShortBandLineIsReportedBeforeAnyOfItsPixels) {
  // Nothing, the head alone, no checksum, and half a checksum: a full line needs 9 + 64 + 2 = 75
  // characters.
  for (int length : {0, 9, 73, 74}) {
    SCOPED_TRACE(length);
    TFirm firm = Filled("FF");
    EditLine(firm, 1531, [&](std::string& l) { l.resize(static_cast<std::size_t>(length)); });
    TBitmap strip = White();
    EXPECT_EQ(MessageOf<EConvertError>([&] { DecodeStrip(firm, strip); }),
              "Ligne 1531 : enregistrement trop court");
    EXPECT_EQ(strip.Pixel(2383, 15), kBlack);
    for (int y = 0; y < kHeight; ++y) ASSERT_EQ(strip.Pixel(2384, y), kWhite);
  }
}

TEST(StripCodec, NonDigitInAHeadStopsEncodingThere) {
  const TFirm original = demo::FirmwareFromStrip(demo::DemoStrip());
  TFirm firm = original;
  for (int n : {1380, 1600, 1700}) {
    // Data and checksum are zeroed, 64 + 2 digits, so that a line rewritten by the encoder can be
    // told from one it never reached.
    EditLine(firm, n, [](std::string& l) { l = l.substr(0, 9) + std::string(66, '0'); });
  }
  EditLine(firm, 1600, [](std::string& l) { l[4] = 'g'; });
  const TFirm read = firm;
  EXPECT_EQ(MessageOf<EConvertError>([&] { EncodeStrip(firm, demo::DemoStrip()); }),
            "'g' n'est pas une valeur entière correcte");
  EXPECT_EQ(firm.Line(1380), original.Line(1380));  // before: rewritten
  // The data digits are replaced before the head is read for the checksum, so the line is left
  // with 73 characters and no checksum.
  EXPECT_EQ(firm.Line(1600), std::string(read.Line(1600).substr(0, 9)) +
                                 std::string(original.Line(1600).substr(9, 64)));
  EXPECT_EQ(firm.Line(1700), read.Line(1700));  // after: untouched
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Cells, columns and lines, both ways, at the ends of each band.
TEST(Cells, ColumnsAndLinesOfCells) {
  // Cell 148 is the last of the first band; cell 149 follows it without a gap in columns, 149 * 16
  // = 2384, but two lines are skipped, from 1528 to 1531.
  const struct {
    int cell;
    int firstColumn;
    int line;
  } cases[] = {{0, 0, 1380}, {148, 2368, 1528}, {149, 2384, 1531}, {422, 6752, 1804}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(FirstColumnOfCell(c.cell), c.firstColumn);
    EXPECT_EQ(CellOfColumn(c.firstColumn), c.cell);
    EXPECT_EQ(CellOfColumn(c.firstColumn + kCellWidth - 1), c.cell);
    EXPECT_EQ(CellStart(c.firstColumn + 9), c.firstColumn);
    EXPECT_EQ(LineOfCell(c.cell), c.line);
    EXPECT_EQ(CellOfLine(c.line), c.cell);
  }
  // The lines just outside the bands, then one too large for an int, which must be refused as
  // well.
  for (const long long line : {1379LL, 1529LL, 1530LL, 1805LL, 0LL, 1LL << 40}) {
    EXPECT_EQ(CellOfLine(line), std::nullopt) << line;
  }
  // Columns 15 and 16 lie on either side of a cell boundary, so two columns touch two cells.
  EXPECT_EQ(CellsOf(TRegion{15, 3, 2, 1}), (TCellRange{0, 1}));
  EXPECT_EQ(CellsOf(TRegion{6767, 0, 1, 16}), (TCellRange{422, 422}));
  // Both ends of a range are included: cells 2 to 4 are three cells, 48 columns from column 32.
  EXPECT_EQ(RegionOfCells({2, 4}), (TRegion{32, 0, 48, 16}));
  EXPECT_EQ(RegionOfCells({2, 4}).width, kCellWidth * (TCellRange{2, 4}.Count()));
}

}  // namespace
}  // namespace vk
