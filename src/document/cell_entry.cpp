/*
 * Turns typed text into a cell, a range of cells or a character. ReadCellEntry and
 * ReadCharacterEntry try the accepted forms in a fixed order, and the first that fits decides, so
 * moving a test changes what an ambiguous entry means. Both share Character for quoted characters
 * and code points. They answer a failure with a French text in `problem`, while ReadCellRange just
 * answers nothing.
 */
#include "document/cell_entry.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "base/error_texts.h"
#include "document/document_texts.h"
#include "firmware/hex_record.h"
#include "strip/strip_codec.h"

namespace vk {
namespace {

constexpr std::string_view kBlanks = " \t";

// The whole of `digits` as a number in `base`; nothing when it is not one.
std::optional<std::uint64_t> Number(std::string_view digits, int base) {
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // from_chars stops at the first character that is no digit, so "12a" is caught by `end`, and a
  // value over 64 bits by `error`. It takes no sign and no "0x" for an unsigned number.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

TCellEntry CellOfAddress(std::uint64_t address, const TStripDocument& document) {
  if (!document.IsOpen()) return {std::nullopt, std::string(kCellEntryNeedsFirmwareText)};
  for (int cell = 0; cell < kStripCells; ++cell) {
    const std::optional<std::uint32_t> start = document.RecordAddress(cell);
    // The sum is made in 64 bits so that the end of a record near 0xFFFFFFFF doesn't wrap round to
    // 0.
    if (start && address >= *start && address < std::uint64_t{*start} + kRecordDataBytes) {
      return {cell, {}};
    }
  }
  return {std::nullopt, AddressOutsideTheStripText(address)};
}

TCellEntry CellOfCharacter(char32_t cp, const TCharTable& table) {
  if (const int cell = table.CellOf(cp); cell >= 0) return {cell, {}};
  return {std::nullopt, NoCellHasText(CharacterText(cp))};
}

// The one character between double quotes, or after "U+"; nothing for another entry.
std::optional<char32_t> Character(std::string_view text) {
  // Three bytes at least, so a lone quote or an empty pair isn't taken for a quoted character.
  if (text.size() >= 3 && text.front() == '"' && text.back() == '"') {
    const std::optional<std::vector<char32_t>> inside = DecodeUtf8(text.substr(1, text.size() - 2));
    if (inside && inside->size() == 1) return inside->front();
    return std::nullopt;
  }
  // At most six hexadecimal digits after the "U+": "U+00E9" gives 0xE9.
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+' &&
      text.size() <= 2 + 6) {
    const std::optional<std::uint64_t> cp = Number(text.substr(2), 16);
    // 0xD800 to 0xDFFF are UTF-16 surrogates, which stand for no character by themselves.
    if (cp && *cp <= kLastCodePoint && (*cp < 0xD800 || *cp > 0xDFFF)) {
      return static_cast<char32_t>(*cp);
    }
  }
  return std::nullopt;
}

// A cell's number, 0 to kStripCells - 1, in decimal digits only.
std::optional<int> CellNumber(std::string_view text) {
  // The length is checked on the text, not the value: "007" is cell 7, but "0007" is refused.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::uint64_t> n = Number(text, 10);
  if (!n || *n >= static_cast<std::uint64_t>(kStripCells)) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

std::optional<TCellRange> ReadCellRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> first = CellNumber(text.substr(0, dash));
  // Without a dash one number serves as both ends: "5" is 5 to 5. "-5" fails on its empty first
  // part, "1-2-3" on "2-3", and "7-3" because it runs backwards.
  const std::optional<int> last =
      dash == std::string_view::npos ? first : CellNumber(text.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return TCellRange{*first, *last};
}

TCellEntry ReadCellEntry(std::string_view text, const TStripDocument& document,
                         const TCharTable& table) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {std::nullopt, CellEntryHintText()};
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

  // Comes before the plain forms so that a 7 in double quotes means the character 7, where a bare
  // 7 is the cell.
  if (const std::optional<char32_t> cp = Character(text)) return CellOfCharacter(*cp, table);
  // One character that is not a digit stands for itself; a digit alone is a cell's number.
  if (const std::optional<std::vector<char32_t>> one = DecodeUtf8(text);
      one && one->size() == 1 && (one->front() < U'0' || one->front() > U'9')) {
    return CellOfCharacter(one->front(), table);
  }
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // When the digits after "0x" are no number, control leaves the whole chain and reaches the
    // last return.
    if (const std::optional<std::uint64_t> address = Number(text.substr(2), 16)) {
      return CellOfAddress(*address, document);
    }
  } else if (const std::optional<std::uint64_t> n = Number(text, 10)) {
    // Cell numbers win over line numbers; a number is looked up as a line only from kStripCells
    // up.
    if (*n < static_cast<std::uint64_t>(kStripCells)) return {static_cast<int>(*n), {}};
    if (const std::optional<int> cell =
            CellOfLine(static_cast<long long>(std::min<std::uint64_t>(*n, INT32_MAX)))) {
      return {cell, {}};
    }
    return {std::nullopt, NeitherCellNorLineText(std::string(text))};
  } else if (text.find_first_not_of("0123456789") == std::string_view::npos) {
    return {std::nullopt, NeitherCellNorLineText(std::string(text))};  // too large a number
  }
  return {std::nullopt, NotACellEntryText(QuotedText(text))};
}

}  // namespace vk

namespace vk {

TCharacterEntry ReadCharacterEntry(std::string_view text) {
  const std::optional<std::vector<char32_t>> decoded = DecodeUtf8(text);
  if (!decoded) return {std::nullopt, NotOneCharacterText(QuotedText(text))};
  // Tested before the trimming, so one space is the space character, while two spaces mean no
  // character.
  if (decoded->size() == 1) return {decoded->front(), {}};  // a blank too
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {TCharTable::kNone, {}};
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // A bare digit is a character here, unlike in ReadCellEntry: " 7 " gives the character 7.
  if (const std::optional<std::vector<char32_t>> trimmed = DecodeUtf8(text);
      trimmed && trimmed->size() == 1) {
    return {trimmed->front(), {}};
  }
  if (const std::optional<char32_t> cp = Character(text)) return {*cp, {}};
  return {std::nullopt, NotOneCharacterText(QuotedText(text))};
}

}  // namespace vk
