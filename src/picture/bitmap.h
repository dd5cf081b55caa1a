// A picture of 32-bit colours 0x00RRGGBB, rows top to bottom, contiguous, 4 bytes per pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace vk {

using TColor = std::uint32_t;
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;

// Picture files, BMP or PNG, of more pixels than this are refused with EOSError(8).
inline constexpr long long kMaxBmpPixels = 1LL << 28;

// A colour's channels, 0 to 255, and the colour of three channels.
constexpr std::uint32_t Red(TColor c) { return (c >> 16) & 0xFF; }
constexpr std::uint32_t Green(TColor c) { return (c >> 8) & 0xFF; }
constexpr std::uint32_t Blue(TColor c) { return c & 0xFF; }
constexpr TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r << 16 | g << 8 | b;
}

class TBitmap {
 public:
  // An empty 0 x 0 picture.
  TBitmap() = default;
  // A white picture; negative sizes count as 0.
  TBitmap(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // The colour at (x, y); white outside the picture, never a failure.
  TColor Pixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : kWhite; }
  // Sets the colour at (x, y); outside the picture nothing happens.
  void SetPixel(int x, int y, TColor c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c;
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Row y, Width() colours; 0 <= y < Height().
  TColor* Row(int y) { return pixels_.data() + Index(0, y); }
  const TColor* Row(int y) const { return pixels_.data() + Index(0, y); }
  TColor* Data() { return pixels_.data(); }
  const TColor* Data() const { return pixels_.data(); }
  int BytesPerLine() const { return width_ * static_cast<int>(sizeof(TColor)); }

  friend bool operator==(const TBitmap&, const TBitmap&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// Whether every pixel of `picture` passes `holds`, asked once for each run of one colour.
template <class F>
bool AllPixels(const TBitmap& picture, F holds) {
  TColor last = kBlack;
  bool lastHeld = false;
  for (int y = 0; y < picture.Height(); ++y) {
    const TColor* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      if (lastHeld && row[x] == last) continue;
      last = row[x];
      lastHeld = holds(last);
      if (!lastHeld) return false;
    }
  }
  return true;
}

}  // namespace vk
