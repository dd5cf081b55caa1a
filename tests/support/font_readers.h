// Test helpers: a strip with a known drawing in some cells, and readers of the font files made
// from it, each written from the formats' own descriptions, so that they share nothing with the
// writers they check.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "picture/bitmap.h"

namespace vk::test {

// A glyph as 16 rows of 16 characters, '#' for a set point and '.' for a clear one.
using TGlyphPicture = std::vector<std::string>;
// Glyphs by code point.
using TGlyphsRead = std::map<char32_t, TGlyphPicture>;

// The drawing of `cell`: a frame in a corner, a diagonal and the cell's number in bits, so that
// no two cells look the same and a turned or shifted glyph shows.
TGlyphPicture CellDrawing(int cell);
// A white strip with the drawing of each of `cells` in it.
TBitmap StripWithCells(const std::vector<int>& cells);

// The glyphs of a BDF file; an empty map after a failed expectation about its form, which the
// reader reports itself. Checks the ascent `ascent` in the font's box, properties and glyphs.
TGlyphsRead ReadBdf(std::string_view text, int ascent);
// The glyphs of a PSF2 file of 16 x 16 glyphs with a Unicode table; each of a glyph's code
// points is one entry.
TGlyphsRead ReadPsf2(std::string_view bytes);
// The glyphs of a Unifont .hex file of 16 x 16 glyphs.
TGlyphsRead ReadUnifont(std::string_view text);

}  // namespace vk::test
