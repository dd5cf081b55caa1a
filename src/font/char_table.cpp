#include "font/char_table.h"

#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "picture/picture_io.h"

namespace vk {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string CellHex(long long cell) {
  char text[16];
  // Within 8 digits a number fits in 32 bits.
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(cell));
  return text;
}


[[noreturn]] void Refuse(int line, const std::string& problem) {
  throw ETableError("Ligne " + std::to_string(line) + " : " + problem);
}

std::string Quoted(std::string_view text) { return "« " + std::string(text) + " »"; }

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::uint32_t> ReadHexNumber(std::string_view digits) {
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
  if (bytes.size() - at <= static_cast<std::size_t>(extra)) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < least || cp > kLastCodePoint || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view bytes) {
  std::vector<char32_t> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::optional<char32_t> cp = NextUtf8(bytes, at);
    if (!cp) return std::nullopt;
    out.push_back(*cp);
  }
  return out;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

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
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

TCharTable ReadCharTable(std::string_view text) {
  text = WithoutBom(text);
  TCharTable table;
  std::map<char32_t, int> cellOf;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::string_view line = CutLine(text);
    if (IsBlank(line) || line.front() == '#') continue;
    const std::optional<std::vector<char32_t>> decoded = DecodeUtf8(line);
    if (!decoded) Refuse(number, "texte qui n'est pas en UTF-8");
    const std::size_t equals = line.find('=');
    const std::optional<std::uint32_t> read =
        equals == std::string_view::npos ? std::nullopt : ReadHexNumber(line.substr(0, equals));
    if (!read) {
      Refuse(number, Quoted(line) +
                         " n'est pas de la forme NUMÉRO=CARACTÈRE, le numéro de la "
                         "cellule en hexadécimal");
    }
    if (*read >= kStripCells) {
      Refuse(number, "la cellule " + CellHex(*read) + " n'existe pas (la dernière est la " +
                         CellHex(kStripCells - 1) + ")");
    }
    const int cell = static_cast<int>(*read);
    const std::string_view character = line.substr(equals + 1);
    // The '=' and the digits before it are one byte each.
    const std::size_t count = decoded->size() - equals - 1;
    if (count == 0) Refuse(number, "pas de caractère après « = »");
    if (count > 1) Refuse(number, Quoted(character) + " n'est pas un seul caractère");
    const char32_t cp = decoded->back();
    // A control character has no glyph, and CR or LF could not be written back in a line.
    if (cp < 0x20 || cp == 0x7F) Refuse(number, "caractère de contrôle " + CodePointText(cp));
    if (table.Has(cell)) {
      Refuse(number, "la cellule " + CellHex(cell) + " a déjà le caractère " +
                         Quoted(Utf8Of(table.CodePoint(cell))));
    }
    if (const auto known = cellOf.find(cp); known != cellOf.end()) {
      Refuse(number, "le caractère " + Quoted(character) + " est déjà celui de la cellule " +
                         CellHex(known->second));
    }
    table.Set(cell, cp);
    cellOf.emplace(cp, cell);
  }
  return table;
}

TCharTable LoadCharTable(const std::string& path) {
  TBytes bytes = LoadWholeFile(path);
  return ReadCharTable(bytes.View());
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
  for (const auto& [first, last] : kInvisible) {
    if (cp < first) return false;
    if (cp <= last) return true;
  }
  return false;
}

std::string CharacterText(char32_t cp) {
  return IsInvisible(cp) ? CodePointText(cp) : Quoted(Utf8Of(cp));
}

std::string CharTableText(const TCharTable& table) {
  std::string text;
  for (int cell = 0; cell < kStripCells; ++cell) {
    if (table.Has(cell)) text += CellHex(cell) + "=" + Utf8Of(table.CodePoint(cell)) + "\n";
  }
  return text;
}

}  // namespace vk
