// The pixels of the shapes the drawing tools draw.
#pragma once

#include <vector>

#include "edit/region.h"

namespace vk {

// The line from `a` to `b`, both included, each pixel touching the next (Bresenham).
std::vector<TStripPoint> LinePoints(TStripPoint a, TStripPoint b);

// The rectangle with corners `a` and `b`: its outline, or every pixel inside it when `filled`.
// Each pixel once, row by row.
std::vector<TStripPoint> RectanglePoints(TStripPoint a, TStripPoint b, bool filled);

}  // namespace vk
