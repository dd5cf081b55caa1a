// Test helpers: firmware lines changed.
#pragma once

#include <functional>
#include <string>

#include "firmware/firm_store.h"

namespace vk::test {

// Line n of `firm` after `edit` has changed its text.
inline void EditLine(TFirm& firm, int n, const std::function<void(std::string&)>& edit) {
  std::string text(firm.Line(n));
  edit(text);
  firm.SetLine(n, std::move(text));
}

// `firm` with the character at `position` (counted from 1) of line n replaced.
inline TFirm WithChar(TFirm firm, int n, std::size_t position, char c) {
  EditLine(firm, n, [&](std::string& l) { l.at(position - 1) = c; });
  return firm;
}

// `firm` with line n replaced.
inline TFirm WithLine(TFirm firm, int n, std::string text) {
  firm.SetLine(n, std::move(text));
  return firm;
}

}  // namespace vk::test
