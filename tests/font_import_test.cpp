// Fonts read into the cells: each kind the export writes, or that Debian's font tools make of it,
// gives back the cells it came from; a glyph stands by its box and baseline at any ascent, cut
// to its cell; what the font lacks is told; a bad font is refused in French.
#include "font/font_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/formats.h"
#include "base/sys_file.h"
#include "font/char_table.h"
#include "font/font_export.h"
#include "support/command_cases.h"
#include "support/error_text.h"
#include "support/font_readers.h"
#include "support/gzip.h"
#include "support/missing.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::FontStrip;
using test::FontTable;
using test::Gzipped;
using test::MessageOf;
using test::ReadBytes;
using test::TempDir;
using test::TGlyphPicture;
using test::WriteBytes;

// The cell of `strip` as 16 rows of '#' (black), '.' (white) or '?' (another colour).
TGlyphPicture CellPicture(const TBitmap& strip, int cell) {
  TGlyphPicture picture;
  for (int y = 0; y < kStripHeight; ++y) {
    std::string row;
    for (int x = 0; x < kCellWidth; ++x) {
      const TColor c = strip.Pixel(kCellWidth * cell + x, y);
      row += c == kBlack ? '#' : c == kWhite ? '.' : '?';
    }
    picture.push_back(row);
  }
  return picture;
}

// `target` with the cells of `source` that `table` names, as an import of `source`'s font puts
// them: black where `source` is black, white elsewhere.
TBitmap WithCellsOf(TBitmap target, const TBitmap& source, const TCharTable& table) {
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (!table.Has(cell)) continue;
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = kCellWidth * cell; x < kCellWidth * (cell + 1); ++x) {
        target.SetPixel(x, y, source.Pixel(x, y) == kBlack ? kBlack : kWhite);
      }
    }
  }
  return target;
}

// Imports the font file `path` at the font's own ascent into OtherStrip, whose cells are unlike
// FontStrip's and hold colours other than black and white, and expects FontStrip's cells back
// wherever the table has a character the font has, the cells of `lacked` left as they were.
void ExpectCellsBack(const std::string& path, std::vector<char32_t> lacked = {}) {
  const TLoadedFont font = LoadFont(path);
  TBitmap strip = test::OtherStrip();
  const TFontPlacement placement = PlaceFont(font, FontTable(), DefaultAscentOf(font), strip);
  TCharTable taken = FontTable();
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (taken.Has(cell) && std::count(lacked.begin(), lacked.end(), taken.CodePoint(cell))) {
      taken.Set(cell, TCharTable::kNone);
    }
  }
  EXPECT_EQ(placement.cellsTaken, taken.Count());
  EXPECT_EQ(placement.missing, lacked);
  EXPECT_TRUE(strip == WithCellsOf(test::OtherStrip(), FontStrip(), taken));
  for (const auto& [cell, cp] : test::FontCells()) {
    if (!taken.Has(cell)) continue;
    EXPECT_EQ(CellPicture(strip, cell), test::CellDrawing(cell)) << "cell " << cell;
  }
}

std::string Exported(const TempDir& dir, const std::string& name, int ascent) {
  const std::string path = dir.File(name);
  SaveFont(FontStrip(), FontTable(), ascent, path);
  return path;
}

// --- Each kind, exported then imported ---

TEST(FontImport, EachKindExportedGivesBackItsCells) {
  const auto gzipped = [](const std::string& bytes) { return Gzipped(bytes); };
  const struct {
    const char* name;
    int ascent;                                           // of the export; counts in BDF alone
    std::function<std::string(const std::string&)> made;  // the file from the exported one
  } cases[] = {
      {"font.bdf", kDefaultAscent, {}},
      {"font.bdf", 16, {}},
      {"font.bdf", 9, {}},
      {"font.bdf", 0, {}},
      {"font.psf", kDefaultAscent, {}},
      {"font.hex", kDefaultAscent, {}},
      {"FONT.HEX.GZ", kDefaultAscent, gzipped},
      {"font.bdf.gz", 5, gzipped},
      {"font.psf.gz", kDefaultAscent, gzipped},
      // gzip takes files concatenated as one: a font in two members.
      {"two-members.hex.gz", kDefaultAscent,
       [](const std::string& text) {
         const std::size_t half = text.find('\n', text.size() / 2) + 1;
         return Gzipped(text.substr(0, half)) + Gzipped(text.substr(half));
       }},
  };
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.ascent));
    std::string exported = c.name;
    if (c.made) exported.resize(exported.size() - 3);
    const std::string path = Exported(dir, exported, c.ascent);
    if (c.made) WriteBytes(dir.File(c.name), c.made(ReadBytes(path)));
    const TLoadedFont font = LoadFont(dir.File(c.name));
    EXPECT_EQ(DefaultAscentOf(font),
              FormatOf(c.name, TContent::Font, TUse::Read) == TFormat::Bdf ? c.ascent
                                                                              : kDefaultAscent);
    ExpectCellsBack(dir.File(c.name));
  }
}

// The export's BDF made a PCF by bdftopcf, gzip'd or not, and a console font by bdf2psf.
TEST(FontImport, DebianFontToolsMakeFontsOfTheSameCells) {
  if (!test::Have("bdftopcf") || !test::Have("bdf2psf")) {
    VK_SKIP_MISSING("bdftopcf and bdf2psf (Debian's xfonts-utils, bdf2psf)");
  }
  const TempDir dir;
  for (const int ascent : {kDefaultAscent, 0, 16}) {
    SCOPED_TRACE(ascent);
    const std::string bdf = Exported(dir, "font.bdf", ascent);
    const std::string pcf = dir.File("font.pcf");
    ASSERT_TRUE(test::Runs("bdftopcf -o '" + pcf + "' '" + bdf + "'"));
    // PCF codes are 16-bit: bdftopcf leaves out what is past the basic plane.
    ExpectCellsBack(pcf, {U'\U0001F600'});
    WriteBytes(dir.File("font.pcf.gz"), Gzipped(ReadBytes(pcf)));
    ExpectCellsBack(dir.File("font.pcf.gz"), {U'\U0001F600'});
  }
  // The console's font has no baseline: its glyphs are the 16 rows of the BDF's box.
  const std::string psf = dir.File("console.psf");
  ASSERT_TRUE(test::Bdf2psf(Exported(dir, "font.bdf", 3), psf));
  ExpectCellsBack(psf, {U'\U0001F600'});
}

// --- Where a glyph stands ---

// A glyph of the handwritten BDF: its box (BBX width height x-offset y-offset) and its rows.
struct TBoxGlyph {
  char32_t cp;
  int width, height, xOffset, yOffset;
  std::vector<std::string> rows;  // '#' set
};

// Row j of the tall glyph: j + 1 in 5 bits, so that a shift by any number of rows shows, and
// a row left out.
std::string CountingRow(int j) {
  std::string row;
  for (int bit = 4; bit >= 0; --bit) row += ((j + 1) >> bit) & 1 ? '#' : '.';
  return row;
}

std::vector<std::string> CountingRows(int count) {
  std::vector<std::string> rows;
  for (int j = 0; j < count; ++j) rows.push_back(CountingRow(j));
  return rows;
}

const std::vector<TBoxGlyph>& BoxGlyphs() {
  static const std::vector<TBoxGlyph> glyphs = {
      {U'a', 3, 2, -1, 5, {"###", "#.#"}},     // starts left of the pen
      {U'b', 5, 22, 2, -6, CountingRows(22)},  // taller than a cell, 6 rows down
      {U'c', 20, 3, 0, 0, {"#..#.##.##.##.#..###", "#...................", "##################.#"}},
      {U'd', 2, 2, 15, -1, {"##", "#."}},                // its second column past the cell
      {U'e', 0, 0, 0, 0, {}},                            // nothing, as a space
      {U'f', 5, 3, 1, 20, {"#####", "#...#", "#####"}},  // far above the baseline
  };
  return glyphs;
}

constexpr int kBoxFontAscent = 11;

std::string BoxFontText() {
  std::string text =
      "STARTFONT 2.1\nFONT -test-box-medium-r-normal--16-160-75-75-c-160-iso10646-1\n"
      "SIZE 16 75 75\nFONTBOUNDINGBOX 20 29 -1 -6\nSTARTPROPERTIES 4\n"
      "FONT_ASCENT " +
      std::to_string(kBoxFontAscent) +
      "\nFONT_DESCENT 5\n"
      "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
      "CHARS " +
      std::to_string(BoxGlyphs().size()) + "\n";
  for (const TBoxGlyph& g : BoxGlyphs()) {
    text += "STARTCHAR g" + std::to_string(g.cp) + "\nENCODING " + std::to_string(g.cp) +
            "\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX " + std::to_string(g.width) + " " +
            std::to_string(g.height) + " " + std::to_string(g.xOffset) + " " +
            std::to_string(g.yOffset) + "\nBITMAP\n";
    for (const std::string& row : g.rows) {
      std::string hex;
      for (std::size_t x = 0; x < row.size(); x += 4) {
        int nibble = 0;
        for (std::size_t b = 0; b < 4; ++b) {
          nibble = nibble << 1 | (x + b < row.size() && row[x + b] == '#' ? 1 : 0);
        }
        hex += "0123456789ABCDEF"[nibble];
      }
      if (hex.size() % 2 != 0) hex += '0';
      text += hex + "\n";
    }
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// The cell of glyph `g` with the baseline `ascent` rows below the cell's top, from BDF's
// coordinates: the box's bottom row is yOffset rows above the baseline's row, ascent - 1.
TGlyphPicture PlacedBox(const TBoxGlyph& g, int ascent) {
  TGlyphPicture cell(kStripHeight, std::string(kCellWidth, '.'));
  for (int j = 0; j < g.height; ++j) {
    const int y = ascent - 1 - (g.yOffset + g.height - 1 - j);
    for (int i = 0; i < g.width; ++i) {
      const int x = g.xOffset + i;
      if (y >= 0 && y < kStripHeight && x >= 0 && x < kCellWidth && g.rows[j][i] == '#') {
        cell[y][x] = '#';
      }
    }
  }
  return cell;
}

// Each glyph of the handwritten font, in cells 10, 11, ..., at several ascents, through the BDF
// and, where bdftopcf is found, a PCF of it and that PCF gzip'd.
TEST(FontImport, GlyphsStandByTheirBoxAndBaselineCutToTheCell) {
  const TempDir dir;
  WriteBytes(dir.File("box.bdf"), BoxFontText());
  std::vector<std::string> files = {dir.File("box.bdf")};
  if (test::Have("bdftopcf")) {
    ASSERT_TRUE(
        test::Runs("bdftopcf -o '" + dir.File("box.pcf") + "' '" + dir.File("box.bdf") + "'"));
    WriteBytes(dir.File("box.pcf.gz"), Gzipped(ReadBytes(dir.File("box.pcf"))));
    files.push_back(dir.File("box.pcf"));
    files.push_back(dir.File("box.pcf.gz"));
  } else if (test::RequireAll()) {
    ADD_FAILURE() << "missing: bdftopcf (VK_TEST_REQUIRE_ALL=1)";
  }
  TCharTable table;
  for (std::size_t i = 0; i < BoxGlyphs().size(); ++i) {
    table.Set(10 + static_cast<int>(i), BoxGlyphs()[i].cp);
  }
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const TLoadedFont font = LoadFont(file);
    EXPECT_EQ(DefaultAscentOf(font), kBoxFontAscent);
    for (const int ascent : {kBoxFontAscent, 16, 3, 0}) {
      SCOPED_TRACE(ascent);
      TBitmap strip = test::OtherStrip();
      const TFontPlacement placement = PlaceFont(font, table, ascent, strip);
      EXPECT_EQ(placement.cellsTaken, static_cast<int>(BoxGlyphs().size()));
      for (std::size_t i = 0; i < BoxGlyphs().size(); ++i) {
        EXPECT_EQ(CellPicture(strip, 10 + static_cast<int>(i)), PlacedBox(BoxGlyphs()[i], ascent))
            << "glyph " << static_cast<char>(BoxGlyphs()[i].cp);
      }
      EXPECT_TRUE(strip == WithCellsOf(test::OtherStrip(), strip, table)) << "other cells stay";
    }
  }
  // The tall glyph drawn by hand at the font's ascent: its rows 5 to 20, 16 rows above the
  // baseline to 5 below, the pen 2 columns in.
  TBitmap strip(kStripWidth, kStripHeight);
  PlaceFont(LoadFont(files.front()), table, kBoxFontAscent, strip);
  TGlyphPicture tall;
  for (int j = 5; j <= 20; ++j) tall.push_back(".." + CountingRow(j) + std::string(9, '.'));
  EXPECT_EQ(CellPicture(strip, 11), tall);
}

// A BDF of grey levels (2 or 8 bits a point): a point is set from half its levels up.
TEST(FontImport, GreyPointsAreSetFromHalfTheirLevelsUp) {
  const struct {
    int bits;
    const char* row;  // levels 0, 1, 2, 3 or 0, 127, 128, 255
  } cases[] = {{2, "1B"}, {8, "007F80FF"}};
  const TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    WriteBytes(dir.File("grey.bdf"),
               "STARTFONT 2.1\nFONT -test-grey-medium-r-normal--4-40-75-75-c-40-iso10646-1\n"
               "SIZE 4 75 75 " +
                   std::to_string(c.bits) +
                   "\nFONTBOUNDINGBOX 4 1 0 0\nSTARTPROPERTIES 4\nFONT_ASCENT 1\n"
                   "FONT_DESCENT 0\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                   "ENDPROPERTIES\nCHARS 1\nSTARTCHAR g\nENCODING 103\nSWIDTH 1000 0\n"
                   "DWIDTH 4 0\nBBX 4 1 0 0\nBITMAP\n" +
                   c.row + "\nENDCHAR\nENDFONT\n");
    TCharTable table;
    table.Set(1, U'g');
    TBitmap strip(kStripWidth, kStripHeight);
    PlaceFont(LoadFont(dir.File("grey.bdf")), table, 1, strip);
    TGlyphPicture expected(16, std::string(16, '.'));
    expected[0] = "..##" + std::string(12, '.');
    EXPECT_EQ(CellPicture(strip, 1), expected);
  }
}

// Unifont's glyphs of every width stand top to top at the default ascent, their first 16
// columns; another ascent moves them by the difference.
TEST(FontImport, UnifontGlyphsOfEachWidth) {
  const auto dot = [](int x, int y) { return (x + 2 * y) % 5 == 0 || x == 2 * y; };
  for (const int width : {8, 16, 24, 32}) {
    std::string line = "0416:";
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < width; x += 4) {
        int nibble = 0;
        for (int b = 0; b < 4; ++b) nibble = nibble << 1 | (dot(x + b, y) ? 1 : 0);
        line += "0123456789abcdef"[nibble];
      }
    }
    const TLoadedFont font = ReadUnifont("\r\n" + line + "\r\n");
    EXPECT_FALSE(font.Ascent().has_value());
    TCharTable table;
    table.Set(4, U'\u0416');
    for (const int ascent : {kDefaultAscent, 16, 3}) {
      SCOPED_TRACE(std::to_string(width) + " columns at ascent " + std::to_string(ascent));
      TBitmap strip(kStripWidth, kStripHeight);
      PlaceFont(font, table, ascent, strip);
      TGlyphPicture expected(16, std::string(16, '.'));
      for (int j = 0; j < 16; ++j) {
        const int y = ascent - kDefaultAscent + j;
        for (int x = 0; x < std::min(width, 16); ++x) {
          if (y >= 0 && y < 16 && dot(x, j)) expected[y][x] = '#';
        }
      }
      EXPECT_EQ(CellPicture(strip, 4), expected);
    }
  }
}

// --- PSF files made by hand ---

// Point (x, y) of glyph g of the PSF fixtures.
bool PsfDot(int g, int x, int y) { return (x + 2 * y + 3 * g) % 5 == 0 || x == y; }

std::string Little32(std::uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

std::string PsfGlyphBytes(int glyphs, int width, int height) {
  const int rowBytes = (width + 7) / 8;
  std::string out;
  for (int g = 0; g < glyphs; ++g) {
    for (int y = 0; y < height; ++y) {
      std::string row(static_cast<std::size_t>(rowBytes), '\0');
      for (int x = 0; x < width; ++x) {
        if (PsfDot(g, x, y)) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
      }
      out += row;
    }
  }
  return out;
}

std::string Psf2(int glyphs, int width, int height, const std::string& table) {
  const int glyphBytes = (width + 7) / 8 * height;
  return "\x72\xB5\x4A\x86" + Little32(0) + Little32(32) + Little32(table.empty() ? 0 : 1) +
         Little32(glyphs) + Little32(glyphBytes) + Little32(height) + Little32(width) +
         PsfGlyphBytes(glyphs, width, height) + table;
}

std::string Psf1(int glyphs, int height, const std::string& table) {
  const int mode = (glyphs == 512 ? 1 : 0) | (table.empty() ? 0 : 2);
  return std::string("\x36\x04") + static_cast<char>(mode) + static_cast<char>(height) +
         PsfGlyphBytes(glyphs, 8, height) + table;
}

std::string Psf1Table(const std::vector<std::vector<std::uint16_t>>& entries, int glyphs) {
  std::string out;
  for (int g = 0; g < glyphs; ++g) {
    if (g < static_cast<int>(entries.size())) {
      for (const std::uint16_t v : entries[g])
        out += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    }
    out += "\xFF\xFF";
  }
  return out;
}

// Which glyph each character takes: through the table where there is one (a character in a
// sequence after 0xFE is no character of its glyph, and one given to two glyphs is the
// first's), by number otherwise; glyphs wider than a cell are cut, taller ones too.
TEST(FontImport, PsfGlyphsByTheirTableOrTheirNumber) {
  const struct {
    const char* name;
    std::string bytes;
    int width, height;
    std::vector<std::pair<char32_t, int>> glyphOf;  // -1: the font lacks it
  } cases[] = {
      {"PSF2, 9 x 20, table",
       Psf2(4, 9, 20,
            "A\xFF"
            "B\xFE"
            "e\xCC\x81\xFF"
            "\xC3\xA9"
            "A\xFF"
            "\xFF"),
       9,
       20,
       {{U'A', 0}, {U'B', 1}, {U'é', 2}, {U'e', -1}, {U'\u0301', -1}}},
      {"PSF2, 24 x 8, no table",
       Psf2(70, 24, 8, ""),
       24,
       8,
       {{U'\0', 0}, {U'A', 0x41}, {U'é', -1}}},
      {"PSF1, 256 x 14, table",
       Psf1(256, 14,
            Psf1Table({{0x0041}, {0x00E9, 0xFFFE, 0x0065, 0x0301}, {0x20AC, 0x0041}}, 256)),
       8,
       14,
       {{U'A', 0}, {U'é', 1}, {U'e', -1}, {U'€', 2}, {U'B', -1}}},
      {"PSF1, 512 x 16, no table", Psf1(512, 16, ""), 8, 16, {{U'\u01FF', 511}, {U'\u0200', -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TLoadedFont font = ReadPsf(c.bytes);
    EXPECT_FALSE(font.Ascent().has_value());
    TCharTable table;
    for (std::size_t i = 0; i < c.glyphOf.size(); ++i) {
      table.Set(static_cast<int>(i), c.glyphOf[i].first);
    }
    TBitmap strip = test::OtherStrip();
    const TFontPlacement placement = PlaceFont(font, table, kDefaultAscent, strip);
    std::vector<char32_t> lacked;
    for (std::size_t i = 0; i < c.glyphOf.size(); ++i) {
      const auto [cp, g] = c.glyphOf[i];
      const int cell = static_cast<int>(i);
      if (g < 0) {
        lacked.push_back(cp);
        EXPECT_EQ(CellPicture(strip, cell), CellPicture(test::OtherStrip(), cell));
        continue;
      }
      TGlyphPicture expected(16, std::string(16, '.'));
      for (int y = 0; y < std::min(c.height, 16); ++y) {
        for (int x = 0; x < std::min(c.width, 16); ++x) {
          if (PsfDot(g, x, y)) expected[y][x] = '#';
        }
      }
      EXPECT_EQ(CellPicture(strip, cell), expected) << CodePointText(cp);
    }
    EXPECT_EQ(placement.missing, lacked);
  }
}

// --- What the font lacks, told ---

TEST(FontImport, TheSummaryNamesWhatTheFontLacks) {
  const struct {
    int taken;
    std::u32string missing;
    std::string text;
  } cases[] = {
      {95, U"éçñ",
       "Police importée : 95 cellules prennent un glyphe ; 3 caractères manquent à la police : "
       "« é » « ç » « ñ »"},
      {1, U"\U0001F600",
       "Police importée : 1 cellule prend un glyphe ; 1 caractère manque à la police : « 😀 »"},
      {423, U"", "Police importée : 423 cellules prennent un glyphe"},
      {0, U" \u00A0\u0301\uE000\u200B\u0085x",
       "Aucune cellule ne prend de glyphe ; 7 caractères manquent à la police : U+0020 U+00A0 "
       "U+0301 U+E000 U+200B U+0085 « x »"},
      {2, U"abcdefghijklmnopqrstuvwxy",
       "Police importée : 2 cellules prennent un glyphe ; 25 caractères manquent à la police : "
       "« a » « b » « c » « d » « e » « f » « g » « h » « i » « j » « k » « l » « m » « n » "
       "« o » « p » « q » « r » « s » « t » …"},
  };
  for (const auto& c : cases) {
    const TFontPlacement placement{c.taken, {c.missing.begin(), c.missing.end()}};
    EXPECT_EQ(FontPlacementText(placement), c.text);
  }
}

// The characters lacked come in cell order, each cell's once; an import that takes no cell
// leaves the strip as it was.
TEST(FontImport, CharactersLackedComeInCellOrder) {
  const TLoadedFont font = ReadUnifont("0042:" + std::string(32, 'F') + "\n");
  TCharTable table;
  table.Set(300, U'Z');
  table.Set(2, U'é');
  table.Set(40, U'B');
  table.Set(41, U'\u00A0');
  TBitmap strip = test::OtherStrip();
  const TFontPlacement placement = PlaceFont(font, table, 0, strip);
  EXPECT_EQ(placement.cellsTaken, 1);
  EXPECT_EQ(placement.missing, (std::vector<char32_t>{U'é', U'\u00A0', U'Z'}));
  table.Set(40, TCharTable::kNone);
  strip = test::OtherStrip();
  EXPECT_EQ(PlaceFont(font, table, 0, strip).cellsTaken, 0);
  EXPECT_TRUE(strip == test::OtherStrip());
}

// --- Bad fonts ---

// A PSF2 of FontStrip as the export writes it, changed by `change`.
std::string ExportedPsf(const std::function<void(std::string&)>& change = {}) {
  std::vector<TGlyph> glyphs = GlyphsOf(FontStrip(), FontTable());
  std::string bytes = FontText(glyphs, TFormat::Psf, kDefaultAscent);
  if (change) change(bytes);
  return bytes;
}

void SetLittle32(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes.replace(at, 4, Little32(value));
}

TEST(FontImport, BadPsfFilesAreToldWhy) {
  const std::string glyphs = "le fichier s'arrête avant la fin de ses glyphes";
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty", "", "le fichier n'est pas une police PSF"},
      {"text", "STARTFONT 2.1\n", "le fichier n'est pas une police PSF"},
      {"header cut", ExportedPsf().substr(0, 31), "en-tête PSF2 tronqué"},
      {"version 1", ExportedPsf([](std::string& b) { SetLittle32(b, 4, 1); }),
       "version PSF2 1 inconnue"},
      {"header of 16 bytes", ExportedPsf([](std::string& b) { SetLittle32(b, 8, 16); }),
       "en-tête PSF2 de 16 octets dans un fichier de 208 octets"},
      {"header past the end", ExportedPsf([](std::string& b) { SetLittle32(b, 8, 0xFFFFFFFF); }),
       "en-tête PSF2 de 4294967295 octets dans un fichier de 208 octets"},
      {"glyph bytes unlike the size", ExportedPsf([](std::string& b) { SetLittle32(b, 20, 31); }),
       "glyphes de 31 octets pour 16 x 16 points"},
      {"no width", ExportedPsf([](std::string& b) { SetLittle32(b, 28, 0); }),
       "glyphes de 32 octets pour 0 x 16 points"},
      {"huge glyphs", ExportedPsf([](std::string& b) {
         SetLittle32(b, 20, 0x80000000);
         SetLittle32(b, 24, 0x80000000);
         SetLittle32(b, 28, 8);
       }),
       "le fichier s'arrête avant la fin de ses glyphes (5 annoncés)"},
      {"huge count", ExportedPsf([](std::string& b) { SetLittle32(b, 16, 0xFFFFFFFF); }),
       "le fichier s'arrête avant la fin de ses glyphes (4294967295 annoncés)"},
      {"no glyph", ExportedPsf([](std::string& b) { SetLittle32(b, 16, 0); }), "aucun glyphe"},
      {"glyphs cut", ExportedPsf().substr(0, 32 + 4 * 32 + 7),
       "le fichier s'arrête avant la fin de ses glyphes (5 annoncés)"},
      {"table cut", ExportedPsf([](std::string& b) { b.pop_back(); }),
       "table Unicode tronquée au glyphe 4 sur 5"},
      {"table without its end", ExportedPsf().substr(0, 32 + 5 * 32),
       "table Unicode tronquée au glyphe 0 sur 5"},
      {"table not UTF-8", ExportedPsf([](std::string& b) { b[32 + 5 * 32 + 2] = '\xC3'; }),
       "table Unicode incorrecte à l'octet 194"},
      {"PSF1 header cut", "\x36\x04\x02", "en-tête PSF1 tronqué"},
      {"PSF1 mode 6", Psf1(256, 8, "").replace(2, 1, "\x06"), "mode PSF1 6 inconnu"},
      {"PSF1 of no rows", Psf1(256, 8, "").replace(3, 1, std::string(1, '\0')),
       "glyphes de 0 octet"},
      {"PSF1 cut", Psf1(512, 16, "").substr(0, 4 + 511 * 16),
       "le fichier s'arrête avant la fin de ses glyphes (512 annoncés)"},
      {"PSF1 table with a surrogate", Psf1(256, 8, std::string("\x00\xD8\xFF\xFF", 4)),
       "table Unicode incorrecte à l'octet 2052"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf<EFontError>([&] { ReadPsf(c.bytes); }), "Police incorrecte : " + c.message);
  }
}

TEST(FontImport, BadUnifontLinesAreToldWithTheirNumber) {
  const std::string glyph(64, '0');
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"0041:" + glyph + "\n0042:00\n",
       "ligne 2 : glyphe de 2 chiffres au lieu de 32, 64, 96 ou 128"},
      {"0041:" + glyph + "0\n", "ligne 1 : glyphe de 65 chiffres au lieu de 32, 64, 96 ou 128"},
      {"0041:" + glyph + glyph + glyph,
       "ligne 1 : glyphe de 192 chiffres au lieu de 32, 64, 96 ou 128"},
      {"0041 " + glyph,
       "ligne 1 : pas de la forme CODE:GLYPHE, le point de code et le glyphe en "
       "hexadécimal"},
      {"\n\n:" + glyph,
       "ligne 3 : pas de la forme CODE:GLYPHE, le point de code et le glyphe en "
       "hexadécimal"},
      {"00000041A:" + glyph,
       "ligne 1 : pas de la forme CODE:GLYPHE, le point de code et le "
       "glyphe en hexadécimal"},
      {"U+41:" + glyph,
       "ligne 1 : pas de la forme CODE:GLYPHE, le point de code et le glyphe en "
       "hexadécimal"},
      {"110000:" + glyph, "ligne 1 : point de code U+110000 au-delà de U+10FFFF"},
      {"FFFFFFFF:" + glyph, "ligne 1 : point de code U+FFFFFFFF au-delà de U+10FFFF"},
      {"0041:" + glyph.substr(1) + "G", "ligne 1 : « G » n'est pas un chiffre hexadécimal"},
      {"0041:" + glyph.substr(2) + "é", "ligne 1 : « Ã » n'est pas un chiffre hexadécimal"},
      {"0041:" + glyph.substr(1) + " ", "ligne 1 : «   » n'est pas un chiffre hexadécimal"},
      {"0041:" + glyph + "\r\n\r\n41:" + glyph.substr(32) + "\r\n",
       "ligne 3 : U+0041 a déjà un glyphe plus haut dans le fichier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf<EFontError>([&] { ReadUnifont(c.text); }),
              "Police incorrecte, " + c.message);
  }
  EXPECT_EQ(MessageOf<EFontError>([] { ReadUnifont("\xEF\xBB\xBF\r\n \t\n"); }),
            "Police incorrecte : aucun glyphe");
}

// Files that are no font of their kind, or cannot be read; a name of no kind.
TEST(FontImport, BadFontFilesAreToldWhy) {
  const TempDir dir;
  const std::string koi8 = [] {
    std::string text = BoxFontText();
    const std::size_t at = text.find("CHARSET_REGISTRY");
    text.replace(at, text.find("ENDPROPERTIES") - at,
                 "CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n");
    return text;
  }();
  const std::string psf = ExportedPsf();
  const std::string gzipped = Gzipped(psf);
  const struct {
    const char* name;
    std::string bytes;  // none: no such file
    std::string message;
  } cases[] = {
      {"font.bdf", "STARTFONT 2.1\nnothing\n",
       "Police incorrecte : le fichier n'est pas une police BDF lisible"},
      {"font.pcf", psf, "Police incorrecte : le fichier n'est pas une police PCF lisible"},
      {"font.bdf", "", "Police incorrecte : le fichier n'est pas une police BDF lisible"},
      {"koi8.bdf", koi8,
       "Police en KOI8-R : seules les polices en Unicode (ISO10646) ou en ISO8859-1 sont lues"},
      {"font.psf.gz", gzipped.substr(0, gzipped.size() / 2),
       "Police incorrecte : données compressées tronquées"},
      {"font.psf.gz", gzipped.substr(0, 10) + std::string(40, '\xFF'),
       "Police incorrecte : données compressées incorrectes"},
      {"huge.hex.gz", Gzipped(std::string(kMaxReadBytes + 1, '0')),
       EInOutError(kErrFileTooLarge).Message()},
      {"font.ttf", psf,
       "Le nom du fichier de police doit finir par .bdf, .pcf, .psf ou .hex, suivi ou non de .gz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File(c.name), c.bytes);
    EXPECT_EQ(MessageOf([&] { LoadFont(dir.File(c.name)); }), c.message);
  }
  const std::string missing = dir.File("none.psf");
  EXPECT_EQ(MessageOf([&] { LoadFont(missing); }), EFOpenError(missing, 2).Message());
  // As large as a read lets through, uncompressed: a font still.
  WriteBytes(dir.File("full.psf.gz"),
             Gzipped(psf + std::string(kMaxReadBytes - psf.size(), '\x55')));
  EXPECT_EQ(LoadFont(dir.File("full.psf.gz")).Size(), test::FontCells().size());
}

}  // namespace
}  // namespace vk
