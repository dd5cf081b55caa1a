// A BMP's bytes read whole: a picture or one of the reader's errors, never a crash. A picture
// read has no bits above its 24 colour bits, and written back in the form it was read in, it
// reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/errors.h"
#include "base/sys_file.h"
#include "picture/bmp_file.h"

namespace {
// Keeps each run quick and small; larger sizes take the same path up to the allocation.
constexpr long long kFuzzMaxPixels = 1LL << 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vk::TMemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  vk::TBmpPicture read;
  try {
    read = vk::TBmpReader(source, kFuzzMaxPixels).Read();
  } catch (const vk::EVornakelpidError&) {
    return 0;
  }
  const vk::TBitmap& picture = read.picture;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) > vk::kWhite) std::abort();
    }
  }
  if (vk::DecodeBmp(vk::EncodeBmp(picture, read.format)) != picture) std::abort();
  return 0;
}
