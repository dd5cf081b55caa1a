// Test helper: one line of a firmware changed in place.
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

}  // namespace vk::test
