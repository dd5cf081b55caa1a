#include "edit/fill.h"

#include <vector>

#include "strip/strip_codec.h"

namespace vk {

TRegion FloodFill(TBitmap& picture, TPoint at, TColor colour) {
  if (!picture.Contains(at.x, at.y)) return {};
  const int width = picture.Width(), height = picture.Height();
  const bool set = IsSetPixel(picture.Pixel(at.x, at.y));
  // A pixel painted may still be of the area's kind (white over grey): the area is marked as it
  // is found, and each pixel is taken once.
  std::vector<unsigned char> taken(static_cast<std::size_t>(width) * height, 0);
  const auto takes = [&](int x, int y) {
    return !taken[static_cast<std::size_t>(y) * width + x] &&
           IsSetPixel(picture.Row(y)[x]) == set;
  };
  TRegion changed;
  // Spans: each seed is filled left and right along its row, and the rows above and below are
  // searched for new seeds along the span.
  std::vector<TPoint> seeds{at};
  while (!seeds.empty()) {
    const TPoint seed = seeds.back();
    seeds.pop_back();
    if (!takes(seed.x, seed.y)) continue;
    int left = seed.x, right = seed.x;
    while (left > 0 && takes(left - 1, seed.y)) --left;
    while (right + 1 < width && takes(right + 1, seed.y)) ++right;
    TColor* row = picture.Row(seed.y);
    int first = -1, last = -1;
    for (int x = left; x <= right; ++x) {
      taken[static_cast<std::size_t>(seed.y) * width + x] = 1;
      if (row[x] == colour) continue;
      row[x] = colour;
      if (first < 0) first = x;
      last = x;
    }
    if (first >= 0) changed = Union(changed, {first, seed.y, last - first + 1, 1});
    for (const int y : {seed.y - 1, seed.y + 1}) {
      if (y < 0 || y >= height) continue;
      for (int x = left; x <= right; ++x) {
        // One seed for each run of the area's pixels along the span.
        if (takes(x, y) && (x == left || !takes(x - 1, y))) seeds.push_back({x, y});
      }
    }
  }
  return changed;
}

}  // namespace vk
