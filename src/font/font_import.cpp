/*
 * Reads bitmap fonts (Unifont text, PSF1 and PSF2, and BDF or PCF through FreeType) into a
 * TLoadedFont, then draws its glyphs into the cells of a strip. LoadFont picks the reader by the
 * file's name and unpacks gzip data first. The readers feed a TFontBuilder, which crops each glyph
 * to what a cell could show, keeps one glyph a code point and sorts the code points at the end, as
 * the lookup in Glyph needs. PlaceFont then looks up the character of each cell and paints it at
 * the chosen ascent, noting the characters the font lacks for FontPlacementText to report. Bad
 * input ends in an exception, so no half-read font is returned.
 */
#include "font/font_import.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#if VK_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#endif

#include "base/formats.h"
#include "base/french.h"
#include "base/error_texts.h"
#include "font/font_formats.h"
#include "base/whole_file.h"

namespace vk {

// Makes a TLoadedFont: a reader adds glyphs, gives code points their glyphs, then finishes.
class TFontBuilder {
 public:
  // Without an ascent, as for Unifont and PSF, the font carries none and DefaultAscentOf falls
  // back on kDefaultAscent.
  explicit TFontBuilder(std::optional<int> ascent = std::nullopt) { font_.ascent_ = ascent; }

  // Adds the glyph of `width` x `height` points whose rows lie `pitch` bytes apart from
  // `topRow`, the leftmost point of a row in the high bit of its first byte, its top row `top`
  // rows above the baseline and its first column `left` right of the pen; keeps only what can
  // fall in a cell. Answers the glyph's number.
  std::uint32_t AddGlyph(long long left, long long top, long long width, long long height,
                         const unsigned char* topRow, std::ptrdiff_t pitch) {
    // Columns are cut to the cell for good, as the pen sits at its left edge: with `left` -3 the
    // first 3 columns go, and with `left` 10 at most 6 stay.
    const long long firstColumn = std::max(0LL, -left);
    const long long endColumn = std::min(width, kGlyphSize - left);
    // The ascent is chosen only when the font is placed, so the rows kept are those that some
    // ascent from 0 to kGlyphSize would show: from 16 above the baseline to 16 below, 32 rows at
    // most. A glyph with `top` 20 and 40 rows keeps rows 4 to 35.
    const long long firstRow = std::max(0LL, top - kGlyphSize);
    const long long endRow = std::min(height, top + kGlyphSize);
    // A glyph with nothing to keep is still stored, with a count of 0: its character is then in
    // the font and blank, not missing.
    TLoadedFont::TPlacedRows placed{0, 0, 0, static_cast<std::uint32_t>(font_.rows_.size())};
    if (firstColumn < endColumn && firstRow < endRow) {
      // The cropping bounds these values, so the narrow types hold them: `left` is 0 to 15, `top`
      // -15 to 16 and the count 1 to 32.
      placed.left = static_cast<std::int8_t>(left + firstColumn);
      placed.top = static_cast<std::int8_t>(top - firstRow);
      placed.count = static_cast<std::uint8_t>(endRow - firstRow);
      // At most 16 columns kept: the 1 to 3 bytes that hold them, their first column moved to
      // the high bit of 32, the others cleared.
      const long long firstByte = firstColumn / 8, lastByte = (endColumn - 1) / 8;
      // With columns 3 to 15 kept, bytes 0 and 1 are read, the shift is 32 - 16 + 3 = 19 and the
      // mask keeps the 13 high bits: column 3 lands in bit 31, and the points before it are
      // shifted out. As 1 to 16 columns are kept, the mask's own shift is 16 to 31, never the
      // undefined 32.
      const int shift = static_cast<int>(32 - 8 * (lastByte - firstByte + 1) + firstColumn % 8);
      const std::uint32_t kept = ~std::uint32_t{0} << (32 - (endColumn - firstColumn));
      for (long long y = firstRow; y < endRow; ++y) {
        const unsigned char* row = topRow + y * pitch;
        std::uint32_t bits = 0;
        for (long long b = firstByte; b <= lastByte; ++b) bits = bits << 8 | row[b];
        font_.rows_.push_back(static_cast<std::uint16_t>(((bits << shift) & kept) >> 16));
      }
    }
    font_.glyphs_.push_back(placed);
    return static_cast<std::uint32_t>(font_.glyphs_.size() - 1);
  }

  // Whether `cp` has a glyph already.
  bool Has(char32_t cp) const { return cp < given_.size() && given_[cp]; }

  // Gives `cp` (<= kLastCodePoint) the glyph numbered `glyph`, unless it has one already.
  void AddCode(char32_t cp, std::uint32_t glyph) {
    // The first glyph given to a code point wins. This also keeps `codes_` free of duplicates, so
    // the sort in Finish has no ties.
    if (Has(cp)) return;
    // As far as the code points go: most fonts stay in the basic plane.
    if (cp >= given_.size()) {
      // Doubling keeps repeated growth cheap: from empty, U+0041 makes 66 entries, then U+0042
      // makes 132. A `cp` past kLastCodePoint would put the lower bound of the clamp above its
      // upper one, which std::clamp does not allow, so callers check it first.
      given_.resize(std::clamp<std::size_t>(2 * given_.size(), cp + 1, kLastCodePoint + 1));
    }
    given_[cp] = true;
    font_.codes_.push_back({cp, glyph});
  }

  // The font, its code points in order. Raises EFontError for a font without any glyph.
  TLoadedFont Finish() && {
    if (font_.codes_.empty()) throw EFontError("Police incorrecte : aucun glyphe");
    // Readers add code points in file order, while TLoadedFont::Glyph searches by halves and needs
    // them ascending.
    std::sort(font_.codes_.begin(), font_.codes_.end(),
              [](const TLoadedFont::TCode& a, const TLoadedFont::TCode& b) { return a.cp < b.cp; });
    // The font is moved out, so the builder must not be used again; the && on Finish makes callers
    // write that move themselves.
    return std::move(font_);
  }

 private:
  TLoadedFont font_;
  std::vector<bool> given_;  // by code point, as far as the highest given
};

namespace {

// Never returns, so callers go on as if the checked condition held, and ReadPsf can end on this
// call without a return value.
[[noreturn]] void Refuse(const std::string& problem) {
  throw EFontError("Police incorrecte : " + problem);
}

[[noreturn]] void RefuseLine(int line, const std::string& problem) {
  throw EFontError("Police incorrecte, ligne " + std::to_string(line) + " : " + problem);
}

// Bytes are read unsigned because a plain char may be signed, and a value from 0x80 up would then
// spread its sign bit through the shifts.
const unsigned char* Unsigned(std::string_view bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// --- gzip ---

constexpr std::string_view kGzipMagic = "\x1F\x8B";
constexpr std::size_t kInflateStep = std::size_t{1} << 16;

bool IsGzip(std::string_view bytes) { return bytes.substr(0, kGzipMagic.size()) == kGzipMagic; }

// The data of one or more gzip members, up to kMaxReadBytes; bytes after the last member that
// do not start another one are ignored, as gzip ignores them.
std::string Gunzip(std::string_view bytes) {
  // Output grows by steps of at most 64 KiB, so memory follows what the data really unpacks to,
  // and a small file that unpacks to a huge one is stopped just past the limit.
  std::string out;
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer and check the
  // trailer's checksum.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  // Frees zlib's state on each way out, the exceptions below included.
  const std::unique_ptr<z_stream, int (*)(z_stream*)> owner(&stream, inflateEnd);
  stream.next_in = const_cast<Bytef*>(Unsigned(bytes));
  stream.avail_in = static_cast<uInt>(bytes.size());
  for (;;) {
    // Room for one byte past the limit, which tells a larger file.
    const std::size_t had = out.size();
    // `had` is at most kMaxReadBytes here, so there is room for at least one byte and each turn
    // can progress. At exactly the limit the room is that one byte, and filling it raises the
    // error below.
    out.resize(had + std::min<std::size_t>(kInflateStep, kMaxReadBytes + 1 - had));
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
    stream.avail_out = static_cast<uInt>(out.size() - had);
    const int status = inflate(&stream, Z_NO_FLUSH);
    // Drops the part of the step that inflate did not fill, so that the size is again the count of
    // real bytes.
    out.resize(out.size() - stream.avail_out);
    if (out.size() > kMaxReadBytes) throw EInOutError(kErrFileTooLarge);
    if (status == Z_STREAM_END) {
      const std::string_view rest(reinterpret_cast<const char*>(stream.next_in), stream.avail_in);
      if (!IsGzip(rest)) break;
      // The reset keeps next_in and avail_in, so the next member is read from where this one ended
      // and its data is appended to `out`.
      inflateReset(&stream);
    } else if (status == Z_MEM_ERROR) {
      throw std::bad_alloc();
    } else if (status != Z_OK) {
      // Once the input runs out before the end of a member, inflate can make no progress and
      // answers Z_BUF_ERROR with avail_in at 0: that is a truncated file. Input left over means
      // damaged data.
      Refuse(stream.avail_in == 0 ? "données compressées tronquées"
                                  : "données compressées incorrectes");
    }
  }
  return out;
}

// --- Unifont ---

constexpr int kUnifontMostColumns = 32;
constexpr std::string_view kUnifontWidths = "32, 64, 96 ou 128";

TLoadedFont ReadUnifontText(std::string_view text) {
  TFontBuilder builder;
  int number = 0;
  while (!text.empty()) {
    // Blank lines are counted too, so that the number in a message matches the line seen in an
    // editor.
    ++number;
    const std::string_view line = CutLine(text);
    if (IsBlank(line)) continue;
    const std::size_t colon = line.find(':');
    const std::optional<std::uint32_t> code =
        colon == std::string_view::npos ? std::nullopt : ReadHexNumber(line.substr(0, colon));
    if (!code) {
      RefuseLine(number,
                 "pas de la forme CODE:GLYPHE, le point de code et le glyphe en "
                 "hexadécimal");
    }
    if (*code > kLastCodePoint) {
      RefuseLine(number, "point de code " + CodePointText(*code) + " au-delà de " +
                             CodePointText(kLastCodePoint));
    }
    const std::string_view digits = line.substr(colon + 1);
    // 16 rows of one to four bytes: 32 to 128 digits.
    const std::size_t rowBytes = digits.size() / (2 * kUnifontRows);
    // 64 digits give 2 bytes a row, so 16 columns. This check must come before the loop below: it
    // makes the digits even in number, so digits[i + 1] exists, and at most 128, which just fill
    // the 64 bytes of `bits`.
    if (digits.size() % (2 * kUnifontRows) != 0 || rowBytes < 1 ||
        rowBytes > kUnifontMostColumns / 8) {
      RefuseLine(number, "glyphe de " +
                             CountText(static_cast<long long>(digits.size()), "chiffre") +
                             " au lieu de " + std::string(kUnifontWidths));
    }
    unsigned char bits[kUnifontRows * kUnifontMostColumns / 8];
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      const int high = HexDigitValue(digits[i]), low = HexDigitValue(digits[i + 1]);
      if (high < 0 || low < 0) {
        const char bad = high < 0 ? digits[i] : digits[i + 1];
        RefuseLine(number, "« " + VisibleText(std::string_view(&bad, 1)) +
                               " » n'est pas un chiffre hexadécimal");
      }
      bits[i / 2] = static_cast<unsigned char>(high << 4 | low);
    }
    // A repeated code point is an error here, whereas the PSF and FreeType readers keep the first
    // glyph and go on.
    if (builder.Has(*code)) {
      RefuseLine(number, CodePointText(*code) + " a déjà un glyphe plus haut dans le fichier");
    }
    // The file gives no baseline, so the top row is set kDefaultAscent rows above it: at that
    // ascent the 16 rows fill the cell exactly, 14 above the baseline and 2 below.
    builder.AddCode(*code,
                    builder.AddGlyph(0, kDefaultAscent, 8 * static_cast<long long>(rowBytes),
                                     kUnifontRows, bits, static_cast<std::ptrdiff_t>(rowBytes)));
  }
  return std::move(builder).Finish();
}

// --- PSF ---

std::uint32_t Little32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// What a PSF file says of its glyphs, its table read by `next`.
struct TPsfLayout {
  // The numbers are kept in 64 bits so that products of 32-bit header fields, such as the row
  // bytes by the height, cannot overflow.
  std::uint64_t width;
  std::uint64_t height;
  std::uint64_t glyphBytes;
  std::uint64_t count;
  std::size_t firstGlyph;  // where the glyphs start
  bool hasTable;
};

// An item of a PSF Unicode table.
struct TPsfItem {
  enum { CodePoint, StartSequence, Separator } kind;
  char32_t cp = 0;
};

// The glyphs of a PSF file laid out as `layout` says; `next(at)` reads the table item at `at`
// and moves past it, or answers none at the end of the bytes.
template <class Next>
TLoadedFont PsfGlyphs(std::string_view bytes, const TPsfLayout& layout, Next next) {
  // Callers must have checked that `firstGlyph` is within the bytes and that `glyphBytes` and
  // `height` are not 0, since both are divisors here.
  if (layout.count == 0) Refuse("aucun glyphe");
  if (layout.count > (bytes.size() - layout.firstGlyph) / layout.glyphBytes) {
    const auto count = static_cast<long long>(layout.count);
    Refuse("le fichier s'arrête avant la fin de ses glyphes (" + std::to_string(count) +
           std::string(PluralOf(count, " annoncé)", " annoncés)")));
  }
  TFontBuilder builder;
  // The Unicode table follows the last glyph directly. `at` then moves on through the whole table,
  // as the entries of the glyphs lie in glyph order.
  std::size_t at = layout.firstGlyph + layout.count * layout.glyphBytes;
  const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(layout.glyphBytes / layout.height);
  for (std::uint64_t g = 0; g < layout.count; ++g) {
    // The glyph is stored on the first code point that needs it and shared by the later ones; a
    // glyph whose code points are all taken, or that has none, is not stored.
    std::optional<std::uint32_t> glyph;
    const auto give = [&](char32_t cp) {
      if (builder.Has(cp)) return;
      if (!glyph) {
        glyph =
            builder.AddGlyph(0, kDefaultAscent, static_cast<long long>(layout.width),
                             static_cast<long long>(layout.height),
                             Unsigned(bytes) + layout.firstGlyph + g * layout.glyphBytes, pitch);
      }
      builder.AddCode(cp, *glyph);
    };
    if (!layout.hasTable) {
      // Without a table a glyph's number is its code point, so glyph 65 becomes U+0041, and
      // numbers past the last code point name nothing.
      if (g > kLastCodePoint) break;
      give(static_cast<char32_t>(g));
      continue;
    }
    bool inSequence = false;
    for (;;) {
      const std::optional<TPsfItem> item = next(at);
      if (!item) {
        Refuse("table Unicode tronquée au glyphe " + std::to_string(g) + " sur " +
               std::to_string(layout.count));
      }
      if (item->kind == TPsfItem::Separator) break;
      // What follows a start mark, up to the separator, spells characters made of several code
      // points, which a one-to-one lookup cannot hold. For the items A, B, start, C, D, separator,
      // only A and B get the glyph.
      if (item->kind == TPsfItem::StartSequence) {
        inSequence = true;
      } else if (!inSequence) {
        give(item->cp);
      }
    }
  }
  return std::move(builder).Finish();
}

[[noreturn]] void RefuseTable(std::size_t at) {
  Refuse("table Unicode incorrecte à l'octet " + std::to_string(at));
}

TLoadedFont ReadPsf2(std::string_view bytes) {
  if (bytes.size() < kPsf2HeaderSize) Refuse("en-tête PSF2 tronqué");
  const std::uint32_t version = Little32(bytes, 4), headerSize = Little32(bytes, 8);
  const std::uint32_t flags = Little32(bytes, 12);
  // The fields are filled in the struct's order, not the header's: width at 28, height at 24,
  // bytes a glyph at 20, count at 16. Glyphs start at the header size the file states, so a longer
  // header is skipped over.
  TPsfLayout layout{Little32(bytes, 28), Little32(bytes, 24), Little32(bytes, 20),
                    Little32(bytes, 16), headerSize,          (flags & kPsf2HasUnicodeTable) != 0};
  if (version != kPsf2Version) Refuse("version PSF2 " + std::to_string(version) + " inconnue");
  if (headerSize < kPsf2HeaderSize || headerSize > bytes.size()) {
    Refuse("en-tête PSF2 de " + CountText(headerSize, "octet") + " dans un fichier de " +
           CountText(static_cast<long long>(bytes.size()), "octet"));
  }
  // Rows are padded to whole bytes: 12 x 24 points take 2 bytes a row and 48 a glyph. The check
  // below also rules out the zero sizes that PsfGlyphs would divide by.
  const std::uint64_t rowBytes = (layout.width + 7) / 8;
  if (layout.width == 0 || layout.height == 0 || layout.glyphBytes != rowBytes * layout.height) {
    Refuse("glyphes de " + CountText(static_cast<long long>(layout.glyphBytes), "octet") +
           " pour " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
           " points");
  }
  return PsfGlyphs(bytes, layout, [&](std::size_t& at) -> std::optional<TPsfItem> {
    if (at >= bytes.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(bytes[at]);
    // Neither mark can occur in UTF-8, so one byte is enough to tell them from a code point.
    if (byte == kPsf2Separator || byte == kPsf2StartSequence) {
      ++at;
      return TPsfItem{byte == kPsf2Separator ? TPsfItem::Separator : TPsfItem::StartSequence};
    }
    const std::optional<char32_t> cp = NextUtf8(bytes, at);
    if (!cp) RefuseTable(at);
    return TPsfItem{TPsfItem::CodePoint, *cp};
  });
}

TLoadedFont ReadPsf1(std::string_view bytes) {
  if (bytes.size() < kPsf1HeaderSize) Refuse("en-tête PSF1 tronqué");
  const auto mode = static_cast<unsigned char>(bytes[2]);
  const auto height = static_cast<unsigned char>(bytes[3]);
  if (mode > kPsf1LastMode) Refuse("mode PSF1 " + std::to_string(mode) + " inconnu");
  if (height == 0) Refuse("glyphes de 0 octet");
  // Glyphs are 8 columns wide, a byte a row, so the height is also the bytes a glyph.
  const TPsfLayout layout{
      kPsf1Width,      height,
      height,          (mode & kPsf1Mode512) != 0 ? 2 * kPsf1Glyphs : kPsf1Glyphs,
      kPsf1HeaderSize, (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0};
  return PsfGlyphs(bytes, layout, [&](std::size_t& at) -> std::optional<TPsfItem> {
    // PsfGlyphs has checked that the glyphs fit, and `at` moves by 2 only when 2 bytes remain, so
    // this subtraction cannot wrap below zero.
    if (bytes.size() - at < 2) return std::nullopt;
    const auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                  static_cast<unsigned char>(bytes[at + 1]) << 8);
    // Each 16-bit value stands for a whole code point here, so a surrogate half is an error and
    // pairs are not joined.
    if (value >= 0xD800 && value <= 0xDFFF) RefuseTable(at);
    at += 2;
    if (value == kPsf1Separator) return TPsfItem{TPsfItem::Separator};
    if (value == kPsf1StartSequence) return TPsfItem{TPsfItem::StartSequence};
    return TPsfItem{TPsfItem::CodePoint, value};
  });
}

// --- BDF and PCF ---

#if VK_HAVE_FREETYPE

std::string SourceName(TFormat format) { return format == TFormat::Pcf ? "PCF" : "BDF"; }

using TFtLibrary = std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)>;
using TFtFace = std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)>;

// The character map a font is read by: its Unicode one (FreeType makes one for ISO 10646 and ISO
// 8859-1), or its own codes where it names no character set.
void ChooseCharMap(FT_Face face) {
  // The order matters: a font that names a character set other than Unicode is refused by that
  // name, and only one that names none falls back on its first map, its codes then taken as code
  // points.
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return;
  const char* encoding = nullptr;
  const char* registry = nullptr;
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0 && registry != nullptr &&
      *registry != 0) {
    throw EFontError("Police en " + QuotedText(registry) + "-" +
                     QuotedText(encoding != nullptr ? encoding : "") +
                     " : seules les polices en Unicode (ISO10646) ou en ISO8859-1 sont lues");
  }
  if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0) {
    Refuse("aucune table de caractères");
  }
}

// The rendered glyph's points, one bit a point, the leftmost in the high bit: the bitmap itself
// when it is one, or else made from its levels, a point set from half its levels up.
struct TMonoRows {
  const unsigned char* top;
  std::ptrdiff_t pitch;
  std::vector<unsigned char> made;
};

TMonoRows MonoRows(FT_Library library, const FT_Bitmap& bitmap) {
  const std::ptrdiff_t pitch = bitmap.pitch;
  const std::ptrdiff_t rows = static_cast<std::ptrdiff_t>(bitmap.rows);
  // A negative pitch lays the rows out from the bottom up.
  const auto topOf = [&](const unsigned char* buffer, std::ptrdiff_t step) {
    return step < 0 ? buffer - step * (rows - 1) : buffer;
  };
  // The one-bit bitmap is borrowed, not copied: `top` points into FreeType's glyph slot, so it
  // holds only until the next glyph is loaded.
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return {topOf(bitmap.buffer, pitch), pitch, {}};
  // Its destructor frees the converted bitmap even when the conversion is refused or an allocation
  // throws.
  struct TLevels {
    FT_Library library;
    FT_Bitmap bitmap;
    ~TLevels() { FT_Bitmap_Done(library, &bitmap); }
  } converted{library, {}};
  FT_Bitmap_Init(&converted.bitmap);
  const FT_Bitmap& levels = converted.bitmap;
  if (FT_Bitmap_Convert(library, &bitmap, &converted.bitmap, 1) != 0) Refuse("glyphe illisible");
  const std::size_t rowBytes = (levels.width + 7) / 8;
  TMonoRows mono{nullptr, static_cast<std::ptrdiff_t>(rowBytes), {}};
  mono.made.assign(rowBytes * levels.rows, 0);
  const unsigned char* top = topOf(levels.buffer, levels.pitch);
  for (unsigned y = 0; y < levels.rows; ++y) {
    for (unsigned x = 0; x < levels.width; ++x) {
      // With 4 levels, 0 to 3, level 2 sets the point (4 >= 4) and level 1 does not (2 < 4).
      if (2 * top[static_cast<std::ptrdiff_t>(y) * levels.pitch + x] >= levels.num_grays) {
        mono.made[y * rowBytes + x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
      }
    }
  }
  // `top` points into `made`. Returning or moving the struct keeps the vector's storage and so the
  // pointer, but a copy would still point into the original's.
  mono.top = mono.made.data();
  return mono;
}

TLoadedFont ReadThroughFreeType(std::string_view bytes, TFormat format) {
  FT_Library rawLibrary;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw std::bad_alloc();
  // Declared before the face so that it is destroyed after it: FT_Done_Face needs the library
  // alive.
  const TFtLibrary library(rawLibrary, FT_Done_FreeType);
  const std::string unread = "le fichier n'est pas une police " + SourceName(format) + " lisible";
  FT_Face rawFace;
  // FreeType reads from these bytes without copying them, so they must outlive the face.
  if (FT_New_Memory_Face(rawLibrary, Unsigned(bytes), static_cast<FT_Long>(bytes.size()), 0,
                         &rawFace) != 0) {
    Refuse(unread);
  }
  const TFtFace face(rawFace, FT_Done_Face);
  // FreeType opens many other kinds of font, so what it recognised is checked: an outline font
  // under a .bdf name is refused, while a PCF font under that name is read.
  const char* read = FT_Get_Font_Format(rawFace);
  if (read == nullptr || (std::strcmp(read, "BDF") != 0 && std::strcmp(read, "PCF") != 0) ||
      rawFace->num_fixed_sizes < 1 || FT_Select_Size(rawFace, 0) != 0) {
    Refuse(unread);
  }
  ChooseCharMap(rawFace);
  // In 26.6 fixed point, whole for a bitmap font; brought within a range no real font leaves.
  constexpr long kFarthest = 1L << 20;
  // Metrics are in 64ths of a point, so 896 gives 14. The clamp makes the cast to int below
  // lossless.
  const long ascent = std::clamp<long>(rawFace->size->metrics.ascender / 64, -kFarthest, kFarthest);
  TFontBuilder builder(static_cast<int>(ascent));
  FT_UInt index = 0;
  // An index of 0 is how FreeType tells that no character is left.
  for (FT_ULong code = FT_Get_First_Char(rawFace, &index); index != 0;
       code = FT_Get_Next_Char(rawFace, code, &index)) {
    if (code > kLastCodePoint || builder.Has(static_cast<char32_t>(code))) continue;
    if (FT_Load_Glyph(rawFace, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      Refuse("le glyphe de " + CodePointText(static_cast<char32_t>(code)) + " est illisible");
    }
    const FT_GlyphSlot slot = rawFace->glyph;
    const TMonoRows rows = MonoRows(rawLibrary, slot->bitmap);
    // The rows are copied into the builder before the next FT_Load_Glyph reuses the slot they may
    // point into.
    builder.AddCode(static_cast<char32_t>(code),
                    builder.AddGlyph(slot->bitmap_left, slot->bitmap_top, slot->bitmap.width,
                                     slot->bitmap.rows, rows.top, rows.pitch));
  }
  return std::move(builder).Finish();
}

#else

// Stands in for the reader when built without FreeType, so that LoadFont needs no condition of its
// own and the user gets a plain message.
TLoadedFont ReadThroughFreeType(std::string_view, TFormat) {
  throw EFontError("Les polices BDF et PCF ne sont pas lues par cette version");
}

#endif

}  // namespace

// Searches by halves, relying on the order set by TFontBuilder::Finish. The rows answered are a
// view into this font and must not outlive it; a blank glyph answers an empty view, an absent one
// nothing.
std::optional<TFontGlyph> TLoadedFont::Glyph(char32_t cp) const {
  const auto at =
      std::lower_bound(codes_.begin(), codes_.end(), cp,
                       [](const TCode& code, char32_t value) { return code.cp < value; });
  if (at == codes_.end() || at->cp != cp) return std::nullopt;
  const TPlacedRows& glyph = glyphs_[at->glyph];
  return TFontGlyph{glyph.left, glyph.top,
                    std::span<const std::uint16_t>(rows_.data() + glyph.first, glyph.count)};
}

std::vector<char32_t> TLoadedFont::CodePoints() const {
  std::vector<char32_t> cps;
  cps.reserve(codes_.size());
  for (const TCode& code : codes_) cps.push_back(code.cp);
  return cps;
}

TLoadedFont ReadUnifont(std::string_view text) { return ReadUnifontText(WithoutBom(text)); }

TLoadedFont ReadPsf(std::string_view bytes) {
  // Each magic is compared only when the bytes are long enough to hold it, so a very short or
  // empty file reaches the refusal at the end.
  if (bytes.size() >= 4 && Little32(bytes, 0) == kPsf2Magic) return ReadPsf2(bytes);
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kPsf1Magic[0] &&
      static_cast<unsigned char>(bytes[1]) == kPsf1Magic[1]) {
    return ReadPsf1(bytes);
  }
  Refuse("le fichier n'est pas une police PSF");
}

TLoadedFont LoadFont(const std::string& path) {
  const std::optional<TFormat> format = FormatOf(path, TContent::Font, TUse::Read);
  if (!format) {
    throw EFontError("Le nom du fichier de police doit finir par " +
                     EndingsText(TContent::Font, TUse::Read));
  }
  TBytes bytes = LoadWholeFile(path);
  std::string unpacked;
  std::string_view view = bytes.View();
  // Compression is told by the content, not the name, so a packed file is read under any accepted
  // name. Only one layer is unpacked.
  if (IsGzip(view)) {
    unpacked = Gunzip(view);
    // The packed bytes are dropped before the font is built, to hold one copy less. `view` pointed
    // into them, so it must be set to `unpacked` before its next use.
    bytes = TBytes();
    view = unpacked;
  }
  if (*format == TFormat::Psf) return ReadPsf(view);
  if (*format == TFormat::Unifont) return ReadUnifont(view);
  return ReadThroughFreeType(view, *format);
}

int DefaultAscentOf(const TLoadedFont& font) {
  // A taller font is brought within what CheckAscent accepts: an ascent of 22 becomes 16.
  return std::clamp(font.Ascent().value_or(kDefaultAscent), 0, kGlyphSize);
}

TFontPlacement PlaceFont(const TLoadedFont& font, const TCharTable& table, int ascent,
                         TBitmap& strip) {
  // Checked before a cell is touched, so a refused ascent leaves the strip as it was.
  CheckAscent(ascent);
  TFontPlacement placement;
  for (int cell = 0; cell < kStripCells; ++cell) {
    // Cells without a character, and those whose character the font lacks, keep their drawing.
    if (!table.Has(cell)) continue;
    const std::optional<TFontGlyph> glyph = font.Glyph(table.CodePoint(cell));
    if (!glyph) {
      placement.missing.push_back(table.CodePoint(cell));
      continue;
    }
    ++placement.cellsTaken;
    const int left = FirstColumnOfCell(cell);
    // The old drawing is cleared first, since the loop below paints only the black points.
    for (int y = 0; y < kGlyphSize; ++y) std::fill_n(strip.Row(y) + left, kGlyphSize, kWhite);
    // With ascent 14 and a glyph whose top is 10 rows above the baseline, drawing starts at row 4
    // of the cell.
    const int topRow = ascent - glyph->top;
    for (std::size_t j = 0; j < glyph->rows.size(); ++j) {
      const int y = topRow + static_cast<int>(j);
      // Rows were kept for every possible ascent, so those outside the cell at this one are
      // skipped here. Columns need no such test: AddGlyph cut them so that `left` plus the column
      // stays below 16.
      if (y < 0 || y >= kGlyphSize) continue;
      TColor* row = strip.Row(y) + left + glyph->left;
      // Visits the set points only, from the left: 0x9000 paints column 0, leaves 0x1000, paints
      // column 3 and stops at 0.
      for (std::uint16_t bits = glyph->rows[j]; bits != 0;) {
        const int x = std::countl_zero(bits);
        row[x] = kBlack;
        bits = static_cast<std::uint16_t>(bits & ~(0x8000u >> x));
      }
    }
  }
  return placement;
}

std::string FontPlacementText(const TFontPlacement& placement) {
  const long long taken = placement.cellsTaken;
  std::string text = taken == 0
                         ? "Aucune cellule ne prend de glyphe"
                         : "Police importée : " + CountText(taken, "cellule") +
                               std::string(PluralOf(taken, " prend", " prennent")) + " un glyphe";
  const auto lacking = static_cast<long long>(placement.missing.size());
  if (lacking == 0) return text;
  text += " ; " + CountText(lacking, "caractère") +
          std::string(PluralOf(lacking, " manque", " manquent")) + " à la police :";
  // The count in the text covers all the lacking characters, but at most kMissingShown are listed,
  // with an ellipsis when some are left out.
  const std::size_t shown = std::min(placement.missing.size(), kMissingShown);
  for (std::size_t i = 0; i < shown; ++i) text += " " + CharacterText(placement.missing[i]);
  if (placement.missing.size() > shown) text += " …";
  return text;
}

}  // namespace vk
