// Test helper: bytes compressed as gzip(1) compresses them, by zlib.
#pragma once

#include <string>
#include <string_view>

namespace vk::test {

// `bytes` as one gzip member.
std::string Gzipped(std::string_view bytes);

}  // namespace vk::test
