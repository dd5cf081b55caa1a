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

// A table file as it was written: its lines as read, so that a save gives back its comments,
// blank lines, order, numbers as spelt, line ends and BOM, and changes only the cells changed.
struct TTableFile {
  struct TLine {
    std::string text;        // without its line end
    std::string end;         // "\n", "\r\n", or none for a last line that the file's end ends
    int cell = -1;           // the cell it gives a character; -1 for a comment or a blank line
    std::size_t before = 0;  // the line's bytes before the character: the number and '='
    char32_t codePoint = 0;  // the character as read
  };
  bool bom = false;
  std::vector<TLine> lines;
  // The first line's end, for the lines a save adds; LF for a file that has none.
  std::string LineEnd() const;
};

struct TReadTable {
  TCharTable table;
  TTableFile file;
};

// The table in `text`: UTF-8, a BOM and CR LF accepted, blank lines and lines starting with '#'
// skipped. TEXT is exactly one character that a cell can show (IsCellCharacter). Raises
// ETableError at the first bad line (not HEX=TEXT, bad UTF-8, a cell past the last, an empty,
// longer or refused TEXT, a cell or a character given twice); nothing is taken then.
TReadTable ReadCharTableFile(std::string_view text);
inline TCharTable ReadCharTable(std::string_view text) { return ReadCharTableFile(text).table; }

// The table file `path`: ReadCharTable's errors, EFOpenError when it cannot be opened,
// EReadError when it cannot be read, EInOutError(223) past kMaxReadBytes.
TReadTable LoadCharTableFile(const std::string& path);
inline TCharTable LoadCharTable(const std::string& path) { return LoadCharTableFile(path).table; }

// The table as a file: a line a cell with a character, by cell, the number in uppercase hex, LF.
std::string CharTableText(const TCharTable& table);
// The table written back into the file it was read from: each line as it was, but a changed
// cell's character changed in its line and a cleared cell's line left out; the cells the file did
// not have added at its end, by cell, with its line end.
std::string CharTableText(const TCharTable& table, const TTableFile& file);

// A cell as the user meets it in both places: "cellule 65 (41 dans la table)".
std::string CellNameText(int cell);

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

// A control character: C0, DEL, C1.
bool IsControlCharacter(char32_t cp);
// Whether a cell can show `cp`: no control character (C0, DEL, C1), and neither of the
// noncharacters U+FFFE and U+FFFF. The table and the window refuse the same.
bool IsCellCharacter(char32_t cp);
// Why a cell cannot show `cp`: "caractère de contrôle U+0085".
std::string RefusedCharacterText(char32_t cp);

// "U+00E9": the code point in uppercase hexadecimal, at least 4 digits.
std::string CodePointText(char32_t cp);

// Whether `cp` shows nothing by itself: a control or format character, a space, a combining
// mark, a variation selector, or a character of the private use areas, which fonts mostly lack.
bool IsInvisible(char32_t cp);

// A character as messages name it: "« é »", or "U+00A0" for one that IsInvisible.
std::string CharacterText(char32_t cp);

}  // namespace vk
