/*
 * Builds PNG files byte by byte and reads their headers back, using zlib only for compression and
 * checksums. EncodeTestPng turns a bitmap into rows of samples and at the same time works out the
 * picture they decode to; AssemblePng then packs those rows into scanlines, compresses them and
 * frames everything as chunks. Tests can also call AssemblePng with samples of their own, or alter
 * a finished file through the WithHeader functions. ReadTestPngHeader goes the other way, walking
 * the chunks and checking each checksum. No state is kept between calls.
 */
#include "support/png_writer.h"

#include <zlib.h>

#include <array>
#include <map>
#include <stdexcept>

namespace vk::test {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", kPngSignatureSize);
constexpr std::size_t kChunkFrame = 12;  // length, type and checksum around the data

// Adam7: first column, first row, column step and row step of each pass.
struct Pass {
  int x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> kPasses{{{0, 0, 8, 8},
                                       {4, 0, 8, 8},
                                       {0, 4, 4, 8},
                                       {2, 0, 4, 4},
                                       {0, 2, 2, 4},
                                       {1, 0, 2, 2},
                                       {0, 1, 1, 2}}};

void AppendBe32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t Be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
  return v;
}

// A palette pixel counts as one sample because it stores an index, not a colour.
int SamplesPerPixel(PngColour c) {
  switch (c) {
    case PngColour::Grey:
    case PngColour::Palette:
      return 1;
    case PngColour::GreyAlpha:
      return 2;
    case PngColour::Rgb:
      return 3;
    case PngColour::Rgba:
      return 4;
  }
  return 0;
}

// One scanline: the filter byte 0 and the samples of `pixels` packed at `depth`.
std::string Scanline(const std::vector<const std::vector<std::uint32_t>*>& pixels, int depth) {
  std::string line(1, '\0');
  int bits = 0;
  std::uint32_t pending = 0;
  for (const auto* samples : pixels) {
    for (const std::uint32_t s : *samples) {
      if (depth >= 8) {
        if (depth == 16) line += static_cast<char>(s >> 8);
        line += static_cast<char>(s & 0xFF);
        continue;
      }
      // Samples narrower than a byte fill it from the high bits down: at depth 4, 0xA then 0x3
      // give 0xA3. Depths 1, 2 and 4 divide 8, so the count lands exactly on 8. Samples are not
      // masked, so each must fit the depth or it would spill into its neighbour.
      pending = pending << depth | s;
      bits += depth;
      if (bits == 8) {
        line += static_cast<char>(pending);
        pending = 0;
        bits = 0;
      }
    }
  }
  // The last byte is padded with zero bits on the right: samples 1, 0, 1 at depth 1 leave 5 in
  // three bits, written as 5 << 5 = 0xA0.
  if (bits > 0) line += static_cast<char>(pending << (8 - bits));
  return line;
}

std::string Compress(const std::string& raw) {
  // The size goes in as the room available and comes back as the length used, hence the resize at
  // the end.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib");
  }
  out.resize(size);
  return out;
}

std::uint32_t Crc(std::string_view bytes) {
  return static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0),
                                          reinterpret_cast<const Bytef*>(bytes.data()),
                                          static_cast<uInt>(bytes.size())));
}

}  // namespace

void PutBe32(std::string& out, std::size_t at, std::uint32_t value) {
  // Overwrites four existing bytes, most significant first; the string does not grow, and a
  // position past its end throws.
  for (std::size_t i = 0; i < 4; ++i) out.at(at + i) = static_cast<char>(value >> (24 - 8 * i));
}

std::string PngChunk(std::string_view type, std::string_view data) {
  std::string chunk;
  AppendBe32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  // Skipping the first four bytes leaves the length out of the checksum, which covers type and
  // data only.
  AppendBe32(chunk, Crc(std::string_view(chunk).substr(4)));
  return chunk;
}

// The header chunk's checksum, over its type and its 13 data bytes, made again.
std::string WithHeaderChecksum(std::string bytes) {
  constexpr std::size_t kTypeAt = kPngSignatureSize + 4;
  // The type starts at 12 and the checksum at 29, so 17 bytes are summed: 4 of type and 13 of
  // data.
  PutBe32(bytes, kPngHeaderEnd - 4,
          Crc(std::string_view(bytes).substr(kTypeAt, kPngHeaderEnd - 4 - kTypeAt)));
  return bytes;
}

std::string WithHeaderByte(std::string bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = static_cast<char>(value);
  // With a matching checksum, a reader that verifies it gets as far as the changed value instead
  // of stopping at the damaged chunk.
  return WithHeaderChecksum(std::move(bytes));
}

std::string WithHeaderField(std::string bytes, std::size_t at, std::uint32_t value) {
  PutBe32(bytes, at, value);
  return WithHeaderChecksum(std::move(bytes));
}

// Each row must hold at least width times the samples per pixel; a missing row throws, but a row's
// length is not checked. Depth and colour are written as given, without checking that PNG allows
// the pair.
std::string AssemblePng(const PngForm& form, int width, int height,
                        const std::vector<std::vector<std::uint32_t>>& rows,
                        const std::vector<std::pair<std::string, std::string>>& extra) {
  std::string header;
  AppendBe32(header, static_cast<std::uint32_t>(width));
  AppendBe32(header, static_cast<std::uint32_t>(height));
  header += static_cast<char>(form.depth);
  header += static_cast<char>(form.colour);
  header += '\0';  // deflate
  header += '\0';  // adaptive filtering
  header += static_cast<char>(form.interlaced ? 1 : 0);

  std::string out(kSignature);
  out += PngChunk("IHDR", header);
  if (form.ancillary) {
    // The explicit lengths keep the zero bytes, at which a plain literal would end.
    out += PngChunk("gAMA", std::string("\x00\x00\xB1\x8F", 4));
    out += PngChunk("tEXt", std::string("Comment\0avant", 13));
  }
  if (form.colour == PngColour::Palette) {
    std::string plte;
    for (const TColor c : form.palette) {
      for (const int shift : {16, 8, 0}) plte += static_cast<char>((c >> shift) & 0xFF);
    }
    out += PngChunk("PLTE", plte);
  }
  // These come after PLTE because a tRNS chunk for a palette picture has to follow it.
  for (const auto& [type, data] : extra) out += PngChunk(type, data);

  // Each pixel's samples, then the scanlines, pass by pass when interlaced.
  const auto samples = static_cast<std::size_t>(SamplesPerPixel(form.colour));
  // Samples are grouped by pixel first, so that an interlaced pass can pick whole pixels whatever
  // their sample count.
  std::vector<std::vector<std::vector<std::uint32_t>>> pixels(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto first = rows.at(static_cast<std::size_t>(y)).begin() +
                         static_cast<std::ptrdiff_t>(static_cast<std::size_t>(x) * samples);
      pixels[static_cast<std::size_t>(y)].emplace_back(
          first, first + static_cast<std::ptrdiff_t>(samples));
    }
  }
  std::string raw;
  // A picture that is not interlaced is treated as one pass that starts at the origin and visits
  // every pixel.
  const std::vector<Pass> passes = form.interlaced
                                       ? std::vector<Pass>(kPasses.begin(), kPasses.end())
                                       : std::vector<Pass>{{0, 0, 1, 1}};
  for (const Pass& p : passes) {
    if (p.x0 >= width) continue;  // a pass without columns has no scanlines
    for (int y = p.y0; y < height; y += p.dy) {
      std::vector<const std::vector<std::uint32_t>*> line;
      for (int x = p.x0; x < width; x += p.dx) {
        // The pointers stay valid because the pixel table no longer changes. In the second pass,
        // which starts at column 4 with step 8, a picture 5 wide gives one pixel a line.
        line.push_back(&pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
      }
      // Each line is packed separately, so every one starts with its filter byte and on a byte
      // boundary.
      raw += Scanline(line, form.depth);
    }
  }
  const std::string data = Compress(raw);
  // Zero is replaced by the full length, since a step of 0 would never advance. Ten bytes in
  // pieces of 4 become chunks of 4, 4 and 2.
  const std::size_t piece = form.dataChunkSize == 0 ? data.size() : form.dataChunkSize;
  for (std::size_t at = 0; at < data.size(); at += piece) {
    out += PngChunk("IDAT", std::string_view(data).substr(at, piece));
  }
  if (form.ancillary) out += PngChunk("tEXt", std::string("Comment\0apr\xE8s", 13));
  out += PngChunk("IEND", "");
  return out;
}

EncodedPng EncodeTestPng(const TBitmap& source, const PngForm& form) {
  const std::uint32_t max = (1u << form.depth) - 1;
  // An 8-bit level at the depth, and what it reads back as.
  const auto level = [&](std::uint32_t v) {
    // Adding 127 rounds to the nearest level. At depth 2 the maximum is 3, so 100 gives (300 +
    // 127) / 255 = 1, which reads back as 1 * 255 / 3 = 85.
    return form.depth == 16 ? v * 257 : (v * max + 127) / 255;
  };
  const auto back = [&](std::uint32_t stored) {
    return form.depth == 16 ? stored / 257 : stored * 255 / max;
  };
  // A copy, because colours found in the picture may be added to its palette, which AssemblePng
  // then writes as PLTE.
  PngForm written = form;
  std::map<TColor, std::uint32_t> index;
  for (std::size_t i = 0; i < form.palette.size(); ++i) {
    // A colour listed twice keeps its first index, as emplace leaves an existing entry alone.
    index.emplace(form.palette[i], static_cast<std::uint32_t>(i));
  }
  EncodedPng result{{}, TBitmap(source.Width(), source.Height())};
  std::vector<std::vector<std::uint32_t>> rows;
  for (int y = 0; y < source.Height(); ++y) {
    std::vector<std::uint32_t>& row = rows.emplace_back();
    for (int x = 0; x < source.Width(); ++x) {
      const TColor c = source.Pixel(x, y);
      const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      TColor expected = c;
      switch (form.colour) {
        case PngColour::Palette: {
          auto found = index.find(c);
          if (found == index.end()) {
            // A given palette is never extended; a collected one is full at 2 to the power of the
            // depth, so depth 2 takes four colours.
            if (!form.palette.empty() || index.size() == (std::size_t{1} << form.depth)) {
              throw std::invalid_argument("too many colours for the palette");
            }
            // The size before the insertion is the new colour's index, matching its place in the
            // written palette.
            found = index.emplace(c, static_cast<std::uint32_t>(index.size())).first;
            written.palette.push_back(c);
          }
          row.push_back(found->second);
          break;
        }
        case PngColour::Grey:
        case PngColour::GreyAlpha: {
          // The expected grey is the stored level read back, so it includes the loss at low
          // depths.
          const std::uint32_t grey = back(level(g));
          expected = grey << 16 | grey << 8 | grey;
          row.push_back(level(g));
          break;
        }
        case PngColour::Rgb:
        case PngColour::Rgba:
          // The expected colour stays as it was, since 8-bit and 16-bit levels both read back
          // exactly.
          for (const std::uint32_t channel : {r, g, b}) row.push_back(level(channel));
          break;
      }
      if (form.colour == PngColour::GreyAlpha || form.colour == PngColour::Rgba) {
        // Full opacity at either sample size.
        row.push_back(form.depth == 16 ? 0xFFFF : 0xFF);
      }
      result.expected.SetPixel(x, y, expected);
    }
  }
  result.bytes = AssemblePng(written, source.Width(), source.Height(), rows);
  return result;
}

PngHeader ReadTestPngHeader(const std::string& bytes) {
  if (bytes.compare(0, kPngSignatureSize, kSignature) != 0) throw std::runtime_error("signature");
  PngHeader header;
  std::size_t at = kPngSignatureSize;
  for (bool ended = false; !ended;) {
    // Even an empty chunk takes 12 bytes, so this check comes before its length and type are read.
    if (at + kChunkFrame > bytes.size()) throw std::runtime_error("cut short");
    const std::uint32_t length = Be32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + kChunkFrame + length > bytes.size()) throw std::runtime_error("chunk cut short");
    const std::string_view data = std::string_view(bytes).substr(at + 8, length);
    if (Be32(bytes, at + 8 + length) != Crc(std::string_view(bytes).substr(at + 4, 4 + length))) {
      throw std::runtime_error("checksum of " + type);
    }
    if (type == "IHDR") {
      header.width = static_cast<int>(Be32(data, 0));
      header.height = static_cast<int>(Be32(data, 4));
      header.depth = static_cast<std::uint8_t>(data.at(8));
      header.colour = static_cast<std::uint8_t>(data.at(9));
      header.interlaced = data.at(12) != 0;
    } else if (type == "PLTE") {
      // One or two bytes left over after the last full entry are ignored.
      for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        header.palette.push_back(static_cast<TColor>(static_cast<std::uint8_t>(data[i])) << 16 |
                                 static_cast<TColor>(static_cast<std::uint8_t>(data[i + 1])) << 8 |
                                 static_cast<std::uint8_t>(data[i + 2]));
      }
    } else if (type == "tRNS") {
      header.transparency = true;
    }
    // Reading stops here, so bytes after the end chunk are not looked at.
    ended = type == "IEND";
    at += kChunkFrame + length;
  }
  return header;
}

}  // namespace vk::test
