#include "picture/bmp_file.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <unordered_map>

#include "base/errors.h"

namespace vk {
namespace {

// File header: "BM", file size, two reserved words, offset of the pixel data.
constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kPixelOffsetField = 10;
constexpr std::uint64_t kInfoStart = kFileHeaderSize;

// Information header sizes: the old core form, the usual one, the forms holding masks, and the
// longest (V5), of which no field past the masks is read.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgbMasksHeaderSize = 52;  // red, green and blue masks inside
constexpr std::uint32_t kLongestHeaderSize = 124;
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
constexpr std::uint32_t kMaxTableBits = 8;

// Default channel masks: 5-5-5 for 16 bits, 8-8-8 for 24 and 32 bits.
constexpr std::array<std::uint32_t, 3> kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

// RLE escapes: a zero count followed by one of these.
constexpr std::uint8_t kRleEndOfLine = 0;
constexpr std::uint8_t kRleEndOfPicture = 1;
constexpr std::uint8_t kRleDelta = 2;

// Rows are padded to a multiple of this many bytes.
constexpr std::uint64_t kRowAlignment = 4;
// Uncompressed rows are read about this many bytes at a time.
constexpr std::uint64_t kRowChunk = 1 << 16;

// Little-endian fields; the caller has checked that they lie inside `b`.
std::uint32_t Le16(std::string_view b, std::uint64_t at) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}
std::uint32_t Le32(std::string_view b, std::uint64_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

void PutLe16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& out, std::uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

std::uint64_t Stride(std::uint64_t width, std::uint64_t bits) {
  return (width * bits + 8 * kRowAlignment - 1) / (8 * kRowAlignment) * kRowAlignment;
}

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
  // The channel bits that read back as `level` (0 to 255), if there are any.
  std::optional<std::uint32_t> Bits(std::uint32_t level) const {
    if (max_ == 0) return level == 0 ? std::optional<std::uint32_t>(0) : std::nullopt;
    const std::uint64_t nearest = (std::uint64_t{level} * max_ + 127) / 255;
    for (std::uint64_t v : {nearest, nearest + 1, nearest - 1}) {
      if (v <= max_ && Scale(static_cast<std::uint32_t>(v)) == level) {
        return static_cast<std::uint32_t>(v) << shift_;
      }
    }
    return std::nullopt;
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

// The three channels of pixels `bits` wide.
struct TChannels {
  TChannels(const std::array<std::uint32_t, 3>& masks, std::uint32_t bits)
      : red(masks[0]),
        green(masks[1]),
        blue(masks[2]),
        pixelMask(bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1) {}
  TColor Of(std::uint32_t v) const { return Rgb(red.Of(v), green.Of(v), blue.Of(v)); }
  // The pixel value that reads back as `c`, if the channels hold it. Masks with gaps, that
  // overlap or that reach past the pixel's bits hold fewer colours than their widths say: the
  // value is read back to be sure.
  std::optional<std::uint32_t> Bits(TColor c) const {
    const auto r = red.Bits(Red(c)), g = green.Bits(Green(c)), b = blue.Bits(Blue(c));
    if (!r || !g || !b) return std::nullopt;
    const std::uint32_t v = (*r | *g | *b) & pixelMask;
    if (Of(v) != c) return std::nullopt;
    return v;
  }
  TChannel red, green, blue;
  std::uint32_t pixelMask;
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

// What the rows are made of.
struct TRowsLayout {
  std::int64_t width;
  std::int64_t height;
  bool topDown;
  std::uint32_t bits;
  std::array<std::uint32_t, 3> masks;
  const std::array<TColor, 256>& palette;
};

// Uncompressed rows from row `first` on, in file order; rows or pixels that the data do not reach
// stay white.
void DecodeRows(const TRowsLayout& l, std::string_view data, std::int64_t first, TBitmap& picture) {
  const std::uint64_t width = static_cast<std::uint64_t>(l.width);
  const std::uint64_t stride = Stride(width, l.bits);
  const std::uint64_t bytesPerPixel = l.bits / 8;
  const TChannels channels(l.masks, l.bits);
  const bool plain32 = l.bits == 32 && l.masks == kMasks888;
  for (std::int64_t r = first; r < l.height; ++r) {
    const std::uint64_t rowStart = static_cast<std::uint64_t>(r - first) * stride;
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
          out[x] = channels.Of(row[2 * x] | static_cast<std::uint32_t>(row[2 * x + 1]) << 8);
        }
        break;
      case 32:
        for (std::uint64_t x = 0; x < count; ++x) {
          const std::uint8_t* p = row + 4 * x;
          out[x] = plain32 ? Rgb(p[2], p[1], p[0])
                           : channels.Of(p[0] | p[1] << 8 | p[2] << 16 |
                                         static_cast<std::uint32_t>(p[3]) << 24);
        }
        break;
    }
  }
}

// Run-length rows of 8 or 4 bits. Pixels outside the picture are dropped; pixels the codes
// never reach stay white; data ending without its end code ends the picture there.
void DecodeRle(const TRowsLayout& l, std::string_view data, TBitmap& picture) {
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

bool IsRle(const TBmpFormat& format) {
  return format.compression == TBmpCompression::Rle8 || format.compression == TBmpCompression::Rle4;
}

std::array<std::uint32_t, 3> MasksOf(const TBmpFormat& format) {
  if (format.compression == TBmpCompression::Bitfields) return format.masks;
  return format.bits == 16 ? kMasks555 : kMasks888;
}

// Colour table indices by colour: the first entry of each colour. Only colours in the table: an
// index past it is black to this program's reader only.
class TIndexOf {
 public:
  explicit TIndexOf(const TBmpFormat& format) {
    if (format.bits > static_cast<int>(kMaxTableBits)) return;
    for (std::size_t i = 0; i < format.palette.size(); ++i) {
      index_.emplace(format.palette[i], static_cast<std::uint8_t>(i));
    }
  }
  std::optional<std::uint8_t> Of(TColor c) const {
    const auto found = index_.find(c);
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::unordered_map<TColor, std::uint8_t> index_;
};

// Writes rows of a picture in a form that holds all its colours.
class TRowEncoder {
 public:
  explicit TRowEncoder(const TBmpFormat& format)
      : format_(format),
        index_(format),
        channels_(MasksOf(format), static_cast<std::uint32_t>(format.bits)),
        plain_(format.bits == 32 && MasksOf(format) == kMasks888) {}

  // One row, padded.
  void Encode(const TColor* row, int width, std::string& out) {
    out.assign(Stride(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(format_.bits)),
               '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    for (int x = 0; x < width; ++x) {
      const TColor c = row[x];
      switch (format_.bits) {
        case 1:
          at[x / 8] = static_cast<std::uint8_t>(at[x / 8] | Code(c) << (7 - x % 8));
          break;
        case 4:
          at[x / 2] = static_cast<std::uint8_t>(at[x / 2] | Code(c) << (x % 2 ? 0 : 4));
          break;
        case 8:
          at[x] = static_cast<std::uint8_t>(Code(c));
          break;
        case 24:
          at[3 * x] = static_cast<std::uint8_t>(Blue(c));
          at[3 * x + 1] = static_cast<std::uint8_t>(Green(c));
          at[3 * x + 2] = static_cast<std::uint8_t>(Red(c));
          break;
        default: {  // 16 and 32 bits, little-endian
          const std::uint32_t v = plain_ ? c : Code(c);
          for (int i = 0; i < format_.bits / 8; ++i) {
            at[format_.bits / 8 * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
          }
        }
      }
    }
  }

 private:
  // The table index or the pixel value of a colour; neighbouring pixels mostly share one.
  std::uint32_t Code(TColor c) {
    if (!known_ || c != lastColour_) {
      lastColour_ = c;
      lastCode_ =
          format_.bits <= static_cast<int>(kMaxTableBits) ? *index_.Of(c) : *channels_.Bits(c);
      known_ = true;
    }
    return lastCode_;
  }

  const TBmpFormat& format_;
  const TIndexOf index_;
  const TChannels channels_;
  const bool plain_;
  bool known_ = false;
  TColor lastColour_ = 0;
  std::uint32_t lastCode_ = 0;
};

}  // namespace

TBmpReader::TBmpReader(TByteSource& source, long long maxPixels) : source_(source) {
  ReadHeaders(maxPixels);
}

bool TBmpReader::Reaches(std::uint64_t end) {
  return end == 0 || source_.Read(end - 1, 1).size() == 1;
}

void TBmpReader::ReadHeaders(long long maxPixels) {
  const std::string b = source_.Read(0, kInfoStart + kLongestHeaderSize);
  if (b.empty()) return;  // a 0-byte file: an empty picture
  const std::uint64_t size = b.size();
  if (size < kFileHeaderSize) throw EReadError();
  if (b[0] != 'B' || b[1] != 'M') throw EInvalidGraphic();
  const std::uint64_t pixelOffset = Le32(b, kPixelOffsetField);

  if (size < kInfoStart + kHeaderSizeFieldBytes) throw EReadError();
  const std::uint32_t headerSize = Le32(b, kInfoStart);
  if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize) throw EInvalidGraphic();
  const std::uint64_t headerEnd = kInfoStart + headerSize;
  if (!Reaches(headerEnd)) throw EReadError();

  const bool core = headerSize == kCoreHeaderSize;
  std::uint32_t planes = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t coloursUsed = 0;
  std::uint32_t bits = 0;
  if (core) {
    width_ = Le16(b, kInfoStart + kCoreWidth);
    height_ = Le16(b, kInfoStart + kCoreHeight);
    planes = Le16(b, kInfoStart + kCorePlanes);
    bits = Le16(b, kInfoStart + kCoreBits);
  } else {
    width_ = static_cast<std::int32_t>(Le32(b, kInfoStart + kInfoWidth));
    height_ = static_cast<std::int32_t>(Le32(b, kInfoStart + kInfoHeight));
    planes = Le16(b, kInfoStart + kInfoPlanes);
    bits = Le16(b, kInfoStart + kInfoBits);
    compression = Le32(b, kInfoStart + kInfoCompression);
    coloursUsed = Le32(b, kInfoStart + kInfoColoursUsed);
  }
  if (planes != 1 || !KnownBits(bits) || !CompressionFits(compression, bits) || width_ < 0) {
    throw EInvalidGraphic();
  }
  if (height_ < 0) {
    topDown_ = true;
    height_ = -height_;
  }
  format_.bits = static_cast<int>(bits);
  format_.compression = compression == kBiRle8   ? TBmpCompression::Rle8
                        : compression == kBiRle4 ? TBmpCompression::Rle4
                        : compression == kBiRgb  ? TBmpCompression::None
                                                 : TBmpCompression::Bitfields;

  // Bit-field masks lie inside the longer headers, or follow a 40-byte one.
  std::uint64_t tableStart = headerEnd;
  format_.masks = bits == 16 ? kMasks555 : kMasks888;
  if (format_.compression == TBmpCompression::Bitfields) {
    std::string masks;
    if (headerSize >= kRgbMasksHeaderSize) {
      masks = b.substr(kInfoStart + kInfoMasks, kRgbMaskCount * kMaskBytes);
    } else {
      const std::uint64_t count = compression == kBiAlphaBitfields ? kRgbaMaskCount : kRgbMaskCount;
      tableStart = headerEnd + count * kMaskBytes;
      masks = source_.Read(headerEnd, count * kMaskBytes);
      if (masks.size() < count * kMaskBytes) throw EReadError();
    }
    for (std::uint64_t i = 0; i < kRgbMaskCount; ++i)
      format_.masks[i] = Le32(masks, i * kMaskBytes);
  }

  ReadColourTable(tableStart, pixelOffset, coloursUsed, core);

  maxPixels = std::min(maxPixels, kMaxBmpPixels);
  if (width_ > maxPixels || height_ > maxPixels || width_ * height_ > maxPixels) {
    throw EOSError(kErrNotEnoughMemory);
  }
}

void TBmpReader::ReadColourTable(std::uint64_t tableStart, std::uint64_t pixelOffset,
                                 std::uint64_t coloursUsed, bool core) {
  // 0 colours used means the full table; a table whose length is given must lie within the
  // file, even where the pixel offset cuts it short.
  const std::uint64_t entrySize = core ? kCoreEntrySize : kInfoEntrySize;
  const auto bits = static_cast<std::uint32_t>(format_.bits);
  const std::uint64_t full = bits <= kMaxTableBits ? std::uint64_t{1} << bits : 0;
  const std::uint64_t declared =
      bits <= kMaxTableBits && (core || coloursUsed == 0) ? full : coloursUsed;
  if (!core && coloursUsed != 0 && !Reaches(tableStart + declared * entrySize)) {
    throw EReadError();
  }
  // The rows begin where the file says; an offset pointing into the headers is taken as rows
  // right after the table, and a table reaching past the offset ends there. Of a longer table
  // than the bits can index, the first entries are used; past 8 bits the table is skipped.
  std::uint64_t used = std::min(declared, full);
  if (pixelOffset >= tableStart && pixelOffset < tableStart + used * entrySize) {
    used = (pixelOffset - tableStart) / entrySize;
  }
  pixelStart_ = pixelOffset >= tableStart ? pixelOffset : tableStart + declared * entrySize;
  if (used == 0) return;
  const std::string table = source_.Read(tableStart, used * entrySize);
  if (table.size() < used * entrySize) throw EReadError();
  for (std::uint64_t i = 0; i < used; ++i) {
    const std::uint64_t at = i * entrySize;
    palette_[i] =
        Rgb(static_cast<std::uint8_t>(table[at + 2]), static_cast<std::uint8_t>(table[at + 1]),
            static_cast<std::uint8_t>(table[at]));
    format_.palette.push_back(palette_[i]);
  }
}

TBmpPicture TBmpReader::Read() {
  TBmpPicture result{TBitmap(Width(), Height()), format_};
  if (result.picture.Empty()) return result;
  const TRowsLayout layout{
      width_, height_, topDown_, static_cast<std::uint32_t>(format_.bits), format_.masks, palette_};
  if (IsRle(format_)) {
    // A run-length file is kept whole, to be written back as it was read.
    std::string file = source_.Read(0, kMaxReadBytes);
    const std::string_view data =
        pixelStart_ < file.size() ? std::string_view(file).substr(pixelStart_) : std::string_view();
    DecodeRle(layout, data, result.picture);
    if (file.size() < kMaxReadBytes) result.format.fileBytes = std::move(file);
  } else {
    // Read a few rows at a time into one reused buffer.
    const std::uint64_t stride = Stride(static_cast<std::uint64_t>(width_), format_.bits);
    const std::int64_t rows =
        static_cast<std::int64_t>(std::max<std::uint64_t>(1, kRowChunk / stride));
    for (std::int64_t first = 0; first < height_; first += rows) {
      const std::int64_t count = std::min(rows, height_ - first);
      const std::uint64_t wanted = static_cast<std::uint64_t>(count) * stride;
      const std::string data =
          source_.Read(pixelStart_ + static_cast<std::uint64_t>(first) * stride,
                       static_cast<std::size_t>(wanted));
      DecodeRows(layout, data, first, result.picture);
      if (data.size() < wanted) break;
    }
  }
  return result;
}

TBitmap LoadBmpFile(const std::string& path) { return TBmpFile(path).Read().picture; }

TBitmap DecodeBmp(std::string_view bytes, long long maxPixels) {
  TMemorySource source(bytes);
  return TBmpReader(source, maxPixels).Read().picture;
}

bool FormatHolds(const TBmpFormat& format, const TBitmap& picture) {
  if (format.bits <= static_cast<int>(kMaxTableBits)) {
    const TIndexOf index(format);
    return AllPixels(picture, [&index](TColor c) { return index.Of(c).has_value(); });
  }
  if (format.bits == 24 || (format.bits == 32 && format.compression == TBmpCompression::None)) {
    return true;
  }
  const TChannels channels(MasksOf(format), static_cast<std::uint32_t>(format.bits));
  return AllPixels(picture, [&channels](TColor c) { return channels.Bits(c).has_value(); });
}

void WriteBmp(const TBitmap& picture, const TBmpFormat& requested, TByteSink& sink) {
  const long long pixels = static_cast<long long>(picture.Width()) * picture.Height();
  if (pixels > kMaxBmpPixels) throw EOSError(kErrNotEnoughMemory);
  if (IsRle(requested) && !requested.fileBytes.empty()) {
    sink.Write(requested.fileBytes);
    return;
  }
  TBmpFormat format;  // 32 bits, for a picture the requested form cannot hold
  if (FormatHolds(requested, picture)) {
    format.bits = requested.bits;
    format.compression = requested.compression == TBmpCompression::Bitfields
                             ? TBmpCompression::Bitfields
                             : TBmpCompression::None;
    format.palette = requested.palette;
    format.masks = requested.masks;
  }
  const bool bitfields = format.compression == TBmpCompression::Bitfields;
  const auto entries = static_cast<std::uint32_t>(format.palette.size());
  const auto width = static_cast<std::uint32_t>(picture.Width());
  const auto height = static_cast<std::uint32_t>(picture.Height());
  const auto stride =
      static_cast<std::uint32_t>(Stride(width, static_cast<std::uint64_t>(format.bits)));
  const std::uint32_t imageSize = stride * height;
  const std::uint32_t pixelOffset = static_cast<std::uint32_t>(
      kFileHeaderSize + kInfoHeaderSize + (bitfields ? kRgbMaskCount * kMaskBytes : 0) +
      entries * kInfoEntrySize);

  std::string head = "BM";
  PutLe32(head, pixelOffset + imageSize);
  PutLe32(head, 0);  // two reserved words
  PutLe32(head, pixelOffset);
  PutLe32(head, kInfoHeaderSize);
  PutLe32(head, width);
  PutLe32(head, height);  // positive: bottom-up
  PutLe16(head, 1);       // planes
  PutLe16(head, static_cast<std::uint32_t>(format.bits));
  PutLe32(head, bitfields ? kBiBitfields : kBiRgb);
  PutLe32(head, imageSize);
  PutLe32(head, 0);  // horizontal resolution
  PutLe32(head, 0);  // vertical resolution
  PutLe32(head, entries);
  PutLe32(head, 0);  // important colours
  if (bitfields) {
    for (std::uint32_t mask : format.masks) PutLe32(head, mask);
  }
  for (TColor c : format.palette) PutLe32(head, c);  // blue, green, red, 0
  sink.Write(head);

  TRowEncoder encoder(format);
  std::string row;
  for (int y = picture.Height() - 1; y >= 0; --y) {
    encoder.Encode(picture.Row(y), picture.Width(), row);
    sink.Write(row);
  }
}

std::string EncodeBmp(const TBitmap& picture, const TBmpFormat& format) {
  TStringSink sink;
  // Room for the largest form, 32 bits with masks and a full table: one allocation.
  constexpr std::size_t kLargestHeaders =
      kFileHeaderSize + kInfoHeaderSize + kRgbMaskCount * kMaskBytes + 256 * kInfoEntrySize;
  sink.Bytes().reserve(kLargestHeaders + static_cast<std::size_t>(picture.BytesPerLine()) *
                                             static_cast<std::size_t>(picture.Height()));
  WriteBmp(picture, format, sink);
  return std::move(sink.Bytes());
}

void SaveBmpFile(const TBitmap& picture, const std::string& path, const TBmpFormat& format) {
  SaveWholeFile(path, [&](TByteSink& sink) { WriteBmp(picture, format, sink); });
}

}  // namespace vk
