/*
 * Reads and writes the text table that gives strip cells their characters, with the UTF-8 and
 * hexadecimal helpers this needs. ReadCharTableFile goes through the text line by line and builds
 * two results together: the table from cell to character, and a copy of the lines as written.
 * CharTableText later merges a possibly edited table back into those lines, so untouched lines
 * come out byte for byte. Bad input stops the read at once with an ETableError in French that
 * names the line, so no half-read table is returned.
 */
#include "font/char_table.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/error_texts.h"
#include "base/whole_file.h"

namespace vk {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string CellHex(long long cell) {
  char text[16];
  // Within 8 digits a number fits in 32 bits.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(cell));
  return text;
}


// Does not return, which lets the reader go on after a check as if it held, for instance using
// *cellNumber without testing it again.
[[noreturn]] void Refuse(int line, const std::string& problem) {
  throw ETableError("Ligne " + std::to_string(line) + " : " + problem);
}

// A part of a line, quoted as every message quotes what a file holds.
std::string Quoted(std::string_view text) { return "« " + QuotedText(text) + " »"; }

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::uint32_t> ReadHexNumber(std::string_view digits) {
  // The length limit keeps the shifts below from pushing bits out of 32, and leading zeros count
  // towards it. "1A6" goes 0x1, 0x1A, 0x1A6, which is cell 422.
  if (digits.empty() || digits.size() > kMostHexDigits) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int d = HexDigitValue(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(d);
  }
  return value;
}

std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  int extra;
  // least is the smallest code point that needs this many bytes; a smaller result is an overlong
  // form, such as C0 80 for 0.
  char32_t cp, least;
  if (lead < 0x80) {
    extra = 0, cp = lead, least = 0;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // The bytes left include the lead, so there must be more of them than extra; this also keeps the
  // loop inside the view.
  if (bytes.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // For C3 A9, 0x03 moves up 6 bits and takes in 0x29, giving U+00E9.
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > kLastCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  // Moved only on success, so a caller can tell where the bad bytes start.
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view bytes) {
  std::vector<char32_t> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::optional<char32_t> cp = NextUtf8(bytes, at);
    // One bad sequence discards everything decoded so far; empty input gives an empty vector, not
    // none.
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

bool IsControlCharacter(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

bool IsCellCharacter(char32_t cp) { return !IsControlCharacter(cp) && cp != 0xFFFE && cp != 0xFFFF; }

// Meant for a character that IsCellCharacter has refused: the second text is then left for U+FFFE
// and U+FFFF alone.
std::string RefusedCharacterText(char32_t cp) {
  if (IsControlCharacter(cp)) return "caractère de contrôle " + CodePointText(cp);
  return CodePointText(cp) + " n'est pas un caractère";
}

TCharTable TCharTable::Private() {
  TCharTable table;
  for (int cell = 0; cell < kStripCells; ++cell) {
    table.Set(cell, kFirstPrivateCodePoint + static_cast<char32_t>(cell));
  }
  return table;
}

int TCharTable::Count() const {
  int count = 0;
  for (int cell = 0; cell < kStripCells; ++cell) count += Has(cell) ? 1 : 0;
  return count;
}

int TCharTable::CellOf(char32_t cp) const {
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (CodePoint(cell) == cp) return cell;
  }
  return -1;
}

// U+00E9 splits into 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9. Nothing is checked here; a
// surrogate would come out as bytes that NextUtf8 refuses.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string_view WithoutBom(std::string_view text) {
  return text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
}

std::string_view CutLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // Text that ends in LF leaves nothing after the cut, so a loop that runs until the text is empty
  // sees no extra blank line.
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string CellNameText(int cell) {
  return "cellule " + std::to_string(cell) + " (" + CellHex(cell) + " dans la table)";
}

std::string TTableFile::LineEnd() const {
  for (const TLine& line : lines) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

TReadTable ReadCharTableFile(std::string_view text) {
  TReadTable read;
  read.file.bom = text.substr(0, kBom.size()) == kBom;
  text = WithoutBom(text);
  // The cell each character was given to so far, to refuse a second use and name the first cell.
  std::map<char32_t, int> cellOf;
  int number = 0;
  while (!text.empty()) {
    ++number;
    // The line and its end exactly as written, so that it can be written back.
    TTableFile::TLine kept;
    const std::size_t feed = text.find('\n');
    std::string_view line = text.substr(0, feed);
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      kept.end = "\r";
    }
    if (feed != std::string_view::npos) kept.end += '\n';
    kept.text = line;
    // IsBlank is true for an empty line, so front() is reached only when there is a character.
    // These lines are kept before the UTF-8 check, whatever bytes they hold.
    if (IsBlank(line) || line.front() == '#') {
      read.file.lines.push_back(std::move(kept));
      continue;
    }
    // Checked whole, but never decoded into more memory than the line.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < line.size(); ++characters) {
      if (!NextUtf8(line, at)) Refuse(number, "texte qui n'est pas en UTF-8");
    }
    // The first '=' splits the line, so "3D==" gives cell 61 the character '='.
    const std::size_t equals = line.find('=');
    const std::optional<std::uint32_t> cellNumber =
        equals == std::string_view::npos ? std::nullopt : ReadHexNumber(line.substr(0, equals));
    if (!cellNumber) {
      Refuse(number, Quoted(line) +
                         " n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la "
                         "cellule en hexadécimal");
    }
    // Compared while still unsigned: a number such as FFFFFFFF could turn negative in the cast to
    // int and slip through.
    if (*cellNumber >= kStripCells) {
      Refuse(number, "la cellule " + CellHex(*cellNumber) + " de la table n'existe pas ; la " +
                         "dernière est la " + CellNameText(kStripCells - 1));
    }
    const int cell = static_cast<int>(*cellNumber);
    const std::string_view character = line.substr(equals + 1);
    // The '=' and the digits before it are one byte each.
    const std::size_t count = characters - equals - 1;
    if (count == 0) Refuse(number, "pas de caractère après « = »");
    if (count > 1) Refuse(number, Quoted(character) + " n'est pas un seul caractère");
    std::size_t at = 0;
    // Cannot be none: the whole line decoded above, and exactly one character is left.
    const char32_t cp = *NextUtf8(character, at);
    // A control character has no glyph, and CR or LF could not be written back in a line.
    if (!IsCellCharacter(cp)) Refuse(number, RefusedCharacterText(cp));
    if (read.table.Has(cell)) {
      Refuse(number, "la " + CellNameText(cell) + " a déjà le caractère " +
                         Quoted(Utf8Of(read.table.CodePoint(cell))));
    }
    if (const auto known = cellOf.find(cp); known != cellOf.end()) {
      Refuse(number, "le caractère " + Quoted(character) + " est déjà celui de la " +
                         CellNameText(known->second));
    }
    read.table.Set(cell, cp);
    cellOf.emplace(cp, cell);
    kept.cell = cell;
    kept.before = equals + 1;
    kept.codePoint = cp;
    read.file.lines.push_back(std::move(kept));
  }
  return read;
}

TReadTable LoadCharTableFile(const std::string& path) {
  TBytes bytes = LoadWholeFile(path);
  // The lines are copied into strings, so the result does not depend on bytes, which ends here.
  return ReadCharTableFile(bytes.View());
}

std::string CodePointText(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

bool IsInvisible(char32_t cp) {
  // Ranges of code points, first and last, in order.
  static constexpr std::pair<char32_t, char32_t> kInvisible[] = {
      {0x0000, 0x0020}, {0x007F, 0x00A0},          {0x00AD, 0x00AD}, {0x0300, 0x036F},
      {0x115F, 0x1160}, {0x1680, 0x1680},          {0x180B, 0x180F}, {0x1AB0, 0x1AFF},
      {0x1DC0, 0x1DFF}, {0x2000, 0x200F},          {0x2028, 0x202F}, {0x205F, 0x206F},
      {0x20D0, 0x20FF}, {0x3000, 0x3000},          {0x3164, 0x3164}, {0xE000, 0xF8FF},
      {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},          {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
      {0xFFF0, 0xFFFB}, {0xE0000, kLastCodePoint},
  };
  // The ranges ascend without overlap, so a code point below one range's start is in none of the
  // later ones: U+00E9 stops at 0x0300. A range added out of order would break this.
  for (const auto& [first, last] : kInvisible) {
    if (cp < first) return false;
    if (cp <= last) return true;
  }
  return false;
}

std::string CharacterText(char32_t cp) {
  return IsInvisible(cp) ? CodePointText(cp) : Quoted(Utf8Of(cp));
}

// An empty TTableFile has no lines and no BOM, so every character is written by the second loop,
// with LF.
std::string CharTableText(const TCharTable& table) { return CharTableText(table, {}); }

std::string CharTableText(const TCharTable& table, const TTableFile& file) {
  std::string text = file.bom ? std::string(kBom) : std::string();
  std::vector<bool> written(kStripCells, false);
  for (const TTableFile::TLine& line : file.lines) {
    if (line.cell >= 0) {
      // A cleared cell's line goes; a changed one keeps its number as it was spelt.
      if (!table.Has(line.cell) || written[static_cast<std::size_t>(line.cell)]) continue;
      // Marked so that neither a second line for the cell nor the loop below writes it again.
      written[static_cast<std::size_t>(line.cell)] = true;
      const char32_t cp = table.CodePoint(line.cell);
      // A changed "1A6=é" keeps its first 4 bytes, "1A6=", and takes the new character after them.
      text += cp == line.codePoint ? line.text : line.text.substr(0, line.before) + Utf8Of(cp);
    } else {
      text += line.text;
    }
    text += line.end;
  }
  const std::string end = file.LineEnd();
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (!table.Has(cell) || written[static_cast<std::size_t>(cell)]) continue;
    // A last line that the file's end ended gets a line end before the lines added.
    if (!text.empty() && text.back() != '\n' && !file.lines.empty() &&
        file.lines.back().end.empty()) {
      text += end;
    }
    text += CellHex(cell) + "=" + Utf8Of(table.CodePoint(cell)) + end;
  }
  return text;
}

}  // namespace vk
