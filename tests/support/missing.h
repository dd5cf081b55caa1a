// Tests that need something from outside the project (a program, an X server, files) skip where
// it is missing and name it; under VK_TEST_REQUIRE_ALL=1 (scripts/test, which installs all of
// it) they fail instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace vk::test {

// Whether something missing fails the test rather than skipping it.
inline bool RequireAll() {
  const char* value = std::getenv("VK_TEST_REQUIRE_ALL");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace vk::test

// Ends the test, skipped or, under VK_TEST_REQUIRE_ALL=1, failed, saying that `what` is missing.
#define VK_SKIP_MISSING(what)                                                       \
  switch (0)                                                                        \
  case 0:                                                                           \
  default:                                                                          \
    if (::vk::test::RequireAll())                                                   \
      GTEST_FAIL() << "missing: " << (what) << " (VK_TEST_REQUIRE_ALL=1)";          \
    else                                                                            \
      GTEST_SKIP() << "missing: " << (what)
