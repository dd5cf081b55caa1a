// What "Aller à la cellule…" takes: a cell number, the line of a band record, an address
// inside a band record, or a cell's character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/strip_document.h"
#include "font/char_table.h"
#include "strip/strip_codec.h"

namespace vk {

struct TCellEntry {
  std::optional<int> cell;  // 0 to kStripCells - 1
  std::string problem;      // why the entry names no cell, in French, when it does not
};

// Reads `text`: a decimal number 0 to 422 is a cell, the number of a band line is that line's
// cell, "0x" and hexadecimal digits an address, which needs an open firmware: the cell whose
// record holds it. A character in double quotes ("A", UTF-8) or a code point ("U+00E9") is the
// cell that has it in `table`. Blanks around are ignored.
TCellEntry ReadCellEntry(std::string_view text, const TStripDocument& document,
                         const TCharTable& table = {});

// Cells as the companion takes them: "N" or "N-M", 0 <= N <= M <= 422, in decimal digits; none
// for another text.
std::optional<TCellRange> ReadCellRange(std::string_view text);

// What "Caractère de la cellule…" takes: one character, also in double quotes, or a code point
// ("U+00E9"); nothing (blanks only) for no character, TCharTable::kNone.
struct TCharacterEntry {
  std::optional<char32_t> codePoint;
  std::string problem;  // why the entry is no character, in French, when it is not
};
TCharacterEntry ReadCharacterEntry(std::string_view text);

}  // namespace vk
