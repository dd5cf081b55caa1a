// What the font fuzz targets check of any font a reader returns: every glyph cut to what can
// fall in a cell, and its first characters placed at the lowest and the highest ascent, each of
// their cells then wholly black and white and no other cell touched.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "font/font_import.h"

namespace vk::fuzz {

inline constexpr TColor kGrey = 0x808080;
// Enough cells to place glyphs of every form a font holds; more would only slow the runs.
inline constexpr std::size_t kCellsPlaced = 32;

inline void Check(bool ok) {
  if (!ok) std::abort();
}

inline void CheckFont(const TLoadedFont& font) {
  const std::vector<char32_t> cps = font.CodePoints();
  Check(!cps.empty() && cps.size() == font.Size());
  TCharTable table;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    Check(i == 0 || cps[i - 1] < cps[i]);
    const std::optional<TFontGlyph> glyph = font.Glyph(cps[i]);
    Check(glyph.has_value());
    Check(glyph->left >= 0 && glyph->left < kGlyphSize);
    Check(glyph->top > -kGlyphSize && glyph->top <= kGlyphSize);
    Check(glyph->rows.size() <= 2 * kGlyphSize);
    // Nothing right of the cell: the last `left` bits of a row are clear.
    for (const std::uint16_t row : glyph->rows) {
      Check(glyph->left == 0 || std::countr_zero(row) >= glyph->left);
    }
    if (i < kCellsPlaced) table.Set(static_cast<int>(i), cps[i]);
  }
  // Cells from the first on: those taken, each wholly black and white, on a strip of grey.
  const TBitmap grey = [] {
    TBitmap strip(kStripWidth, kStripHeight);
    for (int y = 0; y < kStripHeight; ++y) std::fill_n(strip.Row(y), kStripWidth, kGrey);
    return strip;
  }();
  const int taken = table.Count();
  const std::size_t cellsWidth = static_cast<std::size_t>(taken * kCellWidth);
  for (const int ascent : {0, kGlyphSize}) {
    TBitmap strip = grey;
    const TFontPlacement placement = PlaceFont(font, table, ascent, strip);
    Check(placement.cellsTaken == taken && placement.missing.empty());
    for (int y = 0; y < kStripHeight; ++y) {
      const TColor* row = strip.Row(y);
      Check(
          std::all_of(row, row + cellsWidth, [](TColor c) { return c == kBlack || c == kWhite; }));
      Check(std::memcmp(row + cellsWidth, grey.Row(y) + cellsWidth,
                        (kStripWidth - cellsWidth) * sizeof(TColor)) == 0);
    }
  }
}

// Runs `read` on the bytes: a font it reads is checked as above, and a file it refuses is told
// as a bad font.
template <class Read>
int FuzzFontReader(const std::uint8_t* data, std::size_t size, Read read) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    CheckFont(read(bytes));
  } catch (const EFontError& e) {
    Check(e.Message().rfind("Police incorrecte", 0) == 0);
  }
  return 0;
}

}  // namespace vk::fuzz
