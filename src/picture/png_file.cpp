#include "picture/png_file.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/errors.h"

namespace vk {
namespace {

// Adam7: the first column of each pass and the step between its columns.
constexpr std::array<int, 7> kPassFirstColumn{0, 4, 0, 2, 0, 1, 0};
constexpr std::array<int, 7> kPassColumnStep{8, 8, 4, 4, 2, 2, 1};

constexpr std::uint32_t kMax8 = 0xFF;
constexpr std::uint32_t kMax16 = 0xFFFF;
constexpr std::uint32_t kLevels8To16 = kMax16 / kMax8;  // 257: an 8-bit level's 16-bit one
constexpr int kMaxPaletteBits = 8;
constexpr std::size_t kMaxPaletteEntries = std::size_t{1} << kMaxPaletteBits;
constexpr std::size_t kChannelsRgba = 4;

// A file's layout: the signature, then chunks of a 4-byte big-endian length, a 4-byte type, the
// data and a 4-byte checksum.
constexpr std::uint64_t kSignatureBytes = 8;
constexpr std::uint64_t kChunkLengthBytes = 4;
constexpr std::uint64_t kChunkHeaderBytes = kChunkLengthBytes + 4;
constexpr std::uint64_t kChunkChecksumBytes = 4;
// The chunks libspng keeps a record of, each counted against its limit of chunks.
constexpr std::array<std::string_view, 5> kRecordedChunks = {"tEXt", "zTXt", "iTXt", "eXIf",
                                                             "sPLT"};
constexpr std::size_t kChunkScanBlock = std::size_t{1} << 16;

// The colour of a pixel of channels 0 to `max` (255 or 65535): opaque levels as they are,
// brought to 8 bits; anything less than opaque drawn over white; and only opaque black and
// opaque white read as pure black and pure white.
TColor ColourOf(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a,
                std::uint32_t max) {
  if (max == kMax8 && a == kMax8) return Rgb(r, g, b);
  const auto level = [a, max](std::uint32_t c) {
    const std::uint64_t over =
        (std::uint64_t{c} * a + std::uint64_t{max} * (max - a) + max / 2) / max;
    return static_cast<std::uint32_t>((over * kMax8 + max / 2) / max);
  };
  const TColor colour = Rgb(level(r), level(g), level(b));
  const bool opaque = a == max;
  if (colour == kBlack && !(opaque && (r | g | b) == 0)) return kPngNearBlack;
  if (colour == kWhite && !(opaque && r == max && g == max && b == max)) return kPngNearWhite;
  return colour;
}

bool IsGrey(TColor c) { return Red(c) == Green(c) && Green(c) == Blue(c); }

bool HasAlpha(TPngColourType t) {
  return t == TPngColourType::GreyAlpha || t == TPngColourType::Rgba;
}

bool ValidForm(const TPngFormat& f) {
  const int d = f.bitDepth;
  switch (f.colourType) {
    case TPngColourType::Grey:
      return d == 1 || d == 2 || d == 4 || d == 8 || d == 16;
    case TPngColourType::Palette:
      return (d == 1 || d == 2 || d == 4 || d == 8) && !f.palette.empty() &&
             f.palette.size() <= (std::size_t{1} << d);
    case TPngColourType::Rgb:
    case TPngColourType::GreyAlpha:
    case TPngColourType::Rgba:
      return d == 8 || d == 16;
  }
  return false;
}

// How many samples a pixel has in the file.
int SamplesPerPixel(TPngColourType t) {
  switch (t) {
    case TPngColourType::Grey:
    case TPngColourType::Palette:
      return 1;
    case TPngColourType::GreyAlpha:
      return 2;
    case TPngColourType::Rgb:
      return 3;
    case TPngColourType::Rgba:
      return 4;
  }
  return 0;
}

// Palette indices by colour: the first entry of each colour.
std::unordered_map<TColor, std::uint8_t> IndexOf(const std::vector<TColor>& palette) {
  std::unordered_map<TColor, std::uint8_t> index;
  for (std::size_t i = 0; i < palette.size() && i < kMaxPaletteEntries; ++i) {
    index.emplace(palette[i], static_cast<std::uint8_t>(i));
  }
  return index;
}

// The form for a picture that the requested one cannot hold.
TPngFormat FormFor(const TBitmap& picture) {
  TPngFormat format;  // white and black first
  auto index = IndexOf(format.palette);
  const bool fits = AllPixels(picture, [&](TColor c) {
    if (index.count(c) != 0) return true;
    if (format.palette.size() == kMaxPaletteEntries) return false;
    index.emplace(c, static_cast<std::uint8_t>(format.palette.size()));
    format.palette.push_back(c);
    return true;
  });
  if (!fits) {
    format.colourType = TPngColourType::Rgb;
    format.bitDepth = 8;
    format.palette.clear();
  } else if (format.palette.size() > 2) {
    format.bitDepth = kMaxPaletteBits;
  }
  return format;
}

// Rows of a picture in a form that holds all its colours, as the file has them (16-bit samples
// big-endian), before filtering.
class TRowEncoder {
 public:
  explicit TRowEncoder(const TPngFormat& format)
      : format_(format),
        index_(IndexOf(format.palette)),
        samples_(SamplesPerPixel(format.colourType)),
        greyMax_((1u << std::min(format.bitDepth, 8)) - 1) {}

  std::size_t RowBytes(int width) const {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(samples_) *
                static_cast<std::size_t>(format_.bitDepth) +
            7) /
           8;
  }

  void Encode(const TColor* row, int width, std::string& out) {
    out.assign(RowBytes(width), '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    const int depth = format_.bitDepth;
    if (depth < 8) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t v = format_.colourType == TPngColourType::Palette
                                    ? Index(row[x])
                                    : Green(row[x]) * greyMax_ / kMax8;
        const int bit = x * depth;
        at[bit / 8] = static_cast<std::uint8_t>(at[bit / 8] | v << (8 - depth - bit % 8));
      }
      return;
    }
    std::size_t i = 0;
    const auto put = [&](std::uint32_t level) {
      if (depth == 16) {
        const std::uint32_t wide = level * kLevels8To16;
        at[i++] = static_cast<std::uint8_t>(wide >> 8);
        at[i++] = static_cast<std::uint8_t>(wide);
      } else {
        at[i++] = static_cast<std::uint8_t>(level);
      }
    };
    for (int x = 0; x < width; ++x) {
      const TColor c = row[x];
      switch (format_.colourType) {
        case TPngColourType::Palette:
          at[i++] = Index(c);
          break;
        case TPngColourType::Grey:
        case TPngColourType::GreyAlpha:
          put(Green(c));
          break;
        case TPngColourType::Rgb:
        case TPngColourType::Rgba:
          put(Red(c));
          put(Green(c));
          put(Blue(c));
          break;
      }
      if (HasAlpha(format_.colourType)) put(kMax8);
    }
  }

 private:
  // The palette index of a colour; neighbouring pixels mostly share one.
  std::uint8_t Index(TColor c) {
    if (!known_ || c != lastColour_) {
      lastColour_ = c;
      lastIndex_ = index_.at(c);
      known_ = true;
    }
    return lastIndex_;
  }

  const TPngFormat& format_;
  const std::unordered_map<TColor, std::uint8_t> index_;
  const int samples_;
  const std::uint32_t greyMax_;
  bool known_ = false;
  TColor lastColour_ = 0;
  std::uint8_t lastIndex_ = 0;
};

struct TContextFree {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using TContext = std::unique_ptr<spng_ctx, TContextFree>;

// Raises the error for a libspng failure; a failure of the stream itself passes through.
[[noreturn]] void Raise(int error, const std::exception_ptr& streamFailure) {
  if (streamFailure) std::rethrow_exception(streamFailure);
  switch (error) {
    case SPNG_IO_EOF:
    case SPNG_IO_ERROR:
      throw EReadError();
    case SPNG_EMEM:
      throw EOSError(kErrNotEnoughMemory);
    case SPNG_ECHUNK_LIMITS:  // a chunk longer than a file may be read
      throw EInOutError(kErrFileTooLarge);
    default:
      throw EInvalidGraphic();
  }
}

// How many of the chunks whose header lies before `end` libspng keeps a record of.
std::uint64_t RecordedChunksBefore(TByteSource& source, std::uint64_t end) {
  std::uint64_t count = 0;
  std::string block;
  std::uint64_t blockAt = 0;
  for (std::uint64_t at = kSignatureBytes; at + kChunkHeaderBytes <= end;) {
    if (at + kChunkHeaderBytes > blockAt + block.size()) {
      blockAt = at;
      block = source.Read(at, kChunkScanBlock);
      if (block.size() < kChunkHeaderBytes) break;
    }
    const auto* header = reinterpret_cast<const std::uint8_t*>(block.data() + (at - blockAt));
    std::uint64_t length = 0;
    for (std::uint64_t i = 0; i < kChunkLengthBytes; ++i) length = length << 8 | header[i];
    const std::string_view type(reinterpret_cast<const char*>(header) + kChunkLengthBytes, 4);
    count += std::count(kRecordedChunks.begin(), kRecordedChunks.end(), type);
    at += kChunkHeaderBytes + length + kChunkChecksumBytes;
  }
  return count;
}

// Bytes read through libspng's stream, up to kMaxReadBytes; what the source throws is kept to
// be raised once libspng returns, never thrown through it.
struct TInput {
  TByteSource& source;
  std::uint64_t at = 0;
  std::exception_ptr failure;
};

int ReadInput(spng_ctx*, void* user, void* dest, std::size_t length) {
  auto& in = *static_cast<TInput*>(user);
  try {
    const std::uint64_t allowed = kMaxReadBytes - std::min(in.at, kMaxReadBytes);
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length, allowed));
    const std::string bytes = in.source.Read(in.at, wanted);
    if (bytes.size() < wanted) return SPNG_IO_EOF;
    if (wanted < length) throw EInOutError(kErrFileTooLarge);
    std::memcpy(dest, bytes.data(), length);
    in.at += length;
    return 0;
  } catch (...) {
    in.failure = std::current_exception();
    return SPNG_IO_ERROR;
  }
}

struct TOutput {
  TByteSink& sink;
  std::exception_ptr failure;
};

int WriteOutput(spng_ctx*, void* user, void* source, std::size_t length) {
  auto& out = *static_cast<TOutput*>(user);
  try {
    out.sink.Write(std::string_view(static_cast<const char*>(source), length));
    return 0;
  } catch (...) {
    out.failure = std::current_exception();
    return SPNG_IO_ERROR;
  }
}

}  // namespace

struct TPngReader::TDecoder {
  explicit TDecoder(TByteSource& source) : input{source, 0, nullptr} {}

  void Check(int error) const {
    if (error != 0) Fail(error);
  }

  // libspng reports its limit of recorded chunks as it does a chunk too large to hold: a small
  // file of a thousand texts is no picture any program writes, not a file too large.
  [[noreturn]] void Fail(int error) const {
    if (error == SPNG_ECHUNK_LIMITS && !input.failure && OverChunkLimit()) throw EInvalidGraphic();
    Raise(error, input.failure);
  }

  // Whether the chunks read so far are more than libspng keeps; false where that cannot be told.
  bool OverChunkLimit() const {
    try {
      return chunkLimit >= 0 &&
             RecordedChunksBefore(input.source, input.at) > static_cast<std::uint64_t>(chunkLimit);
    } catch (...) {
      return false;  // the source failing now: the limit's own message stands
    }
  }

  TInput input;
  TContext context{spng_ctx_new(0)};
  spng_ihdr header{};
  int chunkLimit = -1;  // how many recorded chunks libspng keeps
};

TPngReader::TPngReader(TByteSource& source, long long maxPixels) {
  if (source.Read(0, 1).empty()) return;  // a 0-byte file: an empty picture
  decoder_ = std::make_unique<TDecoder>(source);
  spng_ctx* context = decoder_->context.get();
  if (context == nullptr) throw EOSError(kErrNotEnoughMemory);
  decoder_->Check(spng_set_png_stream(context, ReadInput, &decoder_->input));
  decoder_->Check(spng_set_chunk_limits(context, kMaxReadBytes, kMaxReadBytes));
  // Asked now: once libspng has failed, its context answers nothing.
  decoder_->Check(spng_get_option(context, SPNG_CHUNK_COUNT_LIMIT, &decoder_->chunkLimit));
  decoder_->Check(spng_get_ihdr(context, &decoder_->header));
  // libspng holds the header to the format's limit of 2^31 - 1 a side, which int holds.
  const long long width = decoder_->header.width;
  const long long height = decoder_->header.height;
  maxPixels = std::min(maxPixels, kMaxBmpPixels);
  if (width > maxPixels || height > maxPixels || width * height > maxPixels) {
    throw EOSError(kErrNotEnoughMemory);
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
}

TPngReader::~TPngReader() = default;

TPngPicture TPngReader::Read() {
  TPngPicture result{TBitmap(width_, height_), {}};
  if (!decoder_) return result;
  spng_ctx* context = decoder_->context.get();
  const spng_ihdr& header = decoder_->header;
  const bool wide = header.bit_depth == 16;
  const bool indexed = header.color_type == SPNG_COLOR_TYPE_INDEXED;
  const int outFormat = indexed ? SPNG_FMT_PNG : wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
  // Transparency applies to converted pixels; a palette's is applied to its entries below.
  decoder_->Check(spng_decode_image(context, nullptr, 0, outFormat,
                                    (indexed ? 0 : SPNG_DECODE_TRNS) | SPNG_DECODE_PROGRESSIVE));

  TPngFormat& format = result.format;
  format.colourType = static_cast<TPngColourType>(header.color_type);
  format.bitDepth = header.bit_depth;
  format.interlaced = header.interlace_method != SPNG_INTERLACE_NONE;
  format.palette.clear();
  if (format.colourType == TPngColourType::Palette) {
    spng_plte plte{};
    decoder_->Check(spng_get_plte(context, &plte));
    spng_trns trns{};
    if (spng_get_trns(context, &trns) != 0) trns.n_type3_entries = 0;
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
      const spng_plte_entry& e = plte.entries[i];
      const std::uint32_t alpha = i < trns.n_type3_entries ? trns.type3_alpha[i] : kMax8;
      format.palette.push_back(ColourOf(e.red, e.green, e.blue, alpha, kMax8));
    }
  }

  // Scanline by scanline into one reused buffer, placed here: an interlaced scanline holds the
  // columns of its pass. Palette scanlines come as their indices, each checked against the
  // table.
  std::size_t imageBytes = 0;
  decoder_->Check(spng_decoded_image_size(context, outFormat, &imageBytes));
  std::vector<std::uint8_t> line(imageBytes / static_cast<std::size_t>(height_));
  const auto depth = static_cast<std::size_t>(header.bit_depth);
  const std::size_t channelBytes = wide ? 2 : 1;
  int error = 0;
  while (error == 0) {
    spng_row_info info{};
    error = spng_get_row_info(context, &info);
    if (error != 0) break;
    error = spng_decode_scanline(context, line.data(), line.size());
    if (error != 0 && error != SPNG_EOI) break;
    const std::size_t pass = format.interlaced ? static_cast<std::size_t>(info.pass) : 6;
    if (pass >= kPassFirstColumn.size() || info.row_num >= header.height) throw EInvalidGraphic();
    TColor* out = result.picture.Row(static_cast<int>(info.row_num));
    std::size_t i = 0;
    for (int x = kPassFirstColumn[pass]; x < width_; x += kPassColumnStep[pass], ++i) {
      if (indexed) {
        const std::size_t bit = i * depth;
        const unsigned index = (line[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
        if (index >= format.palette.size()) throw EInvalidGraphic();
        out[x] = format.palette[index];
      } else if (wide) {
        std::uint16_t p[kChannelsRgba];
        std::memcpy(p, line.data() + i * kChannelsRgba * channelBytes, sizeof p);
        out[x] = ColourOf(p[0], p[1], p[2], p[3], kMax16);
      } else {
        const std::uint8_t* p = line.data() + i * kChannelsRgba;
        out[x] = ColourOf(p[0], p[1], p[2], p[3], kMax8);
      }
    }
  }
  if (error != SPNG_EOI) decoder_->Fail(error);
  // The chunks after the picture, up to the end one: the last image data's checksum is read
  // there.
  decoder_->Check(spng_decode_chunks(context));
  return result;
}

TBitmap LoadPngFile(const std::string& path) { return TPngFile(path).Read().picture; }

TBitmap DecodePng(std::string_view bytes, long long maxPixels) {
  TMemorySource source(bytes);
  return TPngReader(source, maxPixels).Read().picture;
}

bool FormatHolds(const TPngFormat& format, const TBitmap& picture) {
  if (!ValidForm(format)) return false;
  switch (format.colourType) {
    case TPngColourType::Palette: {
      const auto index = IndexOf(format.palette);
      return AllPixels(picture, [&index](TColor c) { return index.count(c) != 0; });
    }
    case TPngColourType::Grey:
    case TPngColourType::GreyAlpha: {
      const std::uint32_t max = (1u << std::min(format.bitDepth, 8)) - 1;
      return AllPixels(picture,
                       [max](TColor c) { return IsGrey(c) && Green(c) * max % kMax8 == 0; });
    }
    case TPngColourType::Rgb:
    case TPngColourType::Rgba:
      return true;
  }
  return false;
}

void WritePng(const TBitmap& picture, const TPngFormat& requested, TByteSink& sink) {
  const long long pixels = static_cast<long long>(picture.Width()) * picture.Height();
  if (pixels > kMaxBmpPixels) throw EOSError(kErrNotEnoughMemory);
  if (picture.Empty()) throw EInvalidGraphic();
  const TPngFormat format = FormatHolds(requested, picture) ? requested : FormFor(picture);

  TOutput output{sink, nullptr};
  const TContext owner(spng_ctx_new(SPNG_CTX_ENCODER));
  spng_ctx* context = owner.get();
  if (context == nullptr) throw EOSError(kErrNotEnoughMemory);
  const auto check = [&output](int error) {
    if (error != 0) Raise(error, output.failure);
  };
  check(spng_set_png_stream(context, WriteOutput, &output));
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(picture.Width());
  header.height = static_cast<std::uint32_t>(picture.Height());
  header.bit_depth = static_cast<std::uint8_t>(format.bitDepth);
  header.color_type = static_cast<std::uint8_t>(format.colourType);
  header.interlace_method = format.interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  check(spng_set_ihdr(context, &header));
  if (format.colourType == TPngColourType::Palette) {
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(format.palette.size());
    for (std::size_t i = 0; i < format.palette.size(); ++i) {
      const TColor c = format.palette[i];
      plte.entries[i] = {static_cast<std::uint8_t>(Red(c)), static_cast<std::uint8_t>(Green(c)),
                         static_cast<std::uint8_t>(Blue(c)), static_cast<std::uint8_t>(kMax8)};
    }
    check(spng_set_plte(context, &plte));
  }

  // Row by row, each made when libspng asks for it: an interlaced row is asked once a pass.
  TRowEncoder encoder(format);
  std::string row;
  int error = spng_encode_image(context, nullptr, 0, SPNG_FMT_RAW,
                                SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  while (error == 0) {
    spng_row_info info{};
    error = spng_get_row_info(context, &info);
    if (error != 0) break;
    encoder.Encode(picture.Row(static_cast<int>(info.row_num)), picture.Width(), row);
    error = spng_encode_row(context, row.data(), row.size());
  }
  if (error != SPNG_EOI) Raise(error, output.failure);
}

std::string EncodePng(const TBitmap& picture, const TPngFormat& format) {
  TStringSink sink;
  WritePng(picture, format, sink);
  return std::move(sink.Bytes());
}

void SavePngFile(const TBitmap& picture, const std::string& path, const TPngFormat& format) {
  SaveWholeFile(path, [&](TByteSink& sink) { WritePng(picture, format, sink); });
}

}  // namespace vk
