/*
 * Encodes a picture as a BMP in a given form and works out the picture a reader should get back.
 * EncodeTestBmp turns pixels into palette indices, run-length codes or masked values, row by row
 * in file order, and AssembleBmp puts the headers, masks, table and gap in front. For palette and
 * 24-bit forms the expected picture is the source itself; for 16 and 32 bits each channel is
 * replaced by its value after rounding to the mask. PatternPicture and TestColour supply source
 * pictures, and PutLe16 and PutLe32 overwrite fields in finished bytes.
 */
#include "support/bmp_writer.h"

#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>

namespace vk::test {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kSrgbColourSpace = 0x73524742;  // "sRGB"
constexpr std::uint32_t kImageIntent = 4;               // LCS_GM_IMAGES
constexpr std::uint32_t kPixelsPerMetre = 2835;         // 72 dots per inch
// Nine endpoint values and three gamma values of 4 bytes each; with the colour space field they
// take the header from 56 to 108 bytes.
constexpr std::size_t kV4EndpointsAndGamma = 36 + 12;
constexpr std::size_t kV5Extra = 16;
constexpr char kJunk = '\xA5';  // fills gaps and row padding, which a reader must skip
// Fills table entries that no pixel refers to, so a wrong index tends to show up as magenta.
constexpr std::uint32_t kUnusedEntry = 0xFF00FF;

void Append16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// A negative height arrives here as two's complement: -5 is written as FB FF FF FF.
void Append32(std::string& out, std::uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}

std::size_t HeaderSize(BmpHeader h) {
  switch (h) {
    case BmpHeader::Core:
      return 12;
    case BmpHeader::Info:
      return 40;
    case BmpHeader::V2:
      return 52;
    case BmpHeader::V3:
      return 56;
    case BmpHeader::V4:
      return 108;
    case BmpHeader::V5:
      return 124;
  }
  return 0;
}

std::uint32_t CompressionCode(BmpCompression c) {
  switch (c) {
    case BmpCompression::Rgb:
      return 0;
    case BmpCompression::Rle8:
      return 1;
    case BmpCompression::Rle4:
      return 2;
    case BmpCompression::Bitfields:
      return 3;
    case BmpCompression::AlphaBitfields:
      return 6;
  }
  return 0;
}

bool IsRle(const BmpForm& f) {
  return f.compression == BmpCompression::Rle8 || f.compression == BmpCompression::Rle4;
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which gives 4 words or
// 16 bytes.
std::size_t Stride(int width, int bits) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

std::uint8_t Channel(TColor c, int shift) { return static_cast<std::uint8_t>(c >> shift); }

// A channel stored under a contiguous mask: the stored value and what it reads back as.
struct Quantised {
  std::uint32_t stored;
  std::uint8_t readBack;
};
// Rounds to the nearest step the mask can hold, then scales back to 0..255. For 100 under 0x7C00
// the maximum is 31, so 12 is stored, shifted to 0x3000, and 99 reads back. An empty mask gives 0
// both ways.
Quantised Quantise(std::uint8_t value, std::uint32_t mask) {
  if (mask == 0) return {0, 0};
  const int shift = std::countr_zero(mask);
  const std::uint32_t max = mask >> shift;
  // A run of ones plus one shares no bit with it; for a mask of 5, 6 & 5 is 4, so it is refused.
  if (((max + 1) & max) != 0) throw std::invalid_argument("masks must be contiguous");
  const auto raw = static_cast<std::uint32_t>(std::lround(value * static_cast<double>(max) / 255));
  const auto back = static_cast<std::uint8_t>(std::lround(raw * 255.0 / max));
  return {raw << shift, back};
}

// The run-length form of rows of palette indices, file order; `white` is the index that delta
// codes may skip, or -1.
std::string EncodeRle(const std::vector<std::vector<int>>& rows, int width, bool four, int white) {
  std::string out;
  auto code = [&out](int a, int b) {
    out += static_cast<char>(a);
    out += static_cast<char>(b);
  };
  const int height = static_cast<int>(rows.size());
  auto isWhite = [&](int r, int x) { return white >= 0 && rows[r][x] == white; };
  auto leadingWhites = [&](int r) {
    int n = 0;
    while (n < width && isWhite(r, n)) ++n;
    return n;
  };
  // Declared outside the row loop because a delta straight down keeps the column, so the next row
  // may begin past 0.
  int x = 0;
  for (int r = 0; r < height; ++r) {
    const std::vector<int>& row = rows[r];
    bool movedDown = false;
    while (x < width) {
      if (isWhite(r, x)) {
        int run = 0;
        while (x + run < width && isWhite(r, x + run)) ++run;
        if (x + run == width) {
          // Moving down at column x also skips the next row's first x pixels, so they must all be
          // white. If this row is white from column 3 and the next starts with 5 whites, the move
          // is allowed and coding resumes at column 3. Otherwise the row ends with a normal
          // end-of-line code.
          if (r + 1 < height && leadingWhites(r + 1) >= x) {
            code(0, 2);
            code(0, 1);  // straight down into the next row's white lead
            movedDown = true;
          }
          break;
        }
        // A delta offset is a single byte, so a run of 300 whites becomes steps of 255 and 45.
        for (; run > 0; run -= std::min(run, 255)) {
          code(0, 2);
          code(std::min(run, 255), 0);
          x += std::min(run, 255);
        }
        continue;
      }
      auto sameFrom = [&](int at) {
        int n = 1;
        while (at + n < width && n < 255 && row[at + n] == row[at]) ++n;
        return n;
      };
      const int same = sameFrom(x);
      if (same >= 3) {
        // In RLE4 a run alternates between the two halves of its byte, so both must hold the same
        // index: 5 becomes 0x55.
        code(same, four ? row[x] << 4 | row[x] : row[x]);
        x += same;
        continue;
      }
      int literal = 0;
      // Gathers pixels until a skippable white or a run of three or more begins, so that those get
      // their own codes.
      while (x + literal < width && literal < 255 && !isWhite(r, x + literal) &&
             sameFrom(x + literal) < 3) {
        ++literal;
      }
      // After a zero byte, 0, 1 and 2 mean end of line, end of bitmap and delta, so a literal
      // block needs at least three pixels. Shorter stretches become runs of one.
      if (literal < 3) {
        for (int i = 0; i < std::max(literal, 1); ++i, ++x) code(1, four ? row[x] << 4 : row[x]);
        continue;
      }
      code(0, literal);
      std::string run;
      for (int i = 0; i < literal; ++i) {
        if (!four) {
          run += static_cast<char>(row[x + i]);
        } else if (i % 2 == 0) {
          run += static_cast<char>(row[x + i] << 4);
        } else {
          run.back() = static_cast<char>(run.back() | row[x + i]);
        }
      }
      // Literal blocks are padded to an even length: 5 pixels in RLE4 take 3 bytes and one more of
      // padding. The count still says 5.
      if (run.size() % 2 != 0) run += '\0';
      out += run;
      x += literal;
    }
    // After a delta down the position is already in the next row; an end-of-line code here would
    // skip a row.
    if (!movedDown) {
      code(0, 0);
      x = 0;
    }
  }
  code(0, 1);
  return out;
}

}  // namespace

// The bytes must already exist: at() throws std::out_of_range past the end instead of growing the
// string.
void PutLe16(std::string& out, std::size_t at, std::uint16_t value) {
  out.at(at) = static_cast<char>(value & 0xFF);
  out.at(at + 1) = static_cast<char>(value >> 8);
}
void PutLe32(std::string& out, std::size_t at, std::uint32_t value) {
  PutLe16(out, at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutLe16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// From 2 to 255 the red byte equals i, which keeps the colours distinct from each other and from
// black, and green keeps them from white. Colour 2 is 0x02FD0E.
TColor TestColour(int i) {
  if (i == 0) return kWhite;
  if (i == 1) return kBlack;
  return static_cast<TColor>(i << 16 | (255 - i) << 8 | ((i * 7) & 0xFF));
}

TBitmap PatternPicture(int width, int height, int colours) {
  TBitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      TColor c;
      // Cuts each row into stretches of 11 pixels and shifts the sequence by one stretch per row,
      // so the same column meets different kinds of content from row to row.
      const int segment = (x / 11 + y) % 4;
      if (colours == 0) {
        c = segment == 0 ? kWhite
                         : static_cast<TColor>(((x * 37 + y * 11) & 0xFF) << 16 |
                                               (((x * 5) ^ (y * 71)) & 0xFF) << 8 |
                                               ((x + y * 3 + 128) & 0xFF));
      } else {
        // The modulo keeps each index below `colours`; with a single colour the black stretch, 1 %
        // 1, falls back to white.
        const int index = segment == 0   ? 0
                          : segment == 1 ? ((x / 11) * 3 + y) % colours
                          : segment == 2 ? (x * 13 + y * 7) % colours
                                         : 1 % colours;
        c = TestColour(index);
      }
      picture.SetPixel(x, y, c);
    }
  }
  return picture;
}

std::string AssembleBmp(const BmpForm& form, int width, int height,
                        const std::vector<TColor>& palette, const std::string& pixelData) {
  const std::size_t headerSize = HeaderSize(form.header);
  const bool core = form.header == BmpHeader::Core;
  std::size_t masksAfter = 0;
  // Only the 40-byte header has its masks behind it, three or four of 4 bytes; longer headers hold
  // them inside. A 5-6-5 file with no table or gap thus has its pixels at 14 + 40 + 12 = 66.
  if (form.header == BmpHeader::Info) {
    if (form.compression == BmpCompression::Bitfields) masksAfter = 12;
    if (form.compression == BmpCompression::AlphaBitfields) masksAfter = 16;
  }
  const std::size_t entrySize = core ? 3 : 4;
  const std::size_t offset = kFileHeaderSize + headerSize + masksAfter +
                             palette.size() * entrySize + static_cast<std::size_t>(form.gap);

  std::string out = "BM";
  Append32(out, static_cast<std::uint32_t>(offset + pixelData.size()));
  Append32(out, 0);
  Append32(out, static_cast<std::uint32_t>(offset));
  Append32(out, static_cast<std::uint32_t>(headerSize));
  // The core header has 16-bit sizes and ends after the bit count, with no room for compression,
  // colour count or masks.
  if (core) {
    Append16(out, static_cast<std::uint32_t>(width));
    Append16(out, static_cast<std::uint32_t>(height));
    Append16(out, 1);
    Append16(out, static_cast<std::uint32_t>(form.bits));
  } else {
    Append32(out, static_cast<std::uint32_t>(width));
    // A negative height is how the header says that the first row in the file is the top one.
    Append32(out, static_cast<std::uint32_t>(form.topDown ? -height : height));
    Append16(out, 1);
    Append16(out, static_cast<std::uint32_t>(form.bits));
    Append32(out, CompressionCode(form.compression));
    Append32(out, form.zeroImageSize ? 0 : static_cast<std::uint32_t>(pixelData.size()));
    Append32(out, kPixelsPerMetre);
    Append32(out, kPixelsPerMetre);
    // Written as the form has it, so 0 goes out even though EncodeTestBmp then supplies a full
    // table.
    Append32(out, static_cast<std::uint32_t>(form.coloursUsed));
    Append32(out, 0);  // important colours
    // Each longer header extends the one before it, so the size tests build up: 40 + 12 = 52, + 4
    // = 56, + 52 = 108, + 16 = 124. Masks are written whatever the compression is.
    if (headerSize >= 52) {
      for (int i = 0; i < 3; ++i) Append32(out, form.masks[static_cast<std::size_t>(i)]);
    }
    if (headerSize >= 56) Append32(out, form.masks[3]);
    if (headerSize >= 108) {
      Append32(out, kSrgbColourSpace);
      out.append(kV4EndpointsAndGamma, '\0');
    }
    if (headerSize >= 124) {
      Append32(out, kImageIntent);
      out.append(kV5Extra - 4, '\0');
    }
    for (std::size_t i = 0; i < masksAfter / 4; ++i) Append32(out, form.masks[i]);
  }
  for (TColor c : palette) {
    // Table entries run blue, green, red, with a fourth zero byte except in core files.
    out += static_cast<char>(Channel(c, 0));
    out += static_cast<char>(Channel(c, 8));
    out += static_cast<char>(Channel(c, 16));
    if (!core) out += '\0';
  }
  out.append(static_cast<std::size_t>(form.gap), kJunk);
  out += pixelData;
  return out;
}

EncodedBmp EncodeTestBmp(const TBitmap& source, const BmpForm& form) {
  const int w = source.Width();
  const int h = source.Height();
  EncodedBmp result;
  result.expected = source;
  std::vector<TColor> palette;
  std::string data;
  // Maps a row of the file to a row of the picture; with a height of 10, file row 0 is picture row
  // 9 unless the form is top-down.
  auto sourceRow = [&](int r) { return form.topDown ? r : h - 1 - r; };

  if (form.bits <= 8) {
    const std::size_t capacity =
        form.coloursUsed > 0 ? static_cast<std::size_t>(form.coloursUsed) : 1u << form.bits;
    std::map<TColor, int> indexOf;
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h));
    for (int r = 0; r < h; ++r) {
      for (int x = 0; x < w; ++x) {
        const TColor c = source.Pixel(x, sourceRow(r));
        // emplace leaves a known colour's index alone; a new colour gets the current palette size,
        // which is the slot push_back then fills.
        auto [it, added] = indexOf.emplace(c, static_cast<int>(palette.size()));
        if (added) palette.push_back(c);
        rows[static_cast<std::size_t>(r)].push_back(it->second);
      }
    }
    if (palette.size() > capacity) throw std::invalid_argument("too many colours");
    // The table must have as many entries as the header promises, or the pixels would not begin
    // where a reader counting entries expects them.
    palette.resize(capacity, kUnusedEntry);
    if (IsRle(form)) {
      const auto white = indexOf.find(kWhite);
      // Without delta codes, or without white in the picture, -1 matches no index and every pixel
      // is coded.
      data = EncodeRle(rows, w, form.compression == BmpCompression::Rle4,
                       form.rleDelta && white != indexOf.end() ? white->second : -1);
    } else {
      const std::size_t stride = Stride(w, form.bits);
      const int perByte = 8 / form.bits;
      for (int r = 0; r < h; ++r) {
        std::string row(stride, kJunk);
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - form.bits * (x % perByte + 1);
          const int fieldMask = ((1 << form.bits) - 1) << shift;
          char& byte = row[static_cast<std::size_t>(x / perByte)];
          // The row starts as filler, so the pixel's bits are cleared before its index goes in;
          // bits after the last pixel stay filler. At 1 bit, x = 0 uses shift 7.
          byte = static_cast<char>((byte & ~fieldMask) |
                                   rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]
                                       << shift);
        }
        data += row;
      }
    }
  } else if (form.bits == 24) {
    for (int r = 0; r < h; ++r) {
      std::string row(Stride(w, 24), kJunk);
      for (int x = 0; x < w; ++x) {
        const TColor c = source.Pixel(x, sourceRow(r));
        for (int i = 0; i < 3; ++i)
          row[static_cast<std::size_t>(3 * x + i)] = static_cast<char>(Channel(c, 8 * i));
      }
      data += row;
    }
  } else {
    // 16 and 32 bits: the masks of the form, or 5-5-5 and 8-8-8 when uncompressed, with the
    // bits outside them (alpha, the top bit of 5-5-5) set to show that they are ignored.
    const bool fields = form.compression == BmpCompression::Bitfields ||
                        form.compression == BmpCompression::AlphaBitfields;
    std::array<std::uint32_t, 3> masks{};
    if (fields) {
      masks = {form.masks[0], form.masks[1], form.masks[2]};
    } else if (form.bits == 16) {
      masks = {0x7C00, 0x03E0, 0x001F};
    } else {
      masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    // Alpha bits count as outside too, since only three masks are taken. For 5-5-5 this is
    // 0xFFFF8000, of which the two bytes written keep 0x8000.
    const std::uint32_t others = ~(masks[0] | masks[1] | masks[2]);
    const int bytes = form.bits / 8;
    for (int r = 0; r < h; ++r) {
      std::string row(Stride(w, form.bits), kJunk);
      for (int x = 0; x < w; ++x) {
        const int y = sourceRow(r);
        const TColor c = source.Pixel(x, y);
        // Alternates like a chessboard, so neighbouring pixels differ in the ignored bits.
        std::uint32_t value = (x + r) % 2 ? others : 0;
        TColor back = 0;
        for (int i = 0; i < 3; ++i) {
          const Quantised q = Quantise(Channel(c, 16 - 8 * i), masks[static_cast<std::size_t>(i)]);
          value |= q.stored;
          back |= static_cast<TColor>(q.readBack) << (16 - 8 * i);
        }
        for (int i = 0; i < bytes; ++i) {
          row[static_cast<std::size_t>(bytes * x + i)] = static_cast<char>(value >> (8 * i));
        }
        // Uses the picture row y, not the file row r, so the expected picture is upright in either
        // row order.
        result.expected.SetPixel(x, y, back);
      }
      data += row;
    }
  }
  // A direct-colour form with a colour count carries a table that no pixel uses.
  if (form.bits > 8 && form.coloursUsed > 0) {
    palette.assign(static_cast<std::size_t>(form.coloursUsed), kUnusedEntry);
  }
  result.bytes = AssembleBmp(form, w, h, palette, data);
  // The pixel data comes last in the file, so its start follows from the two lengths, whatever
  // headers, table and gap precede it.
  result.pixelOffset = result.bytes.size() - data.size();
  return result;
}

}  // namespace vk::test
