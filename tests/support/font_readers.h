// Test helpers: a strip with a known drawing in some cells, and readers of the font files made
// from it, each written from the formats' own descriptions, so that they share nothing with the
// writers they check.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "font/char_table.h"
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

// The cells of the font tests: drawn cells with a character, in an order unlike their
// characters' order, one past the basic plane; FontStrip draws them and two cells without one.
const std::vector<std::pair<int, char32_t>>& FontCells();
TBitmap FontStrip();
TCharTable FontTable();
// The drawings of FontCells by their characters.
TGlyphsRead ExpectedGlyphs();

// Whether a shell command succeeds, its output dropped; whether a program is found.
bool Runs(const std::string& command);
bool Have(const char* program);
// Makes the console font `psf` of the BDF file `bdf` with Debian's bdf2psf, the characters of
// FontCells in the basic plane, which the console and bdf2psf are limited to; whether it did.
bool Bdf2psf(const std::string& bdf, const std::string& psf);

// The glyphs of a BDF file; an empty map after a failed expectation about its form, which the
// reader reports itself. Checks the ascent `ascent` in the font's box, properties and glyphs.
TGlyphsRead ReadBdf(std::string_view text, int ascent);
// The glyphs of a PSF2 file of 16 x 16 glyphs with a Unicode table; each of a glyph's code
// points is one entry.
TGlyphsRead ReadPsf2(std::string_view bytes);
// The glyphs of a Unifont .hex file of 16 x 16 glyphs.
TGlyphsRead ReadUnifont(std::string_view text);

}  // namespace vk::test
