// A PNG encoder and header reader of the tests' own: chunks and checksums made by hand, the
// image data through zlib alone, no PNG library. The encoder computes by itself the picture a
// correct reader gives back, so that it checks the reader instead of repeating it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture/bitmap.h"

namespace vk::test {

// The header's colour types.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

// Offsets of the header's fields in a file, which always begins with the signature and the
// header chunk.
inline constexpr std::size_t kPngSignatureSize = 8;
inline constexpr std::size_t kPngWidthAt = 16;
inline constexpr std::size_t kPngHeightAt = 20;
inline constexpr std::size_t kPngDepthAt = 24;
inline constexpr std::size_t kPngColourAt = 25;
inline constexpr std::size_t kPngCompressionAt = 26;
inline constexpr std::size_t kPngFilterAt = 27;
inline constexpr std::size_t kPngInterlaceAt = 28;
inline constexpr std::size_t kPngHeaderEnd = 33;  // after the header chunk's checksum

// How a picture is to be written.
struct PngForm {
  std::string name;
  PngColour colour = PngColour::Rgb;
  int depth = 8;
  bool interlaced = false;
  // Palette forms: the table, or empty for the picture's colours in order of first use.
  std::vector<TColor> palette = {};
  // The compressed data cut into image data chunks of this many bytes; 0 for one chunk.
  std::size_t dataChunkSize = 0;
  // Text and gamma chunks before the image data and a text chunk after it, which a reader skips.
  bool ancillary = false;
};

inline void PrintTo(const PngForm& form, std::ostream* os) { *os << form.name; }

struct EncodedPng {
  std::string bytes;
  TBitmap expected;  // what a correct reader makes of `bytes`
};

// Encodes `source`, opaque, in `form`. Grey forms take each colour's green channel at the
// nearest level of the depth; 16-bit samples are 257 times the 8-bit ones; palette forms throw
// std::invalid_argument for colours that do not fit.
EncodedPng EncodeTestPng(const TBitmap& source, const PngForm& form);

// A file from raw parts: the header of `form` for width x height, its palette as PLTE, the
// `extra` chunks (type, data) before the image data, then `rows` of samples in file order (one
// a pixel for grey and palette, two for grey and alpha, three for RGB, four for RGBA), packed
// at the form's depth, interlaced when the form is.
std::string AssemblePng(const PngForm& form, int width, int height,
                        const std::vector<std::vector<std::uint32_t>>& rows,
                        const std::vector<std::pair<std::string, std::string>>& extra = {});

// One chunk: length, type, data and checksum.
std::string PngChunk(std::string_view type, std::string_view data);

// `bytes` with the header's byte at `at` (kPngDepthAt...) or 4-byte field set, and the header's
// checksum made again.
std::string WithHeaderByte(std::string bytes, std::size_t at, std::uint8_t value);
std::string WithHeaderField(std::string bytes, std::size_t at, std::uint32_t value);

// What the header and palette of a file say; throws std::runtime_error for bytes that are not a
// sequence of well-formed chunks from a header to an end chunk.
struct PngHeader {
  int width = 0;
  int height = 0;
  int depth = 0;
  int colour = 0;
  bool interlaced = false;
  std::vector<TColor> palette;
  bool transparency = false;  // a tRNS chunk
};
PngHeader ReadTestPngHeader(const std::string& bytes);

// Big-endian fields, as PNG has them.
void PutBe32(std::string& out, std::size_t at, std::uint32_t value);

}  // namespace vk::test
