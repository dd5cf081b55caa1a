// Reading and writing Windows BMP files.
#pragma once

#include <string>
#include <string_view>

#include "picture/bitmap.h"

namespace vk {

// Pictures above this many pixels are refused with EOSError(8).
inline constexpr long long kMaxBmpPixels = 1LL << 28;

// Reads a BMP file into a picture of 32-bit colours. A 0-byte file is an empty picture.
// Raises EFOpenError, EInvalidGraphic, EReadError or EOSError.
TBitmap LoadBmpFile(const std::string& path);

// The same, from bytes already in memory (a file's whole content). A picture of more than
// `maxPixels` pixels (at most kMaxBmpPixels) is refused with EOSError(8) before anything is
// allocated.
TBitmap DecodeBmp(std::string_view bytes, long long maxPixels = kMaxBmpPixels);

// The 32-bit, 40-byte-header, bottom-up BMP form of a picture. Raises EOSError(8) for a
// picture of more than kMaxBmpPixels pixels, whose size the header cannot hold.
std::string EncodeBmp(const TBitmap& picture);

// Writes the picture atomically as a 32-bit BMP file. Raises EFCreateError or EWriteError;
// on failure an existing file is left as it was.
void SaveBmpFile(const TBitmap& picture, const std::string& path);

}  // namespace vk
