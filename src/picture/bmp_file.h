// Reading and writing Windows BMP files. A picture is read into 32-bit colours and remembers the
// form it was read in, so that it is written back in that form.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/sys_file.h"
#include "picture/bitmap.h"
#include "picture/picture_io.h"

namespace vk {

enum class TBmpCompression { None, Rle8, Rle4, Bitfields };

// The form a picture was read in, and so is written in.
struct TBmpFormat {
  int bits = 32;  // 1, 4, 8, 16, 24 or 32
  TBmpCompression compression = TBmpCompression::None;
  std::vector<TColor> palette;           // 1 to 8 bits: the colour table, as many entries as read
  std::array<std::uint32_t, 3> masks{};  // bit fields: red, green, blue
  std::string fileBytes;                 // run-length coded: the file as read

  friend bool operator==(const TBmpFormat&, const TBmpFormat&) = default;
};

struct TBmpPicture {
  TBitmap picture;
  TBmpFormat format;
};

// A BMP's headers and colour table, read and checked when it is made, and its pixels on demand.
// Reads from `source` only what the headers promise.
class TBmpReader {
 public:
  // A 0-byte source is a 0 x 0 picture. Raises, in this order: EInvalidGraphic or EReadError
  // for the headers, the masks and the colour table, then EOSError(8) for a picture of more than
  // `maxPixels` pixels (at most kMaxBmpPixels). What `source` throws passes through.
  explicit TBmpReader(TByteSource& source, long long maxPixels = kMaxBmpPixels);

  int Width() const { return static_cast<int>(width_); }
  int Height() const { return static_cast<int>(height_); }

  // The picture and its form. Rows or pixels that the data do not reach stay white; run-length
  // data are read up to kMaxReadBytes.
  TBmpPicture Read();

 private:
  void ReadHeaders(long long maxPixels);
  void ReadColourTable(std::uint64_t tableStart, std::uint64_t pixelOffset,
                       std::uint64_t coloursUsed, bool core);
  bool Reaches(std::uint64_t end);

  TByteSource& source_;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  bool topDown_ = false;
  std::uint64_t pixelStart_ = 0;
  TBmpFormat format_;
  std::array<TColor, 256> palette_{};  // entries past the file's table stay black
};

// A BMP file open for reading, its headers read and checked (see TPictureFileOf).
using TBmpFile = TPictureFileOf<TBmpReader>;

// The picture of a BMP file, whatever its size.
TBitmap LoadBmpFile(const std::string& path);

// The picture of a BMP file's bytes, whatever its size up to `maxPixels`.
TBitmap DecodeBmp(std::string_view bytes, long long maxPixels = kMaxBmpPixels);

// Whether every colour of `picture` can be written exactly in `format`: it is in the colour
// table, or the channels hold it.
bool FormatHolds(const TBmpFormat& format, const TBitmap& picture);

// The BMP file of a picture: with a 40-byte header, rows bottom-up, in `format` where that holds
// every colour and with 32 bits otherwise. A run-length coded format that still has its file
// gives that file unchanged; without it, the same bits uncompressed. Raises EOSError(8) for a
// picture of more than kMaxBmpPixels pixels.
void WriteBmp(const TBitmap& picture, const TBmpFormat& format, TByteSink& sink);
std::string EncodeBmp(const TBitmap& picture, const TBmpFormat& format = {});

// Writes the picture atomically as a BMP file. Raises EFCreateError or EWriteError; on failure
// an existing file is left as it was.
void SaveBmpFile(const TBitmap& picture, const std::string& path, const TBmpFormat& format = {});

}  // namespace vk
