// Points and rectangles of pixels: of the strip, of a piece, of a picture.
#pragma once

#include <algorithm>

namespace vk {

// A pixel, from the top left one of the strip or of a piece.
struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle of pixels: columns x to x + width - 1, rows y to y + height - 1.
struct TRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr int Right() const { return x + width - 1; }
  constexpr int Bottom() const { return y + height - 1; }
  constexpr bool Contains(TPoint p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  friend bool operator==(const TRegion&, const TRegion&) = default;
};

// The rectangle with corners `a` and `b`, both inside it, in whatever order they come.
constexpr TRegion RegionBetween(TPoint a, TPoint b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
}

// The pixels that both rectangles hold; an empty rectangle when none.
constexpr TRegion Intersection(const TRegion& a, const TRegion& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; either may be empty.
constexpr TRegion Union(const TRegion& a, const TRegion& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
          std::max(a.y + a.height, b.y + b.height) - top};
}

}  // namespace vk
