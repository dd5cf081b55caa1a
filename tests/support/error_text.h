// Test helper: the message of the error a call raises.
#pragma once

#include <functional>
#include <string>

#include "base/errors.h"

namespace vk::test {

// The message of the error of kind E that `call` raises, or "(no error)". An error of another
// kind escapes and fails the test.
template <class E = EVornakelpidError>
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const E& e) {
    return e.Message();
  }
  return "(no error)";
}

}  // namespace vk::test
