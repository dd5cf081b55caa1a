// The rules every French text of the program follows: the plural of a count, how an address is
// written, and the spaces the window shows. Messages of the core, the companion and the window
// all word counts through these.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vk {

// French puts the plural from 2 on: "0 point", "1 point", "2 points".
constexpr bool TakesPlural(long long n) { return n >= 2; }

// `one` or `many` as `n` asks.
constexpr std::string_view PluralOf(long long n, std::string_view one, std::string_view many) {
  return TakesPlural(n) ? many : one;
}

// "1 ligne", "3 lignes": `n`, a space and the noun, with an "s" from 2 on.
inline std::string CountText(long long n, std::string_view noun) {
  std::string text = std::to_string(n) + ' ' + std::string(noun);
  if (TakesPlural(n)) text += 's';
  return text;
}

// `text` (UTF-8) as the window shows it: a no-break space (U+00A0) where French puts a space
// before ":", ";", "!", "?" and "»", and after "«", so that no line the text wraps into starts
// with a sign. The companion's messages keep their plain spaces: a terminal wraps no word, and
// scripts read its lines.
inline std::string FrenchSpaced(std::string_view text) {
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  constexpr std::string_view kOpening = "\u00AB";  // «
  constexpr std::string_view kClosing = "\u00BB";  // »
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      const std::string_view next = text.substr(i + 1);
      const bool beforeSign = next.starts_with(':') || next.starts_with(';') ||
                              next.starts_with('!') || next.starts_with('?') ||
                              next.starts_with(kClosing);
      if (beforeSign || std::string_view(out).ends_with(kOpening)) {
        out += kNoBreakSpace;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// A linear address as the firmware's records give it: "0x0800F6F0", at least eight digits.
inline std::string AddressText(std::uint64_t address) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%08llX", static_cast<unsigned long long>(address));
  return hex;
}

}  // namespace vk
