// A BMP encoder of the tests' own, for every form the reader accepts. It works from the
// colours of a source picture and computes by itself the picture a correct reader gives back,
// so that it checks the reader instead of repeating it.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "picture/bitmap.h"

namespace vk::test {

// Information header forms, by size: 12 (core), 40, 52 and 56 (masks inside), 108 (V4), 124 (V5).
enum class BmpHeader { Core, Info, V2, V3, V4, V5 };

// The compression field: none, bit fields (3), bit fields with alpha (6), RLE8 (1), RLE4 (2).
enum class BmpCompression { Rgb, Bitfields, AlphaBitfields, Rle8, Rle4 };

// Offsets of header fields in a file with a 40-byte or longer information header.
inline constexpr std::size_t kBmpFileSizeAt = 2;
inline constexpr std::size_t kBmpPixelOffsetAt = 10;
inline constexpr std::size_t kBmpHeaderSizeAt = 14;
inline constexpr std::size_t kBmpWidthAt = 18;
inline constexpr std::size_t kBmpHeightAt = 22;
inline constexpr std::size_t kBmpPlanesAt = 26;
inline constexpr std::size_t kBmpBitsAt = 28;
inline constexpr std::size_t kBmpCompressionAt = 30;
inline constexpr std::size_t kBmpColoursUsedAt = 46;
inline constexpr std::size_t kBmpInfoEnd = 54;

// How a picture is to be written.
struct BmpForm {
  std::string name;
  BmpHeader header = BmpHeader::Info;
  int bits = 24;
  BmpCompression compression = BmpCompression::Rgb;
  bool topDown = false;
  // Red, green, blue and alpha masks of bit fields; also written into V2..V5 headers.
  std::array<std::uint32_t, 4> masks{};
  // The colour count written in the header; 0 writes the full table of 2^bits entries.
  int coloursUsed = 0;
  // Bytes left between the colour table and the pixel data (the offset says where rows start).
  int gap = 0;
  // Writes 0 as the size of the pixel data.
  bool zeroImageSize = false;
  // RLE: white pixels are skipped with delta codes instead of being coded.
  bool rleDelta = false;
};

// Test names show the form's name.
inline void PrintTo(const BmpForm& form, std::ostream* os) { *os << form.name; }

struct EncodedBmp {
  std::string bytes;
  TBitmap expected;  // what a correct reader makes of `bytes`
  std::size_t pixelOffset = 0;
};

// Encodes `source` in `form`. Palette forms take the picture's colours in order of first use
// and throw std::invalid_argument when they do not fit; bit-field and 16-bit forms quantise
// each channel to its mask.
EncodedBmp EncodeTestBmp(const TBitmap& source, const BmpForm& form);

// A file from raw parts: the headers of `form` for a width x height picture, `palette` as the
// colour table (colours 0x00RRGGBB; the header's count is form.coloursUsed), then `pixelData`
// as it stands.
std::string AssembleBmp(const BmpForm& form, int width, int height,
                        const std::vector<TColor>& palette, const std::string& pixelData);

// Colour i of a 256-colour set of distinct colours: 0 is white, 1 black.
TColor TestColour(int i);

// A width x height picture using the first `colours` colours of TestColour (runs of one colour,
// white and black stretches, and changing pixels), or, with colours == 0, any colours.
TBitmap PatternPicture(int width, int height, int colours);

void PutLe16(std::string& out, std::size_t at, std::uint16_t value);
void PutLe32(std::string& out, std::size_t at, std::uint32_t value);

}  // namespace vk::test
