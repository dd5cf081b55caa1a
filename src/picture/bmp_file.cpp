#include "picture/bmp_file.h"

#include <cstdint>

#include "firmware/errors.h"
#include "firmware/sys_file.h"

namespace vk {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize;

void PutLe16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void PutLe32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

}  // namespace

TBitmap LoadBmpFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const FileFailure& failure) {
    throw EFOpenError(path, failure.code);
  }
  return DecodeBmp(bytes);
}

TBitmap DecodeBmp(std::string_view bytes) {
  if (bytes.empty()) return TBitmap();
  throw EInvalidGraphic();
}

std::string EncodeBmp(const TBitmap& picture) {
  const auto rowBytes = static_cast<std::uint32_t>(picture.BytesPerLine());
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(picture.Height());
  std::string out;
  out.reserve(kPixelOffset + imageSize);
  out += "BM";
  PutLe32(out, kPixelOffset + imageSize);
  PutLe32(out, 0);  // two reserved words
  PutLe32(out, kPixelOffset);
  PutLe32(out, kInfoHeaderSize);
  PutLe32(out, static_cast<std::uint32_t>(picture.Width()));
  PutLe32(out, static_cast<std::uint32_t>(picture.Height()));  // positive: bottom-up
  PutLe16(out, 1);                                            // planes
  PutLe16(out, 32);                                           // bits per pixel
  PutLe32(out, 0);                                            // no compression
  PutLe32(out, imageSize);
  PutLe32(out, 0);  // horizontal resolution
  PutLe32(out, 0);  // vertical resolution
  PutLe32(out, 0);  // colours used
  PutLe32(out, 0);  // important colours
  for (int y = picture.Height() - 1; y >= 0; --y) {
    const TColor* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) PutLe32(out, row[x] & 0xFFFFFF);
  }
  return out;
}

void SaveBmpFile(const TBitmap& picture, const std::string& path) {
  try {
    WriteFileAtomically(path, EncodeBmp(picture));
  } catch (const FileFailure& failure) {
    if (failure.stage == FileFailure::Stage::Open) throw EFCreateError(path, failure.code);
    throw EWriteError();
  }
}

}  // namespace vk
