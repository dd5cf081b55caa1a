/*
 * Builds an artificial firmware listing of hex records that carries a 16-row black-and-white strip
 * in two bands of its data lines. DemoStrip draws the picture; FirmwareFromStrip then walks the
 * line numbers upward with a running flash address and fills each data line from the strip or from
 * pseudo-random filler, with HexRecord producing the text. Band limits, record sizes and start
 * offset depend on one another, so changing one shifts the address at which a new segment begins.
 * The filler restarts with each listing, so equal strips give equal listings.
 */
#include "demo_firmware.h"

#include <array>
#include <cstdio>

namespace vk::demo {
namespace {

// Must equal 16 columns for each band line: (149 + 274) * 16 = 6768.
constexpr int kWidth = 6768;
constexpr int kHeight = 16;
constexpr int kBand0First = 1380;
constexpr int kBand0Lines = 149;
constexpr int kBand1First = 1531;
constexpr int kBand1Lines = 274;
constexpr int kLines = 15432;
constexpr std::uint32_t kFlashBase = 0x08000000;
constexpr std::uint8_t kData = 0x00, kEndOfFile = 0x01, kExtendedLinear = 0x04,
                       kStartLinear = 0x05;
// One record holds a 16 x 16 pixel cell at one bit per pixel: 256 / 8 = 32 bytes.
constexpr int kRecordBytes = 32;
constexpr int kShortRecordBytes = 16;  // line 1529

// Where the firmware starts in its first 64 KiB segment, chosen so that line 1530 falls on the
// segment boundary: lines 2..1528 hold 32 bytes each and line 1529 holds 16.
constexpr std::uint32_t kFirstOffset =
    0x10000 - (kBand0First + kBand0Lines - 2) * kRecordBytes - kShortRecordBytes;

// The mask keeps the output at two digits, which text[3] requires, and lets callers pass wider
// values to get their low byte.
std::string Hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Bytes that look like code: a fixed linear congruential sequence.
class FillerBytes {
 public:
  std::vector<std::uint8_t> Next(int count) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    for (auto& b : bytes) {
      state_ = state_ * 1103515245u + 12345u;
      // Takes bits 16 to 23 because the lowest bits of such a generator repeat after very short
      // periods. state_ wraps modulo 2^32, which is well defined for unsigned types.
      b = static_cast<std::uint8_t>(state_ >> 16);
    }
    return bytes;
  }

 private:
  std::uint32_t state_ = 20261215u;
};

std::vector<std::uint8_t> BigEndian16(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// 5 x 9 letters of "Vornakelpid", rows top to bottom, "#" for black; rows 7 and 8 hold
// the descender of "p".
const std::array<std::pair<char, std::array<const char*, 9>>, 11> kLetters{{
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", ".....", "....."}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#.", ".....", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####", ".....", "....."}},
}};

// 3 x 5 digits.
const std::array<std::array<const char*, 5>, 10> kDigits{{
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
}};

// Draws just the '#' pixels and leaves the rest of the strip untouched. The result is the longest
// row, dots included, so callers can advance by it even where a glyph's right edge is blank.
template <std::size_t N>
int DrawGlyph(TBitmap& strip, int left, int top, const std::array<const char*, N>& rows) {
  int width = 0;
  for (std::size_t y = 0; y < N; ++y) {
    for (int x = 0; rows[y][x] != '\0'; ++x) {
      if (rows[y][x] == '#') strip.SetPixel(left + x, top + static_cast<int>(y), kBlack);
      width = std::max(width, x + 1);
    }
  }
  return width;
}

}  // namespace

std::string HexRecord(std::uint16_t address, std::uint8_t type,
                      const std::vector<std::uint8_t>& data) {
  // The checksum covers length, both address bytes, type and data, and makes all record bytes add
  // up to 0 modulo 256. Data 08 00 with type 04 and address 0 sums to 0x0E, so the record is
  // ":020000040800F2".
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
  std::string record(":");
  record += Hex2(static_cast<unsigned>(data.size()));
  record += Hex2(address >> 8);
  record += Hex2(address);
  record += Hex2(type);
  for (std::uint8_t b : data) {
    record += Hex2(b);
    sum += b;
  }
  // When the sum's low byte is 0 this passes 0x100, which Hex2 masks to "00".
  return record + Hex2(0x100 - (sum & 0xFF));
}

// Packs 16 columns, two bytes per column: even bytes hold rows 0 to 7, odd bytes rows 8 to 15,
// with the topmost row in bit 0. For j = 5, k = 7 that is column 2, row 15, bit 0x80.
std::vector<std::uint8_t> CellBytes(const TBitmap& strip, int firstColumn) {
  std::vector<std::uint8_t> bytes(kRecordBytes, 0);
  for (int j = 0; j < kRecordBytes; ++j) {
    for (int k = 0; k < 8; ++k) {
      if (strip.Pixel(firstColumn + j / 2, 8 * (j % 2) + k) == kBlack) {
        bytes[static_cast<std::size_t>(j)] |= static_cast<std::uint8_t>(1u << k);
      }
    }
  }
  return bytes;
}

TFirm FirmwareFromStrip(const TBitmap& strip) {
  TFirm firm;
  FillerBytes filler;
  // The offset works out at 0x4110, so the first data record lies at 0x08004110.
  std::uint32_t address = kFlashBase + kFirstOffset;
  auto extended = [](std::uint32_t a) {
    return HexRecord(0, kExtendedLinear, BigEndian16(a >> 16));
  };

  firm.SetLine(1, extended(address));
  // Stops two lines short of the end, which are kept for the start address and end-of-file
  // records.
  for (int n = 2; n <= kLines - 2; ++n) {
    const bool band0 = n >= kBand0First && n < kBand0First + kBand0Lines;
    const bool band1 = n >= kBand1First && n < kBand1First + kBand1Lines;
    if (band0 || band1) {
      const int record = band0 ? n - kBand0First : n - kBand1First + kBand0Lines;
      // A record stores just the low 16 address bits; the upper half comes from the latest
      // extended record.
      firm.SetLine(n, HexRecord(static_cast<std::uint16_t>(address), kData,
                                CellBytes(strip, 16 * record)));
      address += kRecordBytes;
    } else if (n == kBand0First + kBand0Lines) {
      firm.SetLine(n, HexRecord(static_cast<std::uint16_t>(address), kData,
                                filler.Next(kShortRecordBytes)));
      // Moves the address from 0x0800FFF0 to 0x08010000, so the next line opens a new segment.
      address += kShortRecordBytes;
    } else if ((address & 0xFFFF) == 0 && firm.Line(n - 1).substr(7, 2) != "04") {
      // The address stays put, so the next line sees the same boundary. Characters 7 and 8 of a
      // record are its type, and finding "04" there on the previous line prevents a second segment
      // record.
      firm.SetLine(n, extended(address));
    } else {
      firm.SetLine(n, HexRecord(static_cast<std::uint16_t>(address), kData,
                                filler.Next(kRecordBytes)));
      address += kRecordBytes;
    }
  }
  // Gives 0x08004111: the first data address with bit 0 set, which selects Thumb state on ARM.
  const std::uint32_t entry = kFlashBase + kFirstOffset + 1;  // thumb entry point
  firm.SetLine(kLines - 1, HexRecord(0, kStartLinear,
                                     {static_cast<std::uint8_t>(entry >> 24),
                                      static_cast<std::uint8_t>(entry >> 16),
                                      static_cast<std::uint8_t>(entry >> 8),
                                      static_cast<std::uint8_t>(entry)}));
  firm.SetLine(kLines, HexRecord(0, kEndOfFile, {}));
  return firm;
}

TBitmap DemoStrip() {
  TBitmap strip(kWidth, kHeight);
  // The word along the top, one letter every 6 columns, a blank of 12 between words.
  const std::string word = "Vornakelpid";
  // Eleven letters of 6 columns plus the blank make 78, so words start at columns 2, 80, 158 and
  // so on.
  for (int left = 2; left < kWidth;) {
    for (char c : word) {
      for (const auto& [letter, rows] : kLetters) {
        if (letter == c) DrawGlyph(strip, left, 0, rows);
      }
      left += 6;
    }
    left += 12;
  }
  // The ruler: a base line, a tick every 16 columns, a long tick and the number every 160.
  for (int x = 0; x < kWidth; ++x) {
    strip.SetPixel(x, 15, kBlack);
    if (x % 16 == 0) strip.SetPixel(x, 14, kBlack);
    if (x % 160 == 0) {
      // Ticks and digits begin at row 9, just below the descender of "p" in row 8, so ruler and
      // word don't overlap.
      for (int y = 9; y < 15; ++y) strip.SetPixel(x, y, kBlack);
      int left = x + 2;
      // Digits are 3 wide and get a blank column after them, so each advances by 4: at x = 160
      // they start at 162, 166 and 170.
      for (char digit : std::to_string(x)) left += DrawGlyph(strip, left, 9, kDigits[digit - '0']) + 1;
    }
  }
  return strip;
}

}  // namespace vk::demo
