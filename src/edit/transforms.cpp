/*
 * Changes rectangles of a picture in place, copies them out as pieces and puts pieces down. Each
 * function first cuts its rectangle to the picture, then works row by row through raw row
 * pointers, so that cut is what keeps the pointers inside the pixels.
 */
#include "edit/transforms.h"

#include <algorithm>

#include "strip/strip_codec.h"

namespace vk {

void Transform(TBitmap& picture, TRegion region, TTransform transform) {
  const TRegion r = Intersection(region, WholeOf(picture));
  // The shifts rotate by one pixel and so need a width of at least 1.
  if (r.Empty()) return;
  const auto rowOf = [&](int y) { return picture.Row(y) + r.x; };
  switch (transform) {
    case TTransform::Clear:
      for (int y = r.y; y <= r.Bottom(); ++y) std::fill_n(rowOf(y), r.width, kWhite);
      break;
    case TTransform::Invert:
      for (int y = r.y; y <= r.Bottom(); ++y) {
        TColor* row = rowOf(y);
        // Grey is not a set pixel: it turns black, and a second Invert makes it white, not grey.
        std::transform(row, row + r.width, row,
                       [](TColor c) { return IsSetPixel(c) ? kWhite : kBlack; });
      }
      break;
    case TTransform::FlipHorizontal:
      for (int y = r.y; y <= r.Bottom(); ++y) std::reverse(rowOf(y), rowOf(y) + r.width);
      break;
    case TTransform::FlipVertical:
      // With an odd height the two meet on the middle row, which stays.
      for (int top = r.y, bottom = r.Bottom(); top < bottom; ++top, --bottom) {
        std::swap_ranges(rowOf(top), rowOf(top) + r.width, rowOf(bottom));
      }
      break;
    case TTransform::ShiftLeft:
      for (int y = r.y; y <= r.Bottom(); ++y) std::rotate(rowOf(y), rowOf(y) + 1, rowOf(y) + r.width);
      break;
    case TTransform::ShiftRight:
      for (int y = r.y; y <= r.Bottom(); ++y) {
        std::rotate(rowOf(y), rowOf(y) + r.width - 1, rowOf(y) + r.width);
      }
      break;
    case TTransform::ShiftUp:
      // Each row takes the one under it; the top row goes to the bottom.
      for (int y = r.y; y < r.Bottom(); ++y) std::swap_ranges(rowOf(y), rowOf(y) + r.width, rowOf(y + 1));
      break;
    case TTransform::ShiftDown:
      // Going up, the swaps carry the old bottom row to the top: A B C becomes A C B, then C A B.
      for (int y = r.Bottom(); y > r.y; --y) std::swap_ranges(rowOf(y), rowOf(y) + r.width, rowOf(y - 1));
      break;
  }
}

TBitmap CopyRegion(const TBitmap& picture, TRegion region) {
  const TRegion r = Intersection(region, WholeOf(picture));
  TBitmap piece(r.width, r.height);
  for (int y = 0; y < r.height; ++y) std::copy_n(picture.Row(r.y + y) + r.x, r.width, piece.Row(y));
  return piece;
}

TRegion PutPiece(TBitmap& picture, const TBitmap& piece, TPoint at, TPutMode mode) {
  const TRegion r = Intersection({at.x, at.y, piece.Width(), piece.Height()}, WholeOf(picture));
  for (int y = r.y; y <= r.Bottom(); ++y) {
    // Skips what was cut off the piece's left: put at x = -2, r.x is 0 and reading starts at its
    // column 2.
    const TColor* from = piece.Row(y - at.y) + (r.x - at.x);
    TColor* to = picture.Row(y) + r.x;
    if (mode == TPutMode::Opaque) {
      std::copy_n(from, r.width, to);
    } else {
      for (int x = 0; x < r.width; ++x) {
        if (from[x] == kBlack) to[x] = kBlack;
      }
    }
  }
  return r;
}

}  // namespace vk
