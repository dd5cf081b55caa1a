// The BMP header reader on any bytes: the headers and the colour table are read and checked, and
// nothing is allocated for the picture they describe, whatever its size.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/errors.h"
#include "base/sys_file.h"
#include "picture/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::TMemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const vk::TBmpReader reader(source);
    const long long pixels = static_cast<long long>(reader.Width()) * reader.Height();
    if (reader.Width() < 0 || reader.Height() < 0 || pixels > vk::kMaxBmpPixels) std::abort();
  } catch (const vk::EVornakelpidError&) {
  }
  return 0;
}
