#include "picture/bmp_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "base/sys_file.h"

namespace vk {
namespace {

// File header: "BM", file size, two reserved words, offset of the pixel data.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kPixelOffsetField = 10;
constexpr std::uint64_t kInfoStart = kFileHeaderSize;

// Information header sizes: the old core form, the usual one, and the forms holding masks.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgbMasksHeaderSize = 52;  // red, green and blue masks inside
constexpr std::uint32_t kHeaderSizeFieldBytes = 4;

// Fields of the core header, from the start of the information header.
constexpr std::uint64_t kCoreWidth = 4;   // 16 bits, unsigned
constexpr std::uint64_t kCoreHeight = 6;  // 16 bits, unsigned
constexpr std::uint64_t kCorePlanes = 8;
constexpr std::uint64_t kCoreBits = 10;

// Fields of the 40-byte header and its longer forms, from the start of the information header.
constexpr std::uint64_t kInfoWidth = 4;   // 32 bits, signed
constexpr std::uint64_t kInfoHeight = 8;  // 32 bits, signed; negative for top-down rows
constexpr std::uint64_t kInfoPlanes = 12;
constexpr std::uint64_t kInfoBits = 14;
constexpr std::uint64_t kInfoCompression = 16;
constexpr std::uint64_t kInfoColoursUsed = 32;
constexpr std::uint64_t kInfoMasks = kInfoHeaderSize;  // red, green, blue masks of longer forms

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

constexpr std::uint64_t kMaskBytes = 4;
constexpr std::uint64_t kRgbMaskCount = 3;
constexpr std::uint64_t kRgbaMaskCount = 4;
constexpr std::uint64_t kCoreEntrySize = 3;  // blue, green, red
constexpr std::uint64_t kInfoEntrySize = 4;  // blue, green, red, reserved
constexpr std::uint32_t kMaxColours = 256;

// Default channel masks: 5-5-5 for 16 bits, 8-8-8 for 24 and 32 bits.
constexpr std::array<std::uint32_t, 3> kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

// RLE escapes: a zero count followed by one of these.
constexpr std::uint8_t kRleEndOfLine = 0;
constexpr std::uint8_t kRleEndOfPicture = 1;
constexpr std::uint8_t kRleDelta = 2;

// Rows are padded to a multiple of this many bytes.
constexpr std::uint64_t kRowAlignment = 4;

// What EncodeBmp writes: 32 bits per pixel, no colour table, rows right after the headers.
constexpr std::uint32_t kPixelOffset =
    static_cast<std::uint32_t>(kFileHeaderSize) + kInfoHeaderSize;
constexpr std::uint16_t kWrittenBits = 32;

// Little-endian fields; the caller has checked that they lie inside `b`.
std::uint32_t Le16(std::string_view b, std::uint64_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t Le32(std::string_view b, std::uint64_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

void PutLe16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void PutLe32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

TColor Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

// One colour channel given by a mask: its value is scaled so that a full channel is 255.
class TChannel {
 public:
  explicit TChannel(std::uint32_t mask)
      : mask_(mask),
        shift_(mask == 0 ? 0 : std::countr_zero(mask)),
        max_(mask == 0 ? 0 : mask >> shift_) {
    if (max_ < kTableLimit) {
      table_.resize(max_ + 1);
      for (std::uint32_t v = 0; v <= max_; ++v) table_[v] = Scale(v);
    }
  }
  std::uint32_t Of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask_) >> shift_;
    return table_.empty() ? Scale(v) : table_[v];
  }

 private:
  // Channels up to 12 bits wide are looked up in a table instead of divided for every pixel.
  static constexpr std::uint32_t kTableLimit = 1u << 12;

  std::uint8_t Scale(std::uint32_t v) const {
    if (max_ == 0) return 0;
    return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + max_ / 2) / max_);
  }

  std::uint32_t mask_;
  int shift_;
  std::uint32_t max_;
  std::vector<std::uint8_t> table_;
};

// What the headers say, checked.
struct TBmpLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  std::uint32_t bits = 0;
  std::uint32_t compression = kBiRgb;
  std::array<std::uint32_t, 3> masks{};
  std::array<TColor, kMaxColours> palette{};  // entries past the file's table stay black
  std::uint64_t pixelStart = 0;
};

bool KnownBits(std::uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool CompressionFits(std::uint32_t compression, std::uint32_t bits) {
  switch (compression) {
    case kBiRgb:
      return true;
    case kBiRle8:
      return bits == 8;
    case kBiRle4:
      return bits == 4;
    case kBiBitfields:
    case kBiAlphaBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

TBmpLayout ReadLayout(std::string_view b, long long maxPixels) {
  const std::uint64_t size = b.size();
  if (size < kFileHeaderSize) throw EReadError();
  if (b[0] != 'B' || b[1] != 'M') throw EInvalidGraphic();
  const std::uint64_t pixelOffset = Le32(b, kPixelOffsetField);

  if (size < kInfoStart + kHeaderSizeFieldBytes) throw EReadError();
  const std::uint32_t headerSize = Le32(b, kInfoStart);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) throw EInvalidGraphic();
  const std::uint64_t headerEnd = kInfoStart + headerSize;
  if (size < headerEnd) throw EReadError();

  TBmpLayout l;
  const bool core = headerSize == kCoreHeaderSize;
  std::uint32_t planes = 0;
  std::uint32_t coloursUsed = 0;
  if (core) {
    l.width = Le16(b, kInfoStart + kCoreWidth);
    l.height = Le16(b, kInfoStart + kCoreHeight);
    planes = Le16(b, kInfoStart + kCorePlanes);
    l.bits = Le16(b, kInfoStart + kCoreBits);
  } else {
    l.width = static_cast<std::int32_t>(Le32(b, kInfoStart + kInfoWidth));
    l.height = static_cast<std::int32_t>(Le32(b, kInfoStart + kInfoHeight));
    planes = Le16(b, kInfoStart + kInfoPlanes);
    l.bits = Le16(b, kInfoStart + kInfoBits);
    l.compression = Le32(b, kInfoStart + kInfoCompression);
    coloursUsed = Le32(b, kInfoStart + kInfoColoursUsed);
  }
  if (planes != 1 || !KnownBits(l.bits) || !CompressionFits(l.compression, l.bits) || l.width < 0 ||
      coloursUsed > kMaxColours) {
    throw EInvalidGraphic();
  }
  if (l.height < 0) {
    l.topDown = true;
    l.height = -l.height;
  }

  // Bit-field masks lie inside the longer headers, or follow a 40-byte one.
  std::uint64_t tableStart = headerEnd;
  const bool bitfields = l.compression == kBiBitfields || l.compression == kBiAlphaBitfields;
  l.masks = l.bits == 16 ? kMasks555 : kMasks888;
  if (bitfields) {
    std::uint64_t at = kInfoStart + kInfoMasks;
    if (headerSize < kRgbMasksHeaderSize) {
      const std::uint64_t count =
          l.compression == kBiAlphaBitfields ? kRgbaMaskCount : kRgbMaskCount;
      at = headerEnd;
      tableStart = headerEnd + count * kMaskBytes;
      if (size < tableStart) throw EReadError();
    }
    for (std::uint64_t i = 0; i < kRgbMaskCount; ++i) l.masks[i] = Le32(b, at + i * kMaskBytes);
  }

  // The colour table: 0 colours used means the full table; the rows begin where the file says,
  // and a table reaching past that offset ends there.
  const std::uint64_t entrySize = core ? kCoreEntrySize : kInfoEntrySize;
  std::uint64_t entries = coloursUsed;
  if (l.bits <= 8 && (core || coloursUsed == 0)) entries = std::uint64_t{1} << l.bits;
  const std::uint64_t tableEnd = tableStart + entries * entrySize;
  if (pixelOffset >= tableStart && pixelOffset < tableEnd) {
    entries = (pixelOffset - tableStart) / entrySize;
  }
  // An offset pointing into the headers is taken as rows right after the colour table.
  l.pixelStart = pixelOffset >= tableStart ? pixelOffset : tableEnd;
  if (l.bits <= 8) {
    if (size < tableStart + entries * entrySize) throw EReadError();
    for (std::uint64_t i = 0; i < entries && i < kMaxColours; ++i) {
      const std::uint64_t at = tableStart + i * entrySize;
      l.palette[i] = Rgb(static_cast<std::uint8_t>(b[at + 2]), static_cast<std::uint8_t>(b[at + 1]),
                         static_cast<std::uint8_t>(b[at]));
    }
  }

  maxPixels = std::min(maxPixels, kMaxBmpPixels);
  if (l.width > maxPixels || l.height > maxPixels || l.width * l.height > maxPixels) {
    throw EOSError(kErrNotEnoughMemory);
  }
  return l;
}

// Uncompressed rows; rows or pixels that the data do not reach stay white.
void DecodeRows(const TBmpLayout& l, std::string_view data, TBitmap& picture) {
  const std::uint64_t width = static_cast<std::uint64_t>(l.width);
  const std::uint64_t stride =
      (width * l.bits + 8 * kRowAlignment - 1) / (8 * kRowAlignment) * kRowAlignment;
  const std::uint64_t bytesPerPixel = l.bits / 8;
  const TChannel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const bool plain32 = l.bits == 32 && l.masks == kMasks888;
  for (std::int64_t r = 0; r < l.height; ++r) {
    const std::uint64_t rowStart = static_cast<std::uint64_t>(r) * stride;
    if (rowStart >= data.size()) return;
    const std::uint64_t rowBytes = std::min<std::uint64_t>(stride, data.size() - rowStart);
    const auto* row = reinterpret_cast<const std::uint8_t*>(data.data() + rowStart);
    TColor* out = picture.Row(static_cast<int>(l.topDown ? r : l.height - 1 - r));
    const std::uint64_t count =
        std::min(width, l.bits < 8 ? rowBytes * 8 / l.bits : rowBytes / bytesPerPixel);
    switch (l.bits) {
      case 1:
        for (std::uint64_t x = 0; x < count; ++x) {
          out[x] = l.palette[(row[x / 8] >> (7 - x % 8)) & 1];  // leftmost pixel in the top bit
        }
        break;
      case 4:
        for (std::uint64_t x = 0; x < count; ++x) {
          out[x] = l.palette[x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4];
        }
        break;
      case 8:
        for (std::uint64_t x = 0; x < count; ++x) out[x] = l.palette[row[x]];
        break;
      case 24:
        for (std::uint64_t x = 0; x < count; ++x) {
          const std::uint8_t* p = row + 3 * x;
          out[x] = Rgb(p[2], p[1], p[0]);
        }
        break;
      case 16:
        for (std::uint64_t x = 0; x < count; ++x) {
          const std::uint32_t v = row[2 * x] | static_cast<std::uint32_t>(row[2 * x + 1]) << 8;
          out[x] = Rgb(red.Of(v), green.Of(v), blue.Of(v));
        }
        break;
      case 32:
        for (std::uint64_t x = 0; x < count; ++x) {
          const std::uint8_t* p = row + 4 * x;
          if (plain32) {
            out[x] = Rgb(p[2], p[1], p[0]);
          } else {
            const std::uint32_t v =
                p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            out[x] = Rgb(red.Of(v), green.Of(v), blue.Of(v));
          }
        }
        break;
    }
  }
}

// Run-length rows of 8 or 4 bits. Pixels outside the picture are dropped; pixels the codes
// never reach stay white; data ending without its end code ends the picture there.
void DecodeRle(const TBmpLayout& l, std::string_view data, TBitmap& picture) {
  const bool four = l.bits == 4;
  const auto* d = reinterpret_cast<const std::uint8_t*>(data.data());
  const std::uint64_t n = data.size();
  std::uint64_t pos = 0;
  std::int64_t x = 0;
  std::int64_t y = 0;  // rows in file order
  // Writes `count` pixels from x on, pixel i having index `indexOf(i)`, clipped to the row.
  auto put = [&](std::int64_t count, auto indexOf) {
    if (y >= l.height || x >= l.width) return;
    TColor* out = picture.Row(static_cast<int>(l.topDown ? y : l.height - 1 - y));
    const std::int64_t end = std::min(l.width, x + count);
    for (std::int64_t i = 0; x + i < end; ++i) out[x + i] = l.palette[indexOf(i)];
  };
  while (pos + 2 <= n && y < l.height) {
    const std::uint8_t count = d[pos];
    const std::uint8_t value = d[pos + 1];
    pos += 2;
    if (count > 0) {
      put(count, [&](std::int64_t i) { return four ? (i % 2 ? value & 0xF : value >> 4) : value; });
      x += count;
      continue;
    }
    if (value == kRleEndOfLine) {
      x = 0;
      ++y;
    } else if (value == kRleEndOfPicture) {
      return;
    } else if (value == kRleDelta) {
      if (pos + 2 > n) return;
      x += d[pos];
      y += d[pos + 1];
      pos += 2;
    } else {
      // An absolute run of `value` pixels, its bytes padded to an even count.
      const std::uint64_t bytes = four ? (value + 1u) / 2 : value;
      const std::uint64_t have = std::min(bytes, n - pos);
      const std::int64_t pixels = std::min<std::int64_t>(value, four ? 2 * have : have);
      const std::uint8_t* run = d + pos;
      put(pixels, [&](std::int64_t i) {
        return four ? (i % 2 ? run[i / 2] & 0xF : run[i / 2] >> 4) : run[i];
      });
      x += value;
      pos += bytes + (bytes & 1);
    }
  }
}

}  // namespace

TBitmap LoadBmpFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const FileFailure& failure) {
    if (failure.stage == FileFailure::Stage::Open) throw EFOpenError(path, failure.code);
    throw EReadError();
  }
  return DecodeBmp(bytes);
}

TBitmap DecodeBmp(std::string_view bytes, long long maxPixels) {
  if (bytes.empty()) return TBitmap();
  const TBmpLayout layout = ReadLayout(bytes, maxPixels);
  TBitmap picture(static_cast<int>(layout.width), static_cast<int>(layout.height));
  if (picture.Empty()) return picture;
  // A pixel offset at or past the end of the file reads as rows stopping at once: all white.
  const std::string_view data =
      layout.pixelStart < bytes.size() ? bytes.substr(layout.pixelStart) : std::string_view();
  if (layout.compression == kBiRle8 || layout.compression == kBiRle4) {
    DecodeRle(layout, data, picture);
  } else {
    DecodeRows(layout, data, picture);
  }
  return picture;
}

std::string EncodeBmp(const TBitmap& picture) {
  const long long pixels = static_cast<long long>(picture.Width()) * picture.Height();
  if (pixels > kMaxBmpPixels) throw EOSError(kErrNotEnoughMemory);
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
  PutLe16(out, 1);                                             // planes
  PutLe16(out, kWrittenBits);
  PutLe32(out, kBiRgb);
  PutLe32(out, imageSize);
  PutLe32(out, 0);  // horizontal resolution
  PutLe32(out, 0);  // vertical resolution
  PutLe32(out, 0);  // colours used
  PutLe32(out, 0);  // important colours
  out.resize(kPixelOffset + imageSize);
  auto* at = reinterpret_cast<std::uint8_t*>(out.data() + kPixelOffset);
  for (int y = picture.Height() - 1; y >= 0; --y) {
    const TColor* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, at += 4) {
      at[0] = static_cast<std::uint8_t>(row[x]);
      at[1] = static_cast<std::uint8_t>(row[x] >> 8);
      at[2] = static_cast<std::uint8_t>(row[x] >> 16);
      at[3] = 0;  // no alpha
    }
  }
  return out;
}

void SaveBmpFile(const TBitmap& picture, const std::string& path) {
  const std::string bytes = EncodeBmp(picture);
  try {
    WriteFileAtomically(path, bytes);
  } catch (const FileFailure& failure) {
    if (failure.stage == FileFailure::Stage::Open) throw EFCreateError(path, failure.code);
    throw EWriteError();
  }
}

}  // namespace vk
