/*
 * Lists the pixels of lines and rectangles as points, without touching a picture.
 */
#include "edit/shapes.h"

#include <cstdlib>

namespace vk {

std::vector<TPoint> LinePoints(TPoint a, TPoint b) {
  std::vector<TPoint> points;
  const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  points.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
  // The error decides which axis steps, and both may. From (0,0) to (3,1) it starts at 2, then
  // goes 1, 3, 2, giving (0,0), (1,0), (2,1), (3,1).
  int error = dx + dy;
  for (TPoint p = a;;) {
    points.push_back(p);
    if (p == b) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.x += sx;
    }
    if (twice <= dx) {
      error += dx;
      p.y += sy;
    }
  }
  return points;
}

std::vector<TPoint> RectanglePoints(TPoint a, TPoint b, bool filled) {
  const TRegion r = RegionBetween(a, b);
  std::vector<TPoint> points;
  for (int y = r.y; y <= r.Bottom(); ++y) {
    const bool edgeRow = y == r.y || y == r.Bottom();
    for (int x = r.x; x <= r.Right(); ++x) {
      if (filled || edgeRow || x == r.x || x == r.Right()) points.push_back({x, y});
    }
  }
  return points;
}

}  // namespace vk
