/*
 * Decodes an uncompressed or bit-field BMP from a byte string into a TBitmap, and returns the
 * header values, masks and colour table with it. ReadTestBmp takes the header, masks and table in
 * file order, then finds the rows through the stored pixel offset. Past the signature, bytes are
 * fetched through Le, so a truncated file ends in an exception.
 */
#include "support/bmp_reader.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace vk::test {
namespace {

// Little-endian read from the highest byte down. The cast to an unsigned byte stops a char of 0x80
// or more from sign-extending over the bytes already gathered.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > b.size()) throw std::runtime_error("file too short");
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// A channel under `mask`, read back to 0..255 by rounding.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const double max = static_cast<double>(mask >> shift);
  return static_cast<std::uint32_t>(std::lround(((pixel & mask) >> shift) * 255.0 / max));
}

}  // namespace

ReadBack ReadTestBmp(const std::string& b) {
  if (b.substr(0, 2) != "BM") throw std::runtime_error("no BM");
  ReadBack r;
  r.fileSize = Le(b, 2, 4);
  r.pixelOffset = Le(b, 10, 4);
  r.headerSize = Le(b, 14, 4);
  if (r.headerSize != 40) throw std::runtime_error("not a 40-byte header");
  r.width = static_cast<int>(Le(b, 18, 4));
  r.height = static_cast<int>(Le(b, 22, 4));
  if (Le(b, 26, 2) != 1) throw std::runtime_error("planes");
  r.bits = static_cast<int>(Le(b, 28, 2));
  r.compression = Le(b, 30, 4);
  r.imageSize = Le(b, 34, 4);
  r.coloursUsed = Le(b, 46, 4);
  std::size_t at = 54;
  if (r.compression == 3) {
    for (auto& mask : r.masks) {
      mask = Le(b, at, 4);
      at += 4;
    }
  } else if (r.compression != 0) {
    throw std::runtime_error("compressed");
  } else if (r.bits == 16) {
    r.masks = {0x7C00, 0x03E0, 0x001F};
  } else {
    r.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }
  // Zero means a full table only up to 8 bits; above that it means no table, though a non-zero
  // count is still read.
  const std::uint32_t entries = r.bits <= 8 && r.coloursUsed == 0 ? 1u << r.bits : r.coloursUsed;
  for (std::uint32_t i = 0; i < entries; ++i, at += 4) r.palette.push_back(Le(b, at, 4) & 0xFFFFFF);

  const std::size_t stride = (static_cast<std::size_t>(r.width) * r.bits + 31) / 32 * 4;
  r.picture = TBitmap(r.width, r.height);
  for (int row = 0; row < r.height; ++row) {
    const std::size_t start = r.pixelOffset + static_cast<std::size_t>(row) * stride;
    const int y = r.height - 1 - row;
    for (int x = 0; x < r.width; ++x) {
      TColor c = 0;
      if (r.bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * r.bits;
        const std::uint32_t byte = Le(b, start + bit / 8, 1);
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half.
        const std::uint32_t index = byte >> (8 - r.bits - bit % 8) & ((1u << r.bits) - 1);
        c = index < r.palette.size() ? r.palette[index] : kBlack;
      } else {
        const std::uint32_t v =
            Le(b, start + static_cast<std::size_t>(x) * (r.bits / 8), r.bits / 8);
        c = Channel(v, r.masks[0]) << 16 | Channel(v, r.masks[1]) << 8 | Channel(v, r.masks[2]);
      }
      r.picture.SetPixel(x, y, c);
    }
  }
  // Catches both missing rows and stray bytes after them.
  if (r.pixelOffset + stride * static_cast<std::size_t>(r.height) != b.size()) {
    throw std::runtime_error("the file does not end with the last row");
  }
  return r;
}

}  // namespace vk::test
