/*
 * Opens and saves pictures through the BMP or PNG code, chosen by path; the form from Read travels
 * as a variant to SavePictureFile.
 */
#include "picture/picture_file.h"

#include "base/formats.h"

namespace vk {

TFormat PictureFormatOf(std::string_view path) {
  return FormatOf(path, TContent::Picture, TUse::Read) == TFormat::Png ? TFormat::Png
                                                                        : TFormat::Bmp;
}

void ForgetFileBytes(TPictureFormat& format) {
  // Left in place, a run-length form's bytes would be written out instead of the changed picture.
  if (auto* bmp = std::get_if<TBmpFormat>(&format)) bmp->fileBytes.clear();
}

// Sets exactly one of the two readers or throws, so the other methods take an unset png_ to mean
// that bmp_ is set.
TPictureFile::TPictureFile(const std::string& path) {
  if (PictureFormatOf(path) == TFormat::Png) {
    png_.emplace(path);
  } else {
    bmp_.emplace(path);
  }
}

TPictureFile::~TPictureFile() = default;

int TPictureFile::Width() const { return png_ ? png_->Width() : bmp_->Width(); }

int TPictureFile::Height() const { return png_ ? png_->Height() : bmp_->Height(); }

TPicture TPictureFile::Read() {
  if (png_) {
    TPngPicture read = png_->Read();
    return {std::move(read.picture), std::move(read.format)};
  }
  TBmpPicture read = bmp_->Read();
  return {std::move(read.picture), std::move(read.format)};
}

void SavePictureFile(const TBitmap& picture, const std::string& path,
                     const TPictureFormat& format) {
  if (PictureFormatOf(path) == TFormat::Png) {
    // Null for a BMP form, as when a picture read from "a.bmp" is saved as "a.png".
    const auto* png = std::get_if<TPngFormat>(&format);
    SavePngFile(picture, path, png ? *png : TPngFormat());
  } else {
    const auto* bmp = std::get_if<TBmpFormat>(&format);
    SaveBmpFile(picture, path, bmp ? *bmp : TBmpFormat());
  }
}

}  // namespace vk
