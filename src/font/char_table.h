// Which character each cell of the strip shows: the character table, kept in the `.tbl` form of
// ROM tools, one `HEX=TEXT` line a cell (`21=A`, `1A6=é`), UTF-8.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "strip/strip_codec.h"

namespace vk {

// A character table that cannot be read: "Ligne 12 : ...", the line counted from 1.
class ETableError : public EVornakelpidError {
 public:
  using EVornakelpidError::EVornakelpidError;
};

// Without a table, cell c stands at this code point plus c, in the private use area.
inline constexpr char32_t kFirstPrivateCodePoint = 0xE000;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// The character of each cell; a cell may have none. No character is in two cells.
class TCharTable {
 public:
  static constexpr char32_t kNone = 0xFFFFFFFF;

  // Every cell at kFirstPrivateCodePoint + its number.
  static TCharTable Private();

  // The character of `cell`, 0 <= cell < kStripCells; kNone for none.
  char32_t CodePoint(int cell) const { return cells_[static_cast<std::size_t>(cell)]; }
  bool Has(int cell) const { return CodePoint(cell) != kNone; }
  // Gives `cell` the character `cp`, or none for kNone; the caller keeps characters unique.
  void Set(int cell, char32_t cp) { cells_[static_cast<std::size_t>(cell)] = cp; }
  int Count() const;

  friend bool operator==(const TCharTable&, const TCharTable&) = default;

 private:
  std::array<char32_t, kStripCells> cells_ = Empty();
  static constexpr std::array<char32_t, kStripCells> Empty() {
    std::array<char32_t, kStripCells> cells{};
    cells.fill(kNone);
    return cells;
  }
};

// The table in `text`: UTF-8, a BOM and CR LF accepted, blank lines and lines starting with '#'
// skipped. TEXT is exactly one character and no control character (below U+0020, U+007F).
// Raises ETableError at the first bad line (not HEX=TEXT, bad UTF-8, a cell past the last, an
// empty, longer or control TEXT, a cell or a character given twice); nothing is taken then.
TCharTable ReadCharTable(std::string_view text);

// The table file `path`: ReadCharTable's errors, EFOpenError when it cannot be opened,
// EReadError when it cannot be read, EInOutError(223) past kMaxReadBytes.
TCharTable LoadCharTable(const std::string& path);

// The table as a file: a line a cell with a character, by cell, the number in uppercase hex, LF.
std::string CharTableText(const TCharTable& table);

// `cp` in UTF-8; cp <= kLastCodePoint.
std::string Utf8Of(char32_t cp);

// The code points of `bytes`, strict UTF-8 (no overlong form, no surrogate, none past
// kLastCodePoint); nothing when it is not.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view bytes);

// "U+00E9", four hexadecimal digits at the least.
std::string CodePointName(char32_t cp);

// A control character (C0, DEL, C1): it has no glyph to show.
bool IsControl(char32_t cp);

// A character as messages show it: "« é »", or "U+0009" for one that cannot be seen.
std::string CharacterText(char32_t cp);

}  // namespace vk
