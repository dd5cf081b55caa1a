#include "picture/png_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "demo_firmware.h"
#include "picture/bmp_file.h"
#include "strip/strip_codec.h"
#include "support/bmp_forms.h"
#include "support/bmp_writer.h"
#include "support/error_text.h"
#include "support/picture_diff.h"
#include "support/png_writer.h"
#include "support/spoilt_bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::Difference;
using test::MessageOf;
using test::PngColour;
using test::PngForm;

const std::string kInvalid = "Image bitmap incorrecte";
const std::string kReadError = "Erreur de lecture du flux";
const std::string kTooBig =
    "Erreur système.  Code : 8.\nEspace insuffisant pour traiter cette commande";
const std::string kFileTooLarge = "Fichier trop volumineux";

PngForm Form(std::string name, PngColour colour, int depth) {
  PngForm form;
  form.name = std::move(name);
  form.colour = colour;
  form.depth = depth;
  return form;
}

PngForm With(PngForm form, const std::function<void(PngForm&)>& change) {
  change(form);
  return form;
}

void Interlaced(PngForm& f) { f.interlaced = true; }

// Every colour type at every depth it has, as paint programs write them, and the ways of
// cutting and wrapping the data a reader must follow.
const std::vector<PngForm> kForms = {
    Form("Grey1", PngColour::Grey, 1),
    Form("Grey2", PngColour::Grey, 2),
    Form("Grey4", PngColour::Grey, 4),
    Form("Grey8", PngColour::Grey, 8),
    Form("Grey16", PngColour::Grey, 16),
    Form("Rgb8", PngColour::Rgb, 8),
    Form("Rgb16", PngColour::Rgb, 16),
    Form("Palette1", PngColour::Palette, 1),
    Form("Palette2", PngColour::Palette, 2),
    Form("Palette4", PngColour::Palette, 4),
    Form("Palette8", PngColour::Palette, 8),
    Form("GreyAlpha8", PngColour::GreyAlpha, 8),
    Form("GreyAlpha16", PngColour::GreyAlpha, 16),
    Form("Rgba8", PngColour::Rgba, 8),
    Form("Rgba16", PngColour::Rgba, 16),
    With(Form("Grey1Interlaced", PngColour::Grey, 1), Interlaced),
    With(Form("Palette4Interlaced", PngColour::Palette, 4), Interlaced),
    With(Form("Rgb8Interlaced", PngColour::Rgb, 8), Interlaced),
    With(Form("Rgba16Interlaced", PngColour::Rgba, 16), Interlaced),
    With(Form("Palette8ShortTable", PngColour::Palette, 8),
         [](PngForm& f) {
           f.palette = {0x123456, kBlack, kWhite};
         }),
    With(Form("Rgb8SmallDataChunks", PngColour::Rgb, 8), [](PngForm& f) { f.dataChunkSize = 7; }),
    With(Form("Grey8WithTextAndGamma", PngColour::Grey, 8), [](PngForm& f) { f.ancillary = true; }),
};

// The colours a pattern of `form` uses: the palette's, all it can hold, or any.
int ColoursFor(const PngForm& form) {
  if (form.colour != PngColour::Palette) return 0;
  return form.palette.empty() ? 1 << form.depth : 2;  // white and black are in every table
}

struct Size {
  int width;
  int height;
};
// The strip, and small widths that fill no whole byte or no whole interlacing pass.
const std::vector<Size> kSizes = {{kStripWidth, kStripHeight}, {1, 1}, {3, 2}, {13, 5}, {31, 3}};

class PngForms : public testing::TestWithParam<PngForm> {};

// Each form reads as the tests' encoder says, and is written back in the same form: the same
// colour type, depth, table in its order and interlacing, and the same pixels.
TEST_P(PngForms, ReadsAndIsWrittenBackInItsForm) {
  const PngForm& form = GetParam();
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const test::EncodedPng png =
        test::EncodeTestPng(test::PatternPicture(size.width, size.height, ColoursFor(form)), form);
    TMemorySource source(png.bytes);
    const TPngPicture read = TPngReader(source).Read();
    ASSERT_EQ(Difference(read.picture, png.expected), "");

    const std::string written = EncodePng(read.picture, read.format);
    const test::PngHeader header = test::ReadTestPngHeader(written);
    const test::PngHeader original = test::ReadTestPngHeader(png.bytes);
    EXPECT_EQ(header.colour, static_cast<int>(form.colour));
    EXPECT_EQ(header.depth, form.depth);
    EXPECT_EQ(header.interlaced, form.interlaced);
    EXPECT_EQ(header.palette, original.palette);
    EXPECT_EQ(Difference(DecodePng(written), png.expected), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Png, PngForms, testing::ValuesIn(kForms),
                         [](const auto& info) { return info.param.name; });

// Pixels drawn by hand in one row: transparency, 16-bit levels next to black and white, and
// grey levels below 8 bits. Only opaque black reads as black, and only opaque white as white.
struct HandMade {
  std::string name;
  PngForm form;
  std::vector<std::uint32_t> samples;  // one row
  std::vector<TColor> colours;
  std::vector<std::pair<std::string, std::string>> chunks = {};
};

void PrintTo(const HandMade& c, std::ostream* os) { *os << c.name; }

const std::vector<HandMade> kHandMade = {
    // Over white: 0 with alpha 128 gives (255 * 127 + 127) / 255 = 127.
    {"Rgba8DrawnOverWhite",
     Form("", PngColour::Rgba, 8),
     {0, 0,   0,   255, 0,   0,   0,   0, 0, 0,   0,  128, 0,  0,
      0, 254, 255, 255, 255, 128, 255, 0, 0, 128, 10, 20,  30, 255},
     {kBlack, kPngNearWhite, 0x7F7F7F, kPngNearBlack, kPngNearWhite, 0xFF7F7F, 0x0A141E}},
    {"Rgba16NextToBlackAndWhite",
     Form("", PngColour::Rgba, 16),
     {0, 0,     0,     65535, 0,     0,     0,      65534,  1,      1,
      1, 65535, 65534, 65534, 65534, 65535, 0x1280, 0x3434, 0x5656, 65535},
     {kBlack, kPngNearBlack, kPngNearBlack, kPngNearWhite, 0x123456}},
    {"Grey16NextToBlackAndWhite",
     Form("", PngColour::Grey, 16),
     {0, 1, 128, 129, 65534, 65535},
     {kBlack, kPngNearBlack, kPngNearBlack, 0x010101, kPngNearWhite, kWhite}},
    {"GreyAlpha8",
     Form("", PngColour::GreyAlpha, 8),
     {0, 0, 0, 255, 100, 50, 255, 255},
     {kPngNearWhite, kBlack, 0xE1E1E1, kWhite}},
    {"Grey2Levels",
     Form("", PngColour::Grey, 2),
     {0, 1, 2, 3},
     {kBlack, 0x555555, 0xAAAAAA, kWhite}},
    {"Grey4Levels",
     Form("", PngColour::Grey, 4),
     {0, 1, 14, 15},
     {kBlack, 0x111111, 0xEEEEEE, kWhite}},
    // A transparent black entry and a half transparent white one; black is not in the table
    // order that matters, the colours are.
    {"PaletteTransparency",
     With(Form("", PngColour::Palette, 2),
          [](PngForm& f) {
            f.palette = {kBlack, kWhite, 0xFF0000};
          }),
     {0, 1, 2},
     {kPngNearWhite, kPngNearWhite, 0xFF0000},
     {{"tRNS", std::string("\x00\x80", 2)}}},
    {"BlackFirstPalette",
     With(Form("", PngColour::Palette, 1),
          [](PngForm& f) {
            f.palette = {kBlack, kWhite};
          }),
     {0, 1, 1, 0},
     {kBlack, kWhite, kWhite, kBlack}},
    {"WhiteFirstPalette",
     With(Form("", PngColour::Palette, 1),
          [](PngForm& f) {
            f.palette = {kWhite, kBlack};
          }),
     {0, 1, 1, 0},
     {kWhite, kBlack, kBlack, kWhite}},
    {"Grey8TransparentKey",
     Form("", PngColour::Grey, 8),
     {0, 255, 7},
     {kPngNearWhite, kWhite, 0x070707},
     {{"tRNS", std::string("\x00\x00", 2)}}},
    {"Rgb8TransparentKey",
     Form("", PngColour::Rgb, 8),
     {0, 0, 0, 0, 0, 1, 255, 255, 255},
     {kPngNearWhite, 0x000001, kWhite},
     {{"tRNS", std::string(6, '\0')}}},
};

class HandMadePng : public testing::TestWithParam<HandMade> {};

TEST_P(HandMadePng, ReadsAsDrawn) {
  const HandMade& c = GetParam();
  const int width = static_cast<int>(c.colours.size());
  TBitmap want(width, 1);
  for (int x = 0; x < width; ++x) want.SetPixel(x, 0, c.colours[static_cast<std::size_t>(x)]);
  EXPECT_EQ(Difference(DecodePng(test::AssemblePng(c.form, width, 1, {c.samples}, c.chunks)), want),
            "");
}

INSTANTIATE_TEST_SUITE_P(Png, HandMadePng, testing::ValuesIn(kHandMade),
                         [](const auto& info) { return info.param.name; });

// Small valid files to spoil: a 3 x 2 picture of four colours, in 2-bit PNG and in 8-bit BMP.
std::string SmallPng() {
  return test::EncodeTestPng(test::PatternPicture(3, 2, 4), Form("", PngColour::Palette, 2)).bytes;
}
std::string SmallBmp() {
  return test::EncodeTestBmp(test::PatternPicture(3, 2, 4),
                             test::Form("", test::BmpHeader::Info, 8))
      .bytes;
}

using Bytes = std::function<std::string()>;

Bytes Text(std::string text) {
  return [text] { return text; };
}
Bytes Cut(Bytes make, std::size_t length) {
  return [make, length] { return make().substr(0, length); };
}
Bytes PngHeaderByte(std::size_t at, std::uint8_t value) {
  return [at, value] { return test::WithHeaderByte(SmallPng(), at, value); };
}
Bytes PngSize(std::uint32_t width, std::uint32_t height) {
  return [width, height] {
    return test::WithHeaderField(test::WithHeaderField(SmallPng(), test::kPngWidthAt, width),
                                 test::kPngHeightAt, height);
  };
}
Bytes BmpSize(std::uint32_t width, std::uint32_t height) {
  return [width, height] {
    std::string b = SmallBmp();
    test::PutLe32(b, test::kBmpWidthAt, width);
    test::PutLe32(b, test::kBmpHeightAt, height);
    return b;
  };
}
// A one-row 2-bit palette picture from its parts.
Bytes PngOf(std::vector<std::uint32_t> indices, std::vector<TColor> palette,
            std::vector<std::pair<std::string, std::string>> chunks = {}) {
  return [indices, palette, chunks] {
    PngForm form = Form("", PngColour::Palette, 2);
    form.palette = palette;
    return test::AssemblePng(form, static_cast<int>(indices.size()), 1, {indices}, chunks);
  };
}
// SmallPng with its chunk of type `type` replaced by `chunk` (nothing to drop it).
Bytes ReplacedChunk(std::string type, std::string chunk) {
  return [type, chunk] {
    std::string b = SmallPng();
    const std::size_t at = b.find(type) - 4;
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<std::uint8_t>(b[at + 2])) << 8 |
         static_cast<std::uint8_t>(b[at + 3])) +
        12;
    return b.replace(at, length, chunk);
  };
}
// SmallPng with its image data chunk holding `data`.
Bytes ImageData(std::string data) { return ReplacedChunk("IDAT", test::PngChunk("IDAT", data)); }
// A zlib stream of the scanlines `raw`.
std::string Deflated(const std::string& raw) {
  // Stored block: header 78 01, a final stored block of raw's length, then the Adler-32 sum.
  std::string out("\x78\x01\x01", 3);
  const auto n = static_cast<std::uint16_t>(raw.size());
  out += static_cast<char>(n & 0xFF);
  out += static_cast<char>(n >> 8);
  out += static_cast<char>(~n & 0xFF);
  out += static_cast<char>((~n >> 8) & 0xFF);
  out += raw;
  std::uint32_t a = 1, b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  std::string sum(4, '\0');
  test::PutBe32(sum, 0, b << 16 | a);
  return out + sum;
}

// SmallPng with `count` text chunks after its header.
std::string WithTexts(int count) {
  std::string texts;
  for (int i = 0; i < count; ++i) {
    texts += test::PngChunk("tEXt", std::string("Comment\0", 8) + std::to_string(i));
  }
  return SmallPng().insert(test::kPngHeaderEnd, texts);
}

// A file every reader refuses, with the same message where the case is the same for both: each
// case has the bytes for the BMP reader, for the PNG reader, or both.
struct Broken {
  std::string name;
  Bytes bmp;
  Bytes png;
  std::string message;
};

void PrintTo(const Broken& c, std::ostream* os) { *os << c.name; }

const std::vector<Broken> kBroken = {
    {"TextFile", Text("Ceci est un fichier texte, pas une image.\r\n"),
     Text("Ceci est un fichier texte, pas une image.\r\n"), kInvalid},
    {"TheOtherKind", [] { return SmallPng(); }, [] { return SmallBmp(); }, kInvalid},
    {"DepthTheFormatLacks",
     [] {
       std::string b = SmallBmp();
       test::PutLe16(b, test::kBmpBitsAt, 15);
       return b;
     },
     PngHeaderByte(test::kPngDepthAt, 3), kInvalid},
    {"OneByte", Text("B"), Text("\x89"), kReadError},
    {"ShorterThanEitherSignature", Text("GIF89a"), Text("GIF89a"), kReadError},
    {"HeaderCut", Cut(SmallBmp, 40), Cut(SmallPng, 20), kReadError},
    {"Over2To28Pixels", BmpSize(16385, 16384), PngSize(16385, 16384), kTooBig},
    {"WidestRow", BmpSize(0x7FFFFFFF, 1), PngSize(0x7FFFFFFF, 1), kTooBig},

    // A signature through a text transfer that turned CR LF into LF.
    {"SignatureWithoutCr", nullptr,
     [] {
       std::string b = SmallPng();
       return b.erase(4, 1);
     },
     kInvalid},
    {"HeaderChecksum", nullptr,
     [] {
       std::string b = SmallPng();
       b[test::kPngHeaderEnd - 1] ^= 1;
       return b;
     },
     kInvalid},
    // The last image data chunk's checksum, read after the picture.
    {"DataChecksum", nullptr,
     [] {
       std::string b = SmallPng();
       b[b.size() - 12 - 1] ^= 1;
       return b;
     },
     kInvalid},
    {"ColourType5", nullptr, PngHeaderByte(test::kPngColourAt, 5), kInvalid},
    {"Rgb4Bits", nullptr,
     [] {
       return test::WithHeaderByte(test::WithHeaderByte(SmallPng(), test::kPngColourAt, 2),
                                   test::kPngDepthAt, 4);
     },
     kInvalid},
    {"Palette16Bits", nullptr, PngHeaderByte(test::kPngDepthAt, 16), kInvalid},
    {"ZeroWidth", nullptr, PngSize(0, 2), kInvalid},
    {"ZeroHeight", nullptr, PngSize(3, 0), kInvalid},
    {"Width2To31", nullptr, PngSize(0x80000000, 1), kInvalid},
    {"CompressionMethod1", nullptr, PngHeaderByte(test::kPngCompressionAt, 1), kInvalid},
    {"FilterMethod1", nullptr, PngHeaderByte(test::kPngFilterAt, 1), kInvalid},
    {"InterlaceMethod2", nullptr, PngHeaderByte(test::kPngInterlaceAt, 2), kInvalid},
    {"PaletteMissing", nullptr, ReplacedChunk("PLTE", ""), kInvalid},
    {"NoImageData", nullptr, ReplacedChunk("IDAT", ""), kInvalid},
    {"IndexPastThePalette", nullptr, PngOf({0, 1, 2}, {kWhite, kBlack}), kInvalid},
    {"DataNotDeflate", nullptr, ImageData("pas du deflate"), kInvalid},
    // Two scanlines of 3 pixels at 2 bits: a filter byte and one byte each.
    {"FilterType5", nullptr, ImageData(Deflated(std::string("\x05\x00\x00\x00", 4))), kInvalid},
    {"DataTooShort", nullptr, ImageData(Deflated(std::string("\x00\x00", 2))), kInvalid},
    {"DataCut", nullptr, [] { return SmallPng().substr(0, SmallPng().find("IDAT") + 8); },
     kReadError},
    {"NoEndChunk", nullptr, [] { return SmallPng().substr(0, SmallPng().size() - 12); },
     kReadError},
    // A chunk longer than any file the program reads, in a file that ends soon after.
    {"ChunkLongerThanTheReadLimit", nullptr,
     [] {
       std::string chunk = test::PngChunk("tEXt", "a");
       test::PutBe32(chunk, 0, 0x7FFFFFF0);
       return SmallPng().insert(test::kPngHeaderEnd, chunk);
     },
     kReadError},
    // More texts than libspng keeps, in a file of a few kilobytes: no picture a program writes.
    {"AThousandAndOneTexts", nullptr, [] { return WithTexts(1001); }, kInvalid},
    // A text that claims the read limit, whose first bytes are there: too large to hold.
    {"TextOfTheReadLimit", nullptr,
     [] {
       std::string chunk =
           test::PngChunk("tEXt", std::string("Comment\0", 8) + std::string(300, 'x'));
       test::PutBe32(chunk, 0, static_cast<std::uint32_t>(kMaxReadBytes));
       return SmallPng().insert(test::kPngHeaderEnd, chunk);
     },
     kFileTooLarge},
};

class BrokenPicture : public testing::TestWithParam<Broken> {};

TEST_P(BrokenPicture, GivesItsMessage) {
  const Broken& c = GetParam();
  if (c.bmp) {
    EXPECT_EQ(MessageOf([&] { DecodeBmp(c.bmp()); }), c.message) << "BMP";
  }
  if (c.png) {
    EXPECT_EQ(MessageOf([&] { DecodePng(c.png()); }), c.message) << "PNG";
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, BrokenPicture, testing::ValuesIn(kBroken),
                         [](const auto& info) { return info.param.name; });

// What libpng reads by default is read: as many texts as libspng keeps, an ancillary chunk
// with a wrong checksum (skipped, before or after the image data), an end chunk cut inside its
// checksum.
TEST(PngFile, ReadsWhatLibpngReads) {
  std::string badText = test::PngChunk("tEXt", std::string("Comment\0x", 9));
  badText.back() = static_cast<char>(badText.back() ^ 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AThousandTexts", WithTexts(1000)},
      {"TextChecksumBeforeTheData", SmallPng().insert(test::kPngHeaderEnd, badText)},
      {"TextChecksumAfterTheData", SmallPng().insert(SmallPng().size() - 12, badText)},
      {"EndChunkCutInItsChecksum", SmallPng().substr(0, SmallPng().size() - 2)},
  };
  const TBitmap expected =
      test::EncodeTestPng(test::PatternPicture(3, 2, 4), Form("", PngColour::Palette, 2)).expected;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    try {
      EXPECT_EQ(Difference(DecodePng(bytes), expected), "");
    } catch (const EVornakelpidError& e) {
      ADD_FAILURE() << e.Message();
    }
  }
}

TEST(PngFile, EmptyFileIsAnEmptyPictureAsForABmp) {
  for (const TBitmap& picture : {DecodePng(""), DecodeBmp("")}) {
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
  }
}

TEST(PngFile, PixelLimitIsInclusiveAndComesBeforeTheData) {
  const std::string bytes =
      test::EncodeTestPng(test::PatternPicture(10, 10, 0), Form("", PngColour::Rgb, 8)).bytes;
  EXPECT_EQ(DecodePng(bytes, 100).Width(), 10);
  EXPECT_EQ(MessageOf([&] { DecodePng(bytes, 99); }), kTooBig);
  // The header alone is enough to refuse.
  EXPECT_EQ(MessageOf([&] { DecodePng(bytes.substr(0, test::kPngHeaderEnd), 99); }), kTooBig);
}

// A file is read up to kMaxReadBytes, as every file is: chunks a reader skips included.
TEST(PngFile, ReadingStopsAtTheReadLimit) {
  std::string bytes = SmallPng();
  const std::string skipped = test::PngChunk("quIt", std::string(6 << 20, 'x'));
  for (int i = 0; i < 3; ++i) bytes.insert(test::kPngHeaderEnd, skipped);
  EXPECT_EQ(MessageOf([&] { DecodePng(bytes); }), kFileTooLarge);
  bytes.erase(test::kPngHeaderEnd, skipped.size());  // 12 MiB: read
  EXPECT_EQ(DecodePng(bytes).Width(), 3);
}

// A picture the form read cannot hold is written in the smallest of the program's forms that
// holds it; a form that holds it is kept.
TEST(PngWriter, KeepsAFormOnlyWhereItHoldsEveryColour) {
  const auto picture = [](std::vector<TColor> colours) {
    TBitmap p(static_cast<int>(colours.size()), 1);
    for (int x = 0; x < p.Width(); ++x) p.SetPixel(x, 0, colours[static_cast<std::size_t>(x)]);
    return p;
  };
  const auto form = [](TPngColourType type, int depth, std::vector<TColor> palette = {}) {
    TPngFormat f;
    f.colourType = type;
    f.bitDepth = depth;
    f.palette = std::move(palette);
    return f;
  };
  const TPngFormat byDefault;
  const TPngColourType palette = TPngColourType::Palette, grey = TPngColourType::Grey;
  const struct {
    const char* what;
    TPngFormat format;
    TBitmap picture;
    int colour;
    int depth;
    std::vector<TColor> table;
  } cases[] = {
      {"black and white by default", byDefault, picture({kBlack, kWhite}), 3, 1, {kWhite, kBlack}},
      {"white only by default", byDefault, picture({kWhite}), 3, 1, {kWhite, kBlack}},
      {"more colours: white, black, then as they come",
       byDefault,
       picture({0x00FF00, kBlack, 0xFF0000, 0x00FF00}),
       3,
       8,
       {kWhite, kBlack, 0x00FF00, 0xFF0000}},
      {"a table in its order",
       form(palette, 2, {0x123456, kBlack, kWhite}),
       picture({kWhite, 0x123456}),
       3,
       2,
       {0x123456, kBlack, kWhite}},
      {"a colour the table lacks",
       form(palette, 1, {kBlack, kWhite}),
       picture({0x808080}),
       3,
       8,
       {kWhite, kBlack, 0x808080}},
      {"greys of 2 bits", form(grey, 2), picture({0x555555, kBlack}), 0, 2, {}},
      {"a grey between them",
       form(grey, 2),
       picture({0x565656, kBlack}),
       3,
       8,
       {kWhite, kBlack, 0x565656}},
      {"a colour in a grey form",
       form(grey, 16),
       picture({0x010203}),
       3,
       8,
       {kWhite, kBlack, 0x010203}},
      {"any colour in RGB", form(TPngColourType::Rgb, 16), picture({0x010203}), 2, 16, {}},
      {"a depth RGB lacks",
       form(TPngColourType::Rgb, 4),
       picture({kBlack}),
       3,
       1,
       {kWhite, kBlack}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = EncodePng(c.picture, c.format);
    const test::PngHeader header = test::ReadTestPngHeader(bytes);
    EXPECT_EQ(header.colour, c.colour);
    EXPECT_EQ(header.depth, c.depth);
    EXPECT_EQ(header.palette, c.table);
    EXPECT_FALSE(header.transparency);
    EXPECT_EQ(Difference(DecodePng(bytes), c.picture), "");
  }
  // Past 256 colours, RGB.
  const TBitmap many = test::PatternPicture(300, 4, 0);
  const test::PngHeader rgb = test::ReadTestPngHeader(EncodePng(many));
  EXPECT_EQ(rgb.colour, 2);
  EXPECT_EQ(rgb.depth, 8);
  EXPECT_EQ(Difference(DecodePng(EncodePng(many)), many), "");
}

TEST(PngWriter, TheStripIsA1BitFileWhoseSetBitIsBlack) {
  const std::string bytes = EncodePng(demo::DemoStrip());
  const test::PngHeader header = test::ReadTestPngHeader(bytes);
  EXPECT_EQ(header.width, kStripWidth);
  EXPECT_EQ(header.height, kStripHeight);
  EXPECT_EQ(header.palette, (std::vector<TColor>{kWhite, kBlack}));
  EXPECT_EQ(header.depth, 1);
  EXPECT_FALSE(header.interlaced);
  EXPECT_EQ(Difference(DecodePng(bytes), demo::DemoStrip()), "");
}

TEST(PngWriter, AnEmptyPictureHasNoPng) {
  EXPECT_EQ(MessageOf([] { EncodePng(TBitmap()); }), kInvalid);
}

// File-level failures name the file as for a BMP; a failed save leaves the old file.
TEST(PngFile, FileFailuresAsForABmp) {
  test::TempDir dir;
  const std::string missing = dir.File("absent/image.png");
  EXPECT_EQ(MessageOf([&] { LoadPngFile(missing); }),
            "Impossible d'ouvrir le fichier \"" + missing +
                "\". Le chemin d'accès spécifié est introuvable");
  EXPECT_EQ(MessageOf([&] { SavePngFile(demo::DemoStrip(), missing); }),
            "Impossible de créer le fichier \"" + missing +
                "\". Le chemin d'accès spécifié est introuvable");
  EXPECT_EQ(MessageOf([&] { SavePngFile(demo::DemoStrip(), "/dev/full"); }),
            "Erreur d'écriture dans le flux");
  const std::string path = dir.File("bande.png");
  SavePngFile(demo::DemoStrip(), path);
  EXPECT_EQ(Difference(LoadPngFile(path), demo::DemoStrip()), "");
  EXPECT_EQ(dir.Listing(), "bande.png\n");
}

// Robustness: every byte of a small valid file of each form flipped, zeroed, set, and the file
// cut at every length. Each result is a picture or one of the reader's messages.
TEST(PngFile, SpoiltBytesNeverCrash) {
  constexpr long long kBudget = 1 << 16;
  const std::set<std::string> messages = {kInvalid, kReadError, kTooBig, kFileTooLarge};
  auto check = [&](const std::string& bytes, const std::string& what) {
    try {
      const TBitmap picture = DecodePng(bytes, kBudget);
      EXPECT_LE(static_cast<long long>(picture.Width()) * picture.Height(), kBudget) << what;
    } catch (const EVornakelpidError& e) {
      EXPECT_TRUE(messages.count(e.Message())) << what << ": " << e.Message();
    }
  };
  for (const PngForm& form : kForms) {
    const std::string good =
        test::EncodeTestPng(test::PatternPicture(7, 3, ColoursFor(form)), form).bytes;
    test::ForEachSpoilt(good, 1, [&](const std::string& bytes, const std::string& what) {
      check(bytes, form.name + " " + what);
    });
  }
}

}  // namespace
}  // namespace vk
