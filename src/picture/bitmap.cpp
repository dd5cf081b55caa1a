/*
 * Allocates a picture's pixels once and fills them white.
 */
#include "picture/bitmap.h"

#include <algorithm>

#include "base/pages.h"

namespace vk {

TBitmap::TBitmap(int width, int height) : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  pixels_.reserve(count);
  // The reserve above fixes this address: assign fits the capacity, so it never reallocates.
  PreparePages(pixels_.data(), count * sizeof(TColor));
  pixels_.assign(count, kWhite);
}

}  // namespace vk
