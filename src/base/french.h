// The rules every French text of the program follows: the plural of a count and how an address
// is written. Messages of the core, the companion and the window all word counts through these.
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

// A linear address as the firmware's records give it: "0x0800F6F0", at least eight digits.
inline std::string AddressText(std::uint64_t address) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%08llX", static_cast<unsigned long long>(address));
  return hex;
}

}  // namespace vk
