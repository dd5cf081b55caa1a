// Picture files of either kind the program reads and writes, told apart by the name alone: a
// name ending in ".png", in any case, is a PNG file, and any other name a BMP file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/formats.h"
#include "picture/bitmap.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"

namespace vk {

// Png for a name ending in ".png", in any case, and Bmp for any other.
TFormat PictureFormatOf(std::string_view path);

// The form a picture was read in, of either kind; by default the BMP default, 32 bits.
using TPictureFormat = std::variant<TBmpFormat, TPngFormat>;

// A picture that is no longer the file it was read from: a run-length BMP form keeps its table
// but not the file's bytes, and is written uncompressed from now on.
void ForgetFileBytes(TPictureFormat& format);

struct TPicture {
  TBitmap picture;
  TPictureFormat format;
};

// A picture file open for reading, its headers read and checked, of the kind its name tells:
// the errors of TBmpFile or TPngFile.
class TPictureFile {
 public:
  explicit TPictureFile(const std::string& path);
  ~TPictureFile();

  int Width() const;
  int Height() const;
  TPicture Read();

 private:
  std::optional<TBmpFile> bmp_;
  std::optional<TPngFile> png_;
};

// Writes the picture atomically as a file of the kind its name tells: in `format` where it is of
// that kind, else in that kind's default form. The errors of SaveBmpFile or SavePngFile.
void SavePictureFile(const TBitmap& picture, const std::string& path,
                     const TPictureFormat& format = {});

}  // namespace vk
