// The flood fill of the "Remplissage" tool.
#pragma once

#include "picture/region.h"
#include "picture/bitmap.h"

namespace vk {

// Paints `colour` over the area under `at`: the pixels reached from it through left, right, up
// and down neighbours that are set as it is (black) or clear as it is (any other colour),
// bounded by the picture. Answers the smallest rectangle holding the pixels that changed; empty
// when none did or `at` is outside.
TRegion FloodFill(TBitmap& picture, TPoint at, TColor colour);

}  // namespace vk
