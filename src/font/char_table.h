// Which character each cell of the strip shows: the character table, kept in the `.tbl` form of
// ROM tools, one `HEX=TEXT` line a cell (`21=A`, `1A6=é`), UTF-8.
#pragma once

#include <array>
#include <cstdint>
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
  // The cell that has `cp`; -1 for none.
  int CellOf(char32_t cp) const;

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

// Text files of lines, the table's and Unifont's: a UTF-8 BOM skipped, LF or CR LF.
std::string_view WithoutBom(std::string_view text);
// The first line of `text`, without its LF or CR LF, cut off `text`.
std::string_view CutLine(std::string_view& text);
// Whether `line` holds nothing but spaces and tabs.
bool IsBlank(std::string_view line);

// The value of a hexadecimal digit of either case; -1 for another character.
int HexDigitValue(char c);

// Numbers of the table and of Unifont files: at most 8 hexadecimal digits, which fit in 32 bits.
inline constexpr std::size_t kMostHexDigits = 8;
// 1 to kMostHexDigits hexadecimal digits of either case; none for anything else.
std::optional<std::uint32_t> ReadHexNumber(std::string_view digits);

// The code point of strict UTF-8 (no overlong form, no surrogate, none past kLastCodePoint) at
// `at` < bytes.size(), moving `at` past it; none, `at` unmoved, where the bytes are not UTF-8.
std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at);

// `cp` in UTF-8; cp <= kLastCodePoint.
std::string Utf8Of(char32_t cp);

// The code points of `bytes`, strict UTF-8 as NextUtf8 reads it; nothing when it is not.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view bytes);

// A control character (C0, DEL, C1): no cell can show it.
bool IsControl(char32_t cp);

// "U+00E9": the code point in uppercase hexadecimal, at least 4 digits.
std::string CodePointText(char32_t cp);

// Whether `cp` shows nothing by itself: a control or format character, a space, a combining
// mark, a variation selector, or a character of the private use areas, which fonts mostly lack.
bool IsInvisible(char32_t cp);

// A character as messages name it: "« é »", or "U+00A0" for one that IsInvisible.
std::string CharacterText(char32_t cp);

}  // namespace vk
