// Test helper: where two pictures first differ.
#pragma once

#include <cstdio>
#include <string>

#include "picture/bitmap.h"
#include "picture/region.h"

namespace vk::test {

// "" when the pictures are equal, else their sizes or the first pixel where they differ.
inline std::string Difference(const TBitmap& got, const TBitmap& want) {
  if (got.Width() != want.Width() || got.Height() != want.Height()) {
    return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height()) +
           ", expected " + std::to_string(want.Width()) + "x" + std::to_string(want.Height());
  }
  for (int y = 0; y < want.Height(); ++y) {
    for (int x = 0; x < want.Width(); ++x) {
      if (got.Pixel(x, y) != want.Pixel(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel (%d, %d) is %06X, expected %06X", x, y,
                      got.Pixel(x, y), want.Pixel(x, y));
        return text;
      }
    }
  }
  return "";
}

// The smallest rectangle holding the pixels where two pictures of one size differ; empty when
// none.
inline TRegion DifferingRegion(const TBitmap& a, const TBitmap& b) {
  TRegion r;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) r = Union(r, {x, y, 1, 1});
    }
  }
  return r;
}

}  // namespace vk::test
