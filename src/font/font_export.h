// The strip's cells as a bitmap font: BDF, the Linux console's PSF2, GNU Unifont's .hex, or a C
// header. Each glyph is its cell's 16 x 16 points, a pure black point set.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/formats.h"
#include "font/char_table.h"
#include "picture/bitmap.h"

namespace vk {

inline constexpr int kGlyphSize = kCellWidth;  // glyphs are square cells
static_assert(kGlyphSize == kStripHeight);
inline constexpr int kDefaultAscent = 14;  // rows above the baseline; the rest hang below
// The ascents a font is written or placed at: from the cell's top row to below its bottom one.
inline constexpr int kLeastAscent = 0;
inline constexpr int kMostAscent = kGlyphSize;
constexpr bool IsAscent(int ascent) { return ascent >= kLeastAscent && ascent <= kMostAscent; }

// A glyph's rows from the top, the leftmost point in the high bit.
using TGlyphRows = std::array<std::uint16_t, kGlyphSize>;

struct TGlyph {
  int cell;
  char32_t codePoint;
  TGlyphRows rows;
};

// A font that cannot be made from what was given.
class EFontError : public EVornakelpidError {
 public:
  using EVornakelpidError::EVornakelpidError;
};

// The rows of `cell` of `strip` (kStripWidth x kStripHeight).
TGlyphRows GlyphRowsOf(const TBitmap& strip, int cell);

// The glyphs of the cells that have a character in `table`, by code point.
std::vector<TGlyph> GlyphsOf(const TBitmap& strip, const TCharTable& table);

// The font file of `format`, a font written (base/formats: Bdf, Psf, Unifont, CHeader);
// `ascent`, 0 to kGlyphSize, counts only in BDF.
std::string FontText(const std::vector<TGlyph>& glyphs, TFormat format, int ascent);

// Raises EFontError for a table that gives no cell a character: its font would be empty.
void CheckFontTable(const TCharTable& table);

// Raises EFontError for an ascent outside kLeastAscent to kMostAscent.
void CheckAscent(int ascent);

// Writes the font of `strip` and `table` to `path` atomically, of the kind its name asks for.
// Raises EFontError for a name of no known kind, an ascent outside 0 to kGlyphSize or a table
// without any character, EFCreateError when the file cannot be made, EWriteError when it cannot
// be written; on failure an existing file is left as it was.
void SaveFont(const TBitmap& strip, const TCharTable& table, int ascent, const std::string& path);

}  // namespace vk
