// Reading and writing PNG files, through libspng. A picture is read into 32-bit colours and
// remembers the form it was read in, so that it is written back in that form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/sys_file.h"
#include "picture/bitmap.h"
#include "picture/picture_io.h"

namespace vk {

// A pixel that is not fully opaque reads as drawn over white. A pixel that is neither opaque
// black nor opaque white never reads as either: where drawing it over white, or bringing a
// 16-bit level to 8 bits, would make it pure black or pure white, it reads as one of these.
// So only opaque black is a set bit, and the import's notice counts every other pixel that a
// save writes white.
inline constexpr TColor kPngNearBlack = 0x010101;
inline constexpr TColor kPngNearWhite = 0xFEFEFE;

// The colour types of the PNG header.
enum class TPngColourType : std::uint8_t {
  Grey = 0,
  Rgb = 2,
  Palette = 3,
  GreyAlpha = 4,
  Rgba = 6,
};

// The form a picture was read in, and so is written in; by default 1 bit with a palette of
// white and black, a set bit black.
struct TPngFormat {
  TPngColourType colourType = TPngColourType::Palette;
  int bitDepth = 1;  // 1, 2, 4, 8 or 16, as the colour type allows
  // Palette forms: the entries in file order, each as its pixels read (its transparency drawn
  // over white). Written back opaque.
  std::vector<TColor> palette = {kWhite, kBlack};
  bool interlaced = false;  // Adam7

  friend bool operator==(const TPngFormat&, const TPngFormat&) = default;
};

struct TPngPicture {
  TBitmap picture;
  TPngFormat format;
};

// A PNG's header, read and checked when it is made, and its pixels on demand. Reads from
// `source` only the signature and the header until Read(), then the chunks up to the end one.
class TPngReader {
 public:
  // A 0-byte source is a 0 x 0 picture. Raises EReadError for a source that ends inside the
  // signature or the header, EInvalidGraphic for any other signature or a header no PNG has,
  // then EOSError(8) for a picture of more than `maxPixels` pixels (at most kMaxBmpPixels).
  // What `source` throws passes through.
  explicit TPngReader(TByteSource& source, long long maxPixels = kMaxBmpPixels);
  ~TPngReader();
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture and its form; once. Raises EReadError for data that end before the picture
  // does, EInvalidGraphic for damaged chunks or image data, or more texts than libspng keeps,
  // EInOutError(223) for a file read past kMaxReadBytes or a kept chunk longer than that. An
  // ancillary chunk with a wrong checksum is skipped, as libpng skips it.
  TPngPicture Read();

 private:
  struct TDecoder;
  std::unique_ptr<TDecoder> decoder_;  // none for a 0-byte source
  int width_ = 0;
  int height_ = 0;
};

// A PNG file open for reading, its header read and checked (see TPictureFileOf).
using TPngFile = TPictureFileOf<TPngReader>;

// The picture of a PNG file, whatever its size.
TBitmap LoadPngFile(const std::string& path);

// The picture of a PNG file's bytes, whatever its size up to `maxPixels`.
TBitmap DecodePng(std::string_view bytes, long long maxPixels = kMaxBmpPixels);

// Whether every colour of `picture` can be written exactly in `format`: a valid colour type and
// depth, and each colour in the palette, a grey the depth has, or any colour for RGB.
bool FormatHolds(const TPngFormat& format, const TBitmap& picture);

// The PNG file of a picture, opaque, in `format` where that holds every colour. Otherwise: 1 bit
// with white and black where those are its only colours, else an 8-bit palette (white, black,
// then the other colours in the order they come, row by row) up to 256 colours, else 8-bit RGB.
// Raises EOSError(8) for a picture of more than kMaxBmpPixels pixels, EInvalidGraphic for an
// empty one, which PNG cannot hold.
void WritePng(const TBitmap& picture, const TPngFormat& format, TByteSink& sink);
std::string EncodePng(const TBitmap& picture, const TPngFormat& format = {});

// Writes the picture atomically as a PNG file. Raises EFCreateError or EWriteError; on failure
// an existing file is left as it was.
void SavePngFile(const TBitmap& picture, const std::string& path, const TPngFormat& format = {});

}  // namespace vk
