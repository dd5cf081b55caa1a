// A PNG's bytes read whole, as they come and with every chunk's checksum made right, so that
// changed bytes reach the header, the palette and the image data: a picture or one of the
// reader's errors, never a crash. A picture read has no bits above its 24 colour bits, and
// written back in the form it was read in, it reads back the same.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/sys_file.h"
#include "picture/png_file.h"

namespace {

// Keeps each run quick and small; larger sizes take the same path up to the allocation.
constexpr long long kFuzzMaxPixels = 1LL << 16;
constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kChunkFrame = 12;  // length, type and checksum around the data

// The chunks' CRC-32 (polynomial 0xEDB88320, reflected).
std::uint32_t Crc(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// `bytes` with the checksum of every whole chunk after the signature made right.
std::string WithChecksums(std::string bytes) {
  std::size_t at = kSignatureSize;
  while (at + kChunkFrame <= bytes.size()) {
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < 4; ++i)
      length = length << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    if (length > bytes.size() - at - kChunkFrame) break;
    const std::uint32_t crc = Crc(std::string_view(bytes).substr(at + 4, 4 + length));
    for (std::size_t i = 0; i < 4; ++i) {
      bytes[at + 8 + length + i] = static_cast<char>(crc >> (24 - 8 * i));
    }
    at += kChunkFrame + length;
  }
  return bytes;
}

void ReadAndWriteBack(std::string_view bytes) {
  vk::TMemorySource source(bytes);
  vk::TPngPicture read;
  try {
    read = vk::TPngReader(source, kFuzzMaxPixels).Read();
  } catch (const vk::EVornakelpidError&) {
    return;
  }
  const vk::TBitmap& picture = read.picture;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) > vk::kWhite) std::abort();
    }
  }
  // A 0-byte input is the one empty picture, which PNG cannot hold.
  if (picture.Empty()) return;
  if (vk::DecodePng(vk::EncodePng(picture, read.format)) != picture) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAndWriteBack(bytes);
  ReadAndWriteBack(WithChecksums(std::string(bytes)));
  return 0;
}
