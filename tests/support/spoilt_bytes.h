// Test helper: the robustness sweep of the picture readers.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vk::test {

// Calls `check` with `good` spoilt at every `step`-th byte: each bit flipped, the byte zeroed
// and set, and the file cut there; `what` names the change.
inline void ForEachSpoilt(
    const std::string& good, std::size_t step,
    const std::function<void(const std::string& bytes, const std::string& what)>& check) {
  for (std::size_t i = 0; i < good.size(); i += step) {
    const std::string at = "byte " + std::to_string(i);
    for (int bit = 0; bit < 8; ++bit) {
      std::string b = good;
      b[i] = static_cast<char>(b[i] ^ (1 << bit));
      check(b, at);
    }
    for (char value : {'\0', '\xFF'}) {
      std::string b = good;
      b[i] = value;
      check(b, at);
    }
    check(good.substr(0, i), "cut at " + std::to_string(i));
  }
}

}  // namespace vk::test
