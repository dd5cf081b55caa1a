/*
 * Turns the cells of a strip that have a character into a font and writes it as BDF, PSF2, Unifont
 * hex or a C header. SaveFont takes the format from the file name, checks the ascent and the
 * table, collects the glyphs with GlyphsOf, then has FontText build the whole output in memory
 * before anything is saved. Each glyph travels as its cell, its code point and 16-bit rows whose
 * high bit is the leftmost pixel; the writers lay out those same rows differently and keep the
 * order they are given.
 */
#include "font/font_export.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "base/whole_file.h"
#include "font/font_formats.h"

namespace vk {
namespace {

// The PSF2 written holds one code point a glyph in its Unicode table.
constexpr int kBytesPerRow = kGlyphSize / 8;
constexpr int kBytesPerGlyph = kBytesPerRow * kGlyphSize;

// BDF at 75 dots per inch, where 16 pixels are 16 points: sizes in tenths.
constexpr int kBdfResolution = 75;
constexpr int kBdfPointSize = 10 * kGlyphSize;
// The font's name, its X logical font description, from these fields; its properties repeat them
// for the tools that read those (FreeType's family and style, fontconfig's names).
constexpr char kFoundry[] = "Vornakelpid";
constexpr char kFamily[] = "Firmware";
constexpr char kWeight[] = "Medium";
constexpr char kSlant[] = "R";
constexpr char kSetwidth[] = "Normal";
constexpr char kCName[] = "vornakelpid_font";
// The C header's include guard.
constexpr char kCGuard[] = "VORNAKELPID_FONT_H";

// `value` in `digits` uppercase hexadecimal digits, appended to `text`; a font of 423 glyphs
// writes thousands of them.
void AppendHex(std::string& text, unsigned value, int digits) {
  // Starts at the highest digit, so leading zeros are kept: 0x41 in 4 digits gives "0041". Bits
  // above the digits asked for are dropped, so callers pick a width that fits.
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += "0123456789ABCDEF"[(value >> shift) & 0xF];
  }
}

// "0041" or "01F600", as Unifont and glyph names write code points.
std::string CodePointHex(char32_t cp) {
  std::string text;
  AppendHex(text, cp, cp > 0xFFFF ? 6 : 4);
  return text;
}

// The separator also follows the last row: a line feed puts each BDF row on its own line and
// ENDCHAR on the next, while an empty one runs a Unifont glyph together as 64 digits.
std::string RowsHex(const TGlyphRows& rows, const char* separator) {
  std::string text;
  for (const std::uint16_t row : rows) {
    AppendHex(text, row, 4);
    text += separator;
  }
  return text;
}

// "0xAB".
void AppendByte(std::string& text, unsigned byte) {
  text += "0x";
  AppendHex(text, byte, 2);
}

void PutLittle32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string BdfText(const std::vector<TGlyph>& glyphs, int ascent) {
  const std::string size = std::to_string(kGlyphSize);
  // An ascent of 14 leaves a descent of 2 and the box "16 16 0 -2".
  const std::string descent = std::to_string(kGlyphSize - ascent);
  // The glyph's box starts `descent` rows below the baseline.
  const std::string box = size + " " + size + " 0 " + std::to_string(ascent - kGlyphSize) + "\n";
  const std::string points = std::to_string(kBdfPointSize);
  const std::string resolution = std::to_string(kBdfResolution);
  const std::string averageWidth = std::to_string(10 * kGlyphSize);  // in tenths of a point
  // The dashes separate fields whose order the X naming fixes; the empty one between the doubled
  // dashes is the added style, as ADD_STYLE_NAME says below.
  const std::string name = std::string("-") + kFoundry + "-" + kFamily + "-" + kWeight + "-" +
                           kSlant + "-" + kSetwidth + "--" + size + "-" + points + "-" +
                           resolution + "-" + resolution + "-C-" + averageWidth + "-ISO10646-1";
  std::string text = "STARTFONT 2.1\n";
  text += "FONT " + name + "\n";
  text += "SIZE " + size + " " + resolution + " " + resolution + "\n";
  text += "FONTBOUNDINGBOX " + box;
  const auto quoted = [](const char* value) { return "\"" + std::string(value) + "\""; };
  // Gathered first because STARTPROPERTIES must state their number, which then follows the list
  // when one is added. DEFAULT_CHAR takes the first glyph, the lowest code point when the glyphs
  // come from GlyphsOf, or 0 when there are none.
  const std::vector<std::string> properties = {
      "FOUNDRY " + quoted(kFoundry),
      "FAMILY_NAME " + quoted(kFamily),
      "WEIGHT_NAME " + quoted(kWeight),
      "SLANT " + quoted(kSlant),
      "SETWIDTH_NAME " + quoted(kSetwidth),
      "ADD_STYLE_NAME \"\"",
      "PIXEL_SIZE " + size,
      "POINT_SIZE " + points,
      "RESOLUTION_X " + resolution,
      "RESOLUTION_Y " + resolution,
      "SPACING \"C\"",
      "AVERAGE_WIDTH " + averageWidth,
      "FONT_ASCENT " + std::to_string(ascent),
      "FONT_DESCENT " + descent,
      "CHARSET_REGISTRY \"ISO10646\"",
      "CHARSET_ENCODING \"1\"",
      "DEFAULT_CHAR " + std::to_string(glyphs.empty() ? 0 : glyphs.front().codePoint),
  };
  text += "STARTPROPERTIES " + std::to_string(properties.size()) + "\n";
  for (const std::string& property : properties) text += property + "\n";
  text += "ENDPROPERTIES\n";
  text += "CHARS " + std::to_string(glyphs.size()) + "\n";
  for (const TGlyph& glyph : glyphs) {
    text += "STARTCHAR " + std::string(glyph.codePoint > 0xFFFF ? "u" : "uni") +
            CodePointHex(glyph.codePoint) + "\n";
    text += "ENCODING " + std::to_string(glyph.codePoint) + "\n";
    text += "SWIDTH 1000 0\n";
    text += "DWIDTH " + size + " 0\n";
    text += "BBX " + box;
    text += "BITMAP\n" + RowsHex(glyph.rows, "\n") + "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

std::string PsfBytes(const std::vector<TGlyph>& glyphs) {
  std::string out;
  // The field order is that of the PSF2 header: after the glyph count come the bytes of a glyph,
  // its height, then its width. Eight fields of 4 bytes make 32.
  for (const std::uint32_t field :
       {kPsf2Magic, kPsf2Version, kPsf2HeaderSize, kPsf2HasUnicodeTable,
        static_cast<std::uint32_t>(glyphs.size()), std::uint32_t{kBytesPerGlyph},
        std::uint32_t{kGlyphSize}, std::uint32_t{kGlyphSize}}) {
    PutLittle32(out, field);
  }
  for (const TGlyph& glyph : glyphs) {
    for (const std::uint16_t row : glyph.rows) {
      // High byte first, unlike the header's fields, so that the leftmost pixel is the top bit of
      // the first byte.
      out += static_cast<char>(row >> 8);
      out += static_cast<char>(row & 0xFF);
    }
  }
  // The Unicode table follows all the bitmaps and matches them by position alone, so both loops
  // must go through the glyphs in the same order.
  for (const TGlyph& glyph : glyphs)
    out += Utf8Of(glyph.codePoint) + static_cast<char>(kPsf2Separator);
  return out;
}

std::string UnifontText(const std::vector<TGlyph>& glyphs) {
  std::string text;
  for (const TGlyph& glyph : glyphs) {
    text += CodePointHex(glyph.codePoint) + ":" + RowsHex(glyph.rows, "") + "\n";
  }
  return text;
}

// The character itself in a comment where it prints on one line: never a control character.
std::string Shown(char32_t cp) {
  // U+2028 and U+2029 are line breaks to some tools and would split the comment. The space below
  // belongs to the result, so that a character left out leaves no gap.
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) return "";
  return " " + Utf8Of(cp);
}

std::string CHeaderText(const std::vector<TGlyph>& glyphs) {
  // Needs at least one glyph, since standard C allows no array of length 0; SaveFont makes sure of
  // it through CheckFontTable.
  const std::string count = std::to_string(glyphs.size());
  std::string text = "/* The cells of a Vornakelpid strip as a font: " + count + " glyphs of " +
                     std::to_string(kGlyphSize) + " x " + std::to_string(kGlyphSize) +
                     " points, rows from the top,\n"
                     "   2 bytes a row, the leftmost point in the high bit of the first byte. */\n"
                     "#ifndef " + std::string(kCGuard) + "\n#define " + kCGuard + "\n\n"
                     "#include <stdint.h>\n\n";
  text += std::string("static const uint8_t ") + kCName + "_glyphs[" + count + "][" +
          std::to_string(kBytesPerGlyph) + "] = {\n";
  for (const TGlyph& glyph : glyphs) {
    text += "    /* cell " + std::to_string(glyph.cell) + ", U+" + CodePointHex(glyph.codePoint) +
            Shown(glyph.codePoint) + " */\n    {";
    for (int r = 0; r < kGlyphSize; ++r) {
      const std::uint16_t row = glyph.rows[static_cast<std::size_t>(r)];
      AppendByte(text, row >> 8);
      text += ", ";
      AppendByte(text, row & 0xFF);
      text += r + 1 < kGlyphSize ? (r % 4 == 3 ? ",\n     " : ", ") : "},\n";
    }
  }
  text += "};\n\n";
  text += std::string("static const uint32_t ") + kCName + "_codepoints[" + count + "] = {\n";
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    text += i % 8 == 0 ? "    0x" : " 0x";
    AppendHex(text, glyphs[i].codePoint, 6);
    text += ",";
    // The second test ends a short last line, without doubling the break when the count is a
    // multiple of 8.
    if (i % 8 == 7 || i + 1 == glyphs.size()) text += "\n";
  }
  return text + "};\n\n#endif  /* " + kCGuard + " */\n";
}

}  // namespace

TGlyphRows GlyphRowsOf(const TBitmap& strip, int cell) {
  TGlyphRows rows{};
  const int left = FirstColumnOfCell(cell);
  for (int y = 0; y < kGlyphSize; ++y) {
    for (int x = 0; x < kGlyphSize; ++x) {
      if (IsSetPixel(strip.Pixel(left + x, y))) {
        // Column 0 sets 0x8000 and column 15 sets 0x0001, which is why a row holds 16 columns and
        // no more.
        rows[static_cast<std::size_t>(y)] |= static_cast<std::uint16_t>(0x8000u >> x);
      }
    }
  }
  return rows;
}

std::vector<TGlyph> GlyphsOf(const TBitmap& strip, const TCharTable& table) {
  std::vector<TGlyph> glyphs;
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (table.Has(cell)) glyphs.push_back({cell, table.CodePoint(cell), GlyphRowsOf(strip, cell)});
  }
  // Sorted by character, not by cell. As long as the table's characters are unique, the order is
  // the same each time even though std::sort is not stable.
  std::sort(glyphs.begin(), glyphs.end(),
            [](const TGlyph& a, const TGlyph& b) { return a.codePoint < b.codePoint; });
  return glyphs;
}

std::string FontText(const std::vector<TGlyph>& glyphs, TFormat format, int ascent) {
  // Only the BDF writer is given the ascent; the other formats ignore it. Reaching default is a
  // caller's mistake, hence a logic_error and not an EFontError with a text for the user.
  switch (format) {
    case TFormat::Bdf:
      return BdfText(glyphs, ascent);
    case TFormat::Psf:
      return PsfBytes(glyphs);
    case TFormat::Unifont:
      return UnifontText(glyphs);
    case TFormat::CHeader:
      return CHeaderText(glyphs);
    default:
      throw std::logic_error("no font is written in this format");
  }
}

void CheckFontTable(const TCharTable& table) {
  if (table.Count() == 0) throw EFontError("La table ne donne de caractère à aucune cellule");
}

void CheckAscent(int ascent) {
  if (!IsAscent(ascent)) {
    throw EFontError("Hauteur au-dessus de la ligne de base incorrecte : " +
                     std::to_string(ascent) + " (de " + std::to_string(kLeastAscent) + " à " +
                     std::to_string(kMostAscent) + ")");
  }
}

void SaveFont(const TBitmap& strip, const TCharTable& table, int ascent, const std::string& path) {
  const std::optional<TFormat> format = FormatOf(path, TContent::Font, TUse::Write);
  if (!format) {
    throw EFontError("Le nom du fichier de police doit finir par " +
                     EndingsText(TContent::Font, TUse::Write));
  }
  // The checks and the building of the text come before SaveWholeFile, so input refused here never
  // gets as far as touching the file.
  CheckAscent(ascent);
  CheckFontTable(table);
  const std::vector<TGlyph> glyphs = GlyphsOf(strip, table);
  const std::string text = FontText(glyphs, *format, ascent);
  SaveWholeFile(path, [&](TByteSink& sink) { sink.Write(text); });
}

}  // namespace vk
