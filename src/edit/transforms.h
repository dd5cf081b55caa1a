// What the "Édition" commands do to a rectangle of a picture, and pieces cut from pictures and
// put down on them.
#pragma once

#include <cstdint>

#include "picture/region.h"
#include "picture/bitmap.h"

namespace vk {

enum class TTransform {
  Clear,           // white
  Invert,          // a set pixel white, any other black
  FlipHorizontal,  // left and right swap
  FlipVertical,    // top and bottom swap
  ShiftLeft,       // one pixel, what leaves one side coming back on the other
  ShiftRight,
  ShiftUp,
  ShiftDown,
};

// Transforms the pixels of `region` (brought inside the picture first) and no others.
void Transform(TBitmap& picture, TRegion region, TTransform transform);

// A copy of the pixels of `region`, brought inside the picture first.
TBitmap CopyRegion(const TBitmap& picture, TRegion region);

// How a piece goes down on a picture: every pixel of it replacing the one under it, or only its
// black ones, its white ones leaving the picture as it is.
enum class TPutMode { Opaque, Transparent };

// Puts `piece` down with its top left pixel at `at`; what falls outside the picture is cut off.
// Answers the rectangle of the picture it covers.
TRegion PutPiece(TBitmap& picture, const TBitmap& piece, TPoint at,
                 TPutMode mode = TPutMode::Opaque);

// The rectangle of the whole picture.
inline TRegion WholeOf(const TBitmap& picture) { return {0, 0, picture.Width(), picture.Height()}; }

// Whether a colour 0xAARRGGBB from another program is ink, a black pixel: not mostly
// transparent, and darker than half by its luminance (ITU-R BT.601 weights).
constexpr bool IsInk(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24, red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF,
                      blue = argb & 0xFF;
  return alpha >= 128 && 299 * red + 587 * green + 114 * blue < 1000 * 255 / 2;
}

}  // namespace vk
