/*
 * Makes a small strip of recognisable drawings and reads font files back into pictures, so that a
 * test can compare an exported font with what was drawn. FontCells ties the two sides together:
 * the strip, the character table and the expected glyphs are all derived from it. The three
 * readers parse BDF, PSF2 and Unifont hex text on their own and report faults in the format as
 * test failures while they go. Their results have the same form as ExpectedGlyphs. Bdf2psf runs
 * the external converter, whose availability Have can tell.
 */
#include "support/font_readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vk::test {
namespace {

constexpr int kSize = 16;

// 4 hex digits of a row as its points.
std::string RowOf(const std::string& digits) {
  // The highest bit is the leftmost point: "8001" gives a '#' at each end and 14 dots between.
  // Text that does not start with a hex number makes stoul throw.
  const unsigned long bits = std::stoul(digits, nullptr, 16);
  std::string row;
  for (int x = 0; x < kSize; ++x) row += (bits >> (kSize - 1 - x)) & 1 ? '#' : '.';
  return row;
}

unsigned Little32(std::string_view bytes, std::size_t at) {
  unsigned value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the others.
    // The caller makes sure that 4 bytes are there.
    value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// One code point of UTF-8 from `at`, moving past it.
char32_t NextUtf8(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at++]);
  const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. E2 82
  // AC gives 2, then 0x82, then 0x20AC. A sequence cut off by the end of the bytes yields what was
  // read so far.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra && at < bytes.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(bytes[at++]) & 0x3F);
  }
  return cp;
}

}  // namespace

// Gives each cell from 0 to 511 a drawing of its own that is also lopsided, so a mirrored, turned
// or shifted glyph does not pass. Cell 0x21 has its frame at the top right (33 % 4 = 1) and marks
// in columns 6 and 11 for bits 0 and 5.
TGlyphPicture CellDrawing(int cell) {
  TGlyphPicture picture(kSize, std::string(kSize, '.'));
  const int corner = cell % 4;  // which corner holds the frame
  const int fx = corner % 2 == 0 ? 0 : kSize - 5, fy = corner < 2 ? 0 : kSize - 5;
  for (int i = 0; i < 5; ++i) {
    picture[fy][fx + i] = picture[fy + 4][fx + i] = '#';
    picture[fy + i][fx] = picture[fy + i][fx + 4] = '#';
  }
  for (int i = 0; i < kSize; ++i) picture[i][i] = '#';
  for (int bit = 0; bit < 9; ++bit) {
    // Two rows are needed because the diagonal already fills (7,7) and (8,8). Bit 1 shows only in
    // row 8 and bit 2 only in row 7.
    if ((cell >> bit) & 1) picture[7][6 + bit] = picture[8][6 + bit] = '#';
  }
  return picture;
}

// Cell n takes columns 16n to 16n + 15, so the 6768 columns hold cells 0 to 422.
TBitmap StripWithCells(const std::vector<int>& cells) {
  TBitmap strip(6768, kSize);
  for (const int cell : cells) {
    const TGlyphPicture picture = CellDrawing(cell);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (picture[y][x] == '#') strip.SetPixel(kSize * cell + x, y, kBlack);
      }
    }
  }
  return strip;
}

// The characters need one to four bytes in UTF-8, one lies above U+FFFF, and cell 0x1A6 is the
// last of the strip. Cell order and character order differ, so a mix-up of the two shows.
const std::vector<std::pair<int, char32_t>>& FontCells() {
  static const std::vector<std::pair<int, char32_t>> cells = {
      {0x21, U'A'}, {3, U'!'}, {0x1A6, U'é'}, {0x100, U'\U0001F600'}, {0x40, U'\u20AC'}};
  return cells;
}

TBitmap FontStrip() {
  // ExpectedGlyphs leaves these two out, so an export that includes them fails the comparison.
  std::vector<int> cells = {7, 0x22};  // drawn, but without a character
  for (const auto& [cell, cp] : FontCells()) cells.push_back(cell);
  return StripWithCells(cells);
}

TCharTable FontTable() {
  TCharTable table;
  for (const auto& [cell, cp] : FontCells()) table.Set(cell, cp);
  return table;
}

TGlyphsRead ExpectedGlyphs() {
  TGlyphsRead glyphs;
  for (const auto& [cell, cp] : FontCells()) glyphs[cp] = CellDrawing(cell);
  return glyphs;
}

bool Runs(const std::string& command) {
  // The shell parses the command, so quoting is up to the caller. A program that is missing or
  // exits with an error gives false.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Have(const char* program) { return Runs(std::string("command -v ") + program); }

bool Bdf2psf(const std::string& bdf, const std::string& psf) {
  std::string set;
  for (const auto& [cell, cp] : FontCells()) {
    // Characters above U+FFFF stay out of the set, so the emoji is not to be expected in the
    // converted font.
    if (cp > 0xFFFF) continue;
    char line[16];
    std::snprintf(line, sizeof line, "U+%04X\n", static_cast<unsigned>(cp));
    set += line;
  }
  const std::string setFile = psf + ".set", equivalents = psf + ".equivalents";
  {
    std::ofstream(setFile) << set;
    // Creates an empty file. The braces matter: with parentheses this would declare a stream named
    // `equivalents` and create nothing. Both streams are temporaries, closed and flushed before
    // the converter runs.
    std::ofstream{equivalents};
  }
  return Runs("bdf2psf --fb '" + bdf + "' '" + equivalents + "' '" + setFile + "' 512 '" + psf +
              "'");
}

TGlyphsRead ReadBdf(std::string_view text, int ascent) {
  const std::string descent = std::to_string(kSize - ascent);
  // With an ascent of 14 the box is "16 16 0 -2" and the descent 2: the cell reaches two rows
  // below the baseline.
  const std::string box = "16 16 0 " + std::to_string(ascent - kSize);
  std::istringstream in{std::string(text)};
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "STARTFONT 2.1");
  TGlyphsRead glyphs;
  std::map<std::string, std::string> header;
  long declared = -1;
  while (std::getline(in, line) && line != "ENDFONT") {
    const std::string key = line.substr(0, line.find(' '));
    const std::string value = line.size() > key.size() ? line.substr(key.size() + 1) : "";
    if (key == "CHARS") declared = std::stol(value);
    // Lines outside a glyph are kept as key and value and checked at the end, so their order does
    // not matter. A missing one reads as "" and fails there.
    if (key != "STARTCHAR") {
      header[key] = value;
      continue;
    }
    long encoding = -1;
    while (std::getline(in, line) && line != "BITMAP") {
      if (line.rfind("ENCODING ", 0) == 0) encoding = std::stol(line.substr(9));
      if (line.rfind("BBX ", 0) == 0) {
        EXPECT_EQ(line.substr(4), box);
      }
      if (line.rfind("DWIDTH ", 0) == 0) {
        EXPECT_EQ(line.substr(7), "16 0");
      }
    }
    TGlyphPicture picture;
    while (std::getline(in, line) && line != "ENDCHAR") {
      EXPECT_EQ(line.size(), 4u) << line;
      picture.push_back(RowOf(line));
    }
    EXPECT_EQ(picture.size(), static_cast<std::size_t>(kSize)) << "glyph " << encoding;
    // A second glyph for the same code point fails the test. A glyph without an ENCODING line is
    // stored under -1 converted to char32_t.
    EXPECT_TRUE(glyphs.emplace(static_cast<char32_t>(encoding), picture).second) << encoding;
  }
  EXPECT_EQ(line, "ENDFONT");
  EXPECT_EQ(declared, static_cast<long>(glyphs.size()));
  EXPECT_EQ(header["FONTBOUNDINGBOX"], box);
  EXPECT_EQ(header["FONT_ASCENT"], std::to_string(ascent));
  EXPECT_EQ(header["FONT_DESCENT"], descent);
  EXPECT_EQ(header["PIXEL_SIZE"], "16");
  EXPECT_EQ(header["SPACING"], "\"C\"");
  EXPECT_EQ(header["CHARSET_REGISTRY"], "\"ISO10646\"");
  if (!glyphs.empty()) {
    EXPECT_EQ(header["DEFAULT_CHAR"], std::to_string(glyphs.begin()->first));
  }
  return glyphs;
}

TGlyphsRead ReadPsf2(std::string_view bytes) {
  TGlyphsRead glyphs;
  // The fields below are read at fixed offsets up to byte 31. The function returns a value, which
  // rules out ASSERT macros, so it adds a failure and returns.
  if (bytes.size() < 32) {
    ADD_FAILURE() << "no PSF2 header: " << bytes.size() << " bytes";
    return glyphs;
  }
  EXPECT_EQ(Little32(bytes, 0), 0x864AB572u);  // magic
  EXPECT_EQ(Little32(bytes, 4), 0u);           // version
  const unsigned headerSize = Little32(bytes, 8);
  EXPECT_EQ(Little32(bytes, 12) & 1, 1u);  // a Unicode table follows
  const unsigned count = Little32(bytes, 16);
  EXPECT_EQ(Little32(bytes, 20), 32u);  // bytes a glyph
  EXPECT_EQ(Little32(bytes, 24), 16u);  // height
  EXPECT_EQ(Little32(bytes, 28), 16u);  // width
  // The count comes from the file, so the end of the glyphs is worked out in 64 bits and checked
  // before any row is read.
  const std::size_t table = headerSize + 32ull * count;
  if (headerSize < 32 || table > bytes.size()) {
    ADD_FAILURE() << "PSF2 glyphs past the end";
    return glyphs;
  }
  std::size_t at = table;
  for (unsigned g = 0; g < count; ++g) {
    TGlyphPicture picture;
    for (int y = 0; y < kSize; ++y) {
      const std::size_t row = headerSize + 32ull * g + 2ull * static_cast<unsigned>(y);
      char digits[5];
      std::snprintf(digits, sizeof digits, "%02X%02X", static_cast<unsigned char>(bytes[row]),
                    static_cast<unsigned char>(bytes[row + 1]));
      picture.push_back(RowOf(digits));
    }
    bool inSequence = false;
    // A glyph's entry is UTF-8 text ended by 0xFF, with 0xFE ahead of each sequence; neither byte
    // occurs in UTF-8. Code points after the first 0xFE are skipped over but not stored, as they
    // are parts of a sequence. "41 FF" stores the glyph under 'A'.
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) != 0xFF) {
      if (static_cast<unsigned char>(bytes[at]) == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      const char32_t cp = NextUtf8(bytes, at);
      if (!inSequence) {
        EXPECT_TRUE(glyphs.emplace(cp, picture).second) << static_cast<unsigned>(cp);
      }
    }
    EXPECT_LT(at, bytes.size()) << "Unicode table ends early at glyph " << g;
    // Steps over the 0xFF, so that `at` is at the next glyph's entry.
    ++at;
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the Unicode table";
  return glyphs;
}

TGlyphsRead ReadUnifont(std::string_view text) {
  TGlyphsRead glyphs;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    EXPECT_TRUE(colon == 4 || colon == 6) << line;
    // The colon, then 64 digits for 16 rows of 4: a line for U+0041 has 4 + 65 = 69 characters.
    EXPECT_EQ(line.size(), colon + 65) << line;
    // npos must be tested by itself, since npos + 65 wraps to 64 and a line of 64 characters
    // without a colon would pass the length test.
    if (colon == std::string::npos || line.size() != colon + 65) continue;
    TGlyphPicture picture;
    for (int y = 0; y < kSize; ++y) picture.push_back(RowOf(line.substr(colon + 1 + 4 * y, 4)));
    const auto cp = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    EXPECT_TRUE(glyphs.emplace(cp, picture).second) << line;
  }
  return glyphs;
}

}  // namespace vk::test
