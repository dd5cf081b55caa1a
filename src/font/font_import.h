// Bitmap fonts read into the strip's cells: BDF and PCF through FreeType, GNU Unifont's .hex
// and the Linux console's PSF by readers of our own. Each cell whose character the table names
// takes the font's glyph of that character, placed on the cell's baseline.
//
// Where a glyph stands: a glyph's top row is `top` rows above the baseline and its first column
// `left` columns right of the pen; in a cell whose baseline is `ascent` rows below its top (the
// baseline runs under row ascent - 1), that row lands on row ascent - top and that column on
// column left. BDF and PCF say both for each glyph, and the font's ascent (FONT_ASCENT).
// Unifont and PSF say neither: their glyphs are read as rows from the top of a box whose
// baseline is 2 rows above the bottom of 16 rows, as Unifont's own glyphs have it, so every
// glyph has top = kDefaultAscent and left = 0. At the default ascent a glyph's top row is then
// the cell's top row, whatever its height, and a PSF or Unifont file that the export wrote
// comes back as the same cells.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/char_table.h"
#include "font/font_export.h"
#include "picture/bitmap.h"

namespace vk {

// A glyph of a loaded font, as read but cut to what can fall in a cell at some ascent from 0 to
// kGlyphSize: columns 0 to kGlyphSize - 1 right of the pen, rows from kGlyphSize above the
// baseline to kGlyphSize below it.
struct TFontGlyph {
  int left = 0;  // columns from the pen to its first column, 0 to kGlyphSize - 1
  int top = 0;   // rows from the baseline up to its top row; 1 for the row just above it
  std::span<const std::uint16_t> rows;  // from the top, its first column in the high bit
};

// A font as read: glyphs by code point, and the font's own ascent where it has one (BDF, PCF).
// Its glyphs are held together, a few bytes each beyond their rows, so that the largest font
// file the reads let through takes about its own size again.
class TLoadedFont {
 public:
  std::optional<int> Ascent() const { return ascent_; }
  // How many code points have a glyph.
  std::size_t Size() const { return codes_.size(); }
  // The glyph of `cp`, valid while the font lives; none when the font lacks it.
  std::optional<TFontGlyph> Glyph(char32_t cp) const;
  // The code points that have a glyph, in order.
  std::vector<char32_t> CodePoints() const;

 private:
  friend class TFontBuilder;
  struct TCode {
    char32_t cp;
    std::uint32_t glyph;
  };
  struct TPlacedRows {
    std::int8_t left;
    std::int8_t top;
    std::uint8_t count;
    std::uint32_t first;  // in rows_
  };
  std::optional<int> ascent_;
  std::vector<TCode> codes_;  // by code point, one each
  std::vector<TPlacedRows> glyphs_;
  std::vector<std::uint16_t> rows_;
};

// The font in a Unifont .hex text: one `CODE:GLYPH` line a glyph, CODE 1 to 8 hexadecimal
// digits up to 10FFFF, GLYPH 32, 64, 96 or 128 of them (16 rows of 8, 16, 24 or 32 columns;
// past 16 columns a glyph is cut), LF or CR LF, blank lines skipped. Raises EFontError
// "Police incorrecte, ligne N : ..." at the first bad line, a code given twice included.
TLoadedFont ReadUnifont(std::string_view text);

// The font in a PSF file: PSF2 (its 32-byte header, the glyphs, an optional Unicode table of
// UTF-8 code points ended by 0xFF, where sequences after 0xFE are skipped) or PSF1 (8 columns,
// 256 or 512 glyphs, a table of 16-bit code points). Without a table glyph N is U+0000 + N; a
// code point given to two glyphs belongs to the first. Sizes and counts are checked against
// the file's length before anything is read or allocated. Raises EFontError for what is not
// such a font.
TLoadedFont ReadPsf(std::string_view bytes);

// The font file `path`, of the kind its name tells; data compressed with gzip is uncompressed
// first (up to kMaxReadBytes). BDF and PCF are read through FreeType, by their Unicode
// character map, or by their own codes where the font names no character set. Raises
// EFontError for a name of no font kind, a file that is not a font of its kind, a font of
// another character set than Unicode or ISO 8859-1, or one without any glyph; EFOpenError when
// the file cannot be opened, EReadError when it cannot be read, EInOutError(223) past
// kMaxReadBytes.
TLoadedFont LoadFont(const std::string& path);

// The ascent a font is placed at when none is chosen: its own, brought within 0 to kGlyphSize,
// or kDefaultAscent for a font without one, whose glyphs then stand top to top in the cells.
int DefaultAscentOf(const TLoadedFont& font);

struct TFontPlacement {
  int cellsTaken = 0;             // cells that took a glyph
  std::vector<char32_t> missing;  // the characters of the table the font lacks, in cell order
};

// Gives each cell of `strip` (kStripWidth x kStripHeight) whose character in `table` the font
// has its glyph, the baseline `ascent` rows below the cell's top: black where the glyph is set,
// white elsewhere in the cell, the glyph cut to the cell. Other cells are left as they are.
// Raises EFontError for an ascent outside 0 to kGlyphSize, with the strip unchanged.
TFontPlacement PlaceFont(const TLoadedFont& font, const TCharTable& table, int ascent,
                         TBitmap& strip);

// At most this many lacking characters are named; "…" stands for the others.
inline constexpr std::size_t kMissingShown = 20;

// What an import did, as the status bar and the companion tell it: "Police importée : 95
// cellules prennent un glyphe ; 3 caractères manquent à la police : « é » « ç » U+00A0".
std::string FontPlacementText(const TFontPlacement& placement);

}  // namespace vk
