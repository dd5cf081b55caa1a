// The character table reader on any bytes: a bad table is refused with its line, quoted short;
// a good one writes back to the same table, and to the same bytes, and each font kind is made
// from it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "font/char_table.h"
#include "font/font_export.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vk::TReadTable read;
  try {
    read = vk::ReadCharTableFile(text);
  } catch (const vk::ETableError& e) {
    Check(e.Message().rfind("Ligne ", 0) == 0);
    // A bad line is quoted short, whatever its length.
    Check(e.Message().size() < 1024);
    return 0;
  }
  const vk::TCharTable& table = read.table;
  Check(vk::ReadCharTable(vk::CharTableText(table)) == table);
  // Written back unchanged, a table file is the very bytes it was read from.
  Check(vk::CharTableText(table, read.file) == text);
  const vk::TBitmap strip(vk::kStripWidth, vk::kStripHeight);
  const std::vector<vk::TGlyph> glyphs = vk::GlyphsOf(strip, table);
  Check(static_cast<int>(glyphs.size()) == table.Count());
  std::size_t unicodeTable = 0;
  for (const vk::TGlyph& glyph : glyphs) unicodeTable += vk::Utf8Of(glyph.codePoint).size() + 1;
  Check(vk::FontText(glyphs, vk::TFormat::Psf, vk::kDefaultAscent).size() ==
        32 + 32 * glyphs.size() + unicodeTable);
  for (const vk::TFormat kind :
       {vk::TFormat::Bdf, vk::TFormat::Unifont, vk::TFormat::CHeader}) {
    Check(!vk::FontText(glyphs, kind, vk::kDefaultAscent).empty() || glyphs.empty());
  }
  return 0;
}
