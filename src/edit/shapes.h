// The pixels of the shapes the drawing tools draw.
#pragma once

#include <vector>

#include "picture/region.h"

namespace vk {

// The line from `a` to `b`, both included, each pixel touching the next (Bresenham).
std::vector<TPoint> LinePoints(TPoint a, TPoint b);

// The rectangle with corners `a` and `b`: its outline, or every pixel inside it when `filled`.
// Each pixel once, row by row.
std::vector<TPoint> RectanglePoints(TPoint a, TPoint b, bool filled);

}  // namespace vk
