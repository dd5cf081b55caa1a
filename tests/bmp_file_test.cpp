/*
 * Checks BMP decoding and encoding with pictures built in memory, hand-written pixel data and
 * files on disk, down to the error texts and what a failed save leaves behind. Tables of cases
 * such as `kSpoilt`, `kShortRows` and `kHandMade` feed parameterized tests: a case supplies its
 * bytes, `DecodeBmp` runs on them, and the result is compared as a picture or as the text
 * `MessageOf` returns. Bad or cut headers raise an error, while missing pixel data still yields a
 * picture of the stated size, white where nothing was read. The writer tests go the other way:
 * they give `EncodeBmp` a picture and a `TBmpFormat`, then read the bytes back.
 */
#include "picture/bmp_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "base/errors.h"
#include "demo_firmware.h"
#include "strip/strip_codec.h"
#include "support/bmp_forms.h"
#include "support/bmp_reader.h"
#include "support/bmp_writer.h"
#include "support/error_text.h"
#include "support/picture_diff.h"
#include "support/spoilt_bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::BmpCompression;
using test::BmpForm;
using test::BmpHeader;
using test::ColoursFor;
using test::Delta;
using test::Difference;
using test::Form;
using test::kMasks4444;
using test::kMasks565;
using test::MessageOf;
using test::TopDown;
using test::With;

// For header fields that are present but contradict each other or hold an unsupported value, such
// as 2 planes or RLE8 on 4 bits.
const std::string kInvalid = "Image bitmap incorrecte";
// For input that ends inside the headers, the masks or the colour table. Input that ends inside
// the pixel data is no error: see `kShortRows`.
const std::string kReadError = "Erreur de lecture du flux";
const std::string kWriteError = "Erreur d'écriture dans le flux";
// Expected when the pixel count passes the decoder's limit, and also for a stated height of
// 0x80000000: as a signed value that is -2147483648, whose magnitude no 32-bit int can hold.
const std::string kTooBig =
    "Erreur système.  Code : 8.\nEspace insuffisant pour traiter cette commande";

struct Size {
  int width;
  int height;
};
// The strip, and small odd widths whose rows need padding.
const std::vector<Size> kSizes = {{kStripWidth, kStripHeight}, {1, 1}, {3, 2}, {13, 5}, {31, 3}};

class BmpForms : public testing::TestWithParam<BmpForm> {};

// The result is compared with the encoder's `expected` picture and not with `source`, so a form is
// judged by what its file holds.
TEST_P(BmpForms, DecodesToTheEncodedPixels) {
  const BmpForm& form = GetParam();
  for (const Size& size : kSizes) {
    const TBitmap source = test::PatternPicture(size.width, size.height, ColoursFor(form));
    const test::EncodedBmp bmp = test::EncodeTestBmp(source, form);
    EXPECT_EQ(Difference(DecodeBmp(bmp.bytes), bmp.expected), "")
        << size.width << "x" << size.height;
  }
}

// The last argument turns a case's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names within one suite must be unique.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpForms, testing::ValuesIn(test::AcceptedForms()),
                         [](const auto& info) { return info.param.name; });

TEST(BmpFile, ExportThenImportKeepsEveryColour) {
  test::TempDir dir;
  const std::string path = dir.File("bande");  // any name, no extension
  // The sizes share one path, so a later round saves over the file of the round before, the
  // largest picture coming first. The in-memory round trip is checked beside it, which tells a
  // codec fault from a file fault.
  for (const Size& size : kSizes) {
    const TBitmap picture = test::PatternPicture(size.width, size.height, 0);
    SaveBmpFile(picture, path);
    EXPECT_EQ(Difference(LoadBmpFile(path), picture), "") << size.width << "x" << size.height;
    EXPECT_EQ(Difference(DecodeBmp(EncodeBmp(picture)), picture), "");
  }
}

TEST(BmpFile, ExportedStripIsA32BitBottomUpFileWithoutTable) {
  const std::string bytes = EncodeBmp(demo::DemoStrip());
  // 54 header bytes plus 6768 x 16 pixels of 4 bytes: 54 + 433,152 = 433,206. An assertion,
  // because the reads below index into these bytes.
  ASSERT_EQ(bytes.size(), 433206u);
  auto le32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Goes from the highest byte down, so bytes 36 A7 00 00 hex give 0xA736. The cast matters
    // where char is signed: a byte of 0x80 or more would otherwise extend its sign over the upper
    // bits.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
  };
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(le32(test::kBmpFileSizeAt), 433206u);
  EXPECT_EQ(le32(test::kBmpPixelOffsetAt), 54u);
  EXPECT_EQ(le32(test::kBmpHeaderSizeAt), 40u);
  EXPECT_EQ(le32(test::kBmpWidthAt), 6768u);
  EXPECT_EQ(le32(test::kBmpHeightAt), 16u);
  // Planes and bits per pixel are neighbouring 16-bit fields, so one 32-bit read covers both, with
  // the bit count in the upper half.
  EXPECT_EQ(le32(test::kBmpPlanesAt), 1u | 32u << 16);  // 1 plane, 32 bits per pixel
  EXPECT_EQ(le32(test::kBmpCompressionAt), 0u);
  EXPECT_EQ(le32(test::kBmpColoursUsedAt), 0u);
  // The first row in the file is the strip's bottom row; a clear pixel is white, a set one black.
  const TBitmap strip = demo::DemoStrip();
  // The first, last and two inner columns. At 4 bytes a pixel, x = 100 lies at 54 + 400 = 454;
  // comparing all 32 bits also requires the fourth byte to be 0.
  for (int x : {0, 1, 100, kStripWidth - 1}) {
    const std::size_t at = 54 + 4 * static_cast<std::size_t>(x);
    EXPECT_EQ(le32(at), strip.Pixel(x, kStripHeight - 1)) << x;
  }
}

// The demo strip through a BMP of each kind a paint program might save, back into firmware.
TEST(BmpFile, DemoStripThroughBmpGivesTheSameFirmware) {
  const TBitmap strip = demo::DemoStrip();
  // The reference goes straight from strip to firmware with no BMP between, so a difference below
  // comes from the BMP step.
  const std::string want = FirmToBytes(demo::FirmwareFromStrip(strip));
  test::TempDir dir;
  SaveBmpFile(strip, dir.File("export.bmp"));
  const std::vector<std::pair<std::string, std::string>> files = {
      {"exported", test::ReadBytes(dir.File("export.bmp"))},
      {"1-bit", test::EncodeTestBmp(strip, Form("", BmpHeader::Info, 1)).bytes},
      {"24-bit", test::EncodeTestBmp(strip, Form("", BmpHeader::Info, 24)).bytes},
  };
  for (const auto& [name, bytes] : files) {
    test::WriteBytes(dir.File(name), bytes);
    // Starts from a blank strip, so the result can match `want` only if `EncodeStrip` puts the
    // loaded picture into the firmware.
    TFirm firm = demo::FirmwareFromStrip(TBitmap(kStripWidth, kStripHeight));
    EncodeStrip(firm, LoadBmpFile(dir.File(name)));
    EXPECT_TRUE(FirmToBytes(firm) == want) << name;
  }
}

// Zero bytes are accepted as a 0 x 0 picture, whereas the two bytes "BM" alone are a read error
// (`OnlyBm` below).
TEST(BmpFile, EmptyFileIsAnEmptyPicture) {
  const TBitmap picture = DecodeBmp("");
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
}

// A small valid file to spoil: 3 x 2, 8 bits, 40-byte header, full table.
test::EncodedBmp Small8Bit() {
  return test::EncodeTestBmp(test::PatternPicture(3, 2, 4), Form("", BmpHeader::Info, 8));
}

// One damaged input and the exact message it must give. `bytes` is a function, so the file is
// built when the test runs and not while the table is being filled.
struct Spoilt {
  std::string name;
  std::function<std::string()> bytes;
  std::string message;
};

// Overwrites four bytes of a fresh `Small8Bit` file and leaves its length alone. The offset and
// value are captured by copy because the returned function outlives this call.
std::function<std::string()> Patch32(std::size_t at, std::uint32_t value) {
  return [at, value] {
    std::string b = Small8Bit().bytes;
    test::PutLe32(b, at, value);
    return b;
  };
}
std::function<std::string()> Patch16(std::size_t at, std::uint16_t value) {
  return [at, value] {
    std::string b = Small8Bit().bytes;
    test::PutLe16(b, at, value);
    return b;
  };
}
// Changes only the two header fields; the pixel data stays 8-bit. The decoder therefore has to
// refuse the combination from the header, before it makes sense of the pixels.
std::function<std::string()> Bits(int bits, std::uint32_t compression) {
  return [bits, compression] {
    std::string b = Small8Bit().bytes;
    test::PutLe16(b, test::kBmpBitsAt, static_cast<std::uint16_t>(bits));
    test::PutLe32(b, test::kBmpCompressionAt, compression);
    return b;
  };
}
// `length` counts from the start of the file and must be below the file's size: `substr` returns
// the whole string when asked for more, and nothing would be cut.
std::function<std::string()> Cut(std::function<std::string()> make, std::size_t length) {
  return [make, length] { return make().substr(0, length); };
}
// Builds an undamaged 3 x 2 file of the given form, for `Cut` to shorten. The form is copied into
// the function, so a temporary passed by the caller may go away.
std::function<std::string()> Made(const BmpForm& form) {
  return [form] {
    return test::EncodeTestBmp(test::PatternPicture(3, 2, ColoursFor(form)), form).bytes;
  };
}
std::function<std::string()> Text(std::string text) {
  return [text] { return text; };
}

// Three 4-byte masks follow the 40-byte header, so they end at 14 + 40 + 12 = 66. `MasksCut` keeps
// 65 bytes and lacks just the last one.
const BmpForm kFields16 = With(Form("", BmpHeader::Info, 16, BmpCompression::Bitfields),
                               [](BmpForm& f) { f.masks = kMasks565; });
// With an alpha mask there are four masks, ending at 14 + 40 + 16 = 70, and `AlphaMaskCut` keeps
// 69. Both forms must be defined before `kSpoilt`, which copies them while it is initialised.
const BmpForm kAlphaFields16 = With(Form("", BmpHeader::Info, 16, BmpCompression::AlphaBitfields),
                                    [](BmpForm& f) { f.masks = kMasks4444; });

// The cases every picture reader shares are in png_file_test.cpp.
const std::vector<Spoilt> kSpoilt = {
    {"NotBm", Patch16(0, 'B' | 'A' << 8), kInvalid},
    {"NoPlanes", Patch16(test::kBmpPlanesAt, 0), kInvalid},
    {"TwoPlanes", Patch16(test::kBmpPlanesAt, 2), kInvalid},
    {"HeaderSize0", Patch32(test::kBmpHeaderSizeAt, 0), kInvalid},
    {"HeaderSize13", Patch32(test::kBmpHeaderSizeAt, 13), kInvalid},
    {"HeaderSize39", Patch32(test::kBmpHeaderSizeAt, 39), kInvalid},
    {"Bits0", Bits(0, 0), kInvalid},
    {"Bits2", Bits(2, 0), kInvalid},
    {"Bits15", Bits(15, 0), kInvalid},
    {"Bits64", Bits(64, 0), kInvalid},
    {"Jpeg", Bits(24, 4), kInvalid},
    {"Png", Bits(32, 5), kInvalid},
    {"Compression7", Bits(8, 7), kInvalid},
    {"CompressionHuge", Bits(8, 0xFFFFFFFF), kInvalid},
    {"Rle8On4Bits", Bits(4, 1), kInvalid},
    {"Rle4On8Bits", Bits(8, 2), kInvalid},
    {"FieldsOn8Bits", Bits(8, 3), kInvalid},
    {"FieldsOn24Bits", Bits(24, 3), kInvalid},
    {"NegativeWidth", Patch32(test::kBmpWidthAt, static_cast<std::uint32_t>(-3)), kInvalid},

    {"OnlyBm", Text("BM"), kReadError},
    {"FileHeaderCut", Cut(Made(Form("", BmpHeader::Info, 24)), 13), kReadError},
    {"HeaderSizeCut", Cut(Made(Form("", BmpHeader::Info, 24)), 16), kReadError},
    {"CoreHeaderCut", Cut(Made(Form("", BmpHeader::Core, 24)), 20), kReadError},
    {"InfoHeaderCut", Cut(Made(Form("", BmpHeader::Info, 24)), 40), kReadError},
    {"V5HeaderCut", Cut(Made(Form("", BmpHeader::V5, 24)), 100), kReadError},
    {"HeaderSizePastEnd", Patch32(test::kBmpHeaderSizeAt, 0x7FFFFFFF), kReadError},
    {"MasksCut", Cut(Made(kFields16), 14 + 40 + 11), kReadError},
    {"AlphaMaskCut", Cut(Made(kAlphaFields16), 14 + 40 + 15), kReadError},
    {"TableCut", Cut(Made(Form("", BmpHeader::Info, 8)), 14 + 40 + 4 * 200), kReadError},
    {"CoreTableCut", Cut(Made(Form("", BmpHeader::Core, 1)), 14 + 12 + 5), kReadError},
    // A colour count whose table would run past the end, whatever the pixel offset says.
    {"ColourTablePastTheEnd", Patch32(test::kBmpColoursUsedAt, 305402420), kReadError},
    {"ColoursHuge", Patch32(test::kBmpColoursUsedAt, 0xFFFFFFFF), kReadError},
    {"Colours24BitTablePastTheEnd",
     [] {
       // A 24-bit picture needs no table, yet a stated one must still fit. This file has 54 + 2
       // rows of 12 bytes = 78 bytes, while 300 entries of 4 bytes would need 1200 after the
       // header.
       std::string b = Made(Form("", BmpHeader::Info, 24))();
       test::PutLe32(b, test::kBmpColoursUsedAt, 300);
       return b;
     },
     kReadError},
    {"LowestTopDown", Patch32(test::kBmpHeightAt, 0x80000000), kTooBig},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Spoilt`. Without it a failing case would be printed as raw bytes.
void PrintTo(const Spoilt& c, std::ostream* os) { *os << c.name; }

class SpoiltBmp : public testing::TestWithParam<Spoilt> {};

TEST_P(SpoiltBmp, GivesItsMessage) {
  // `GetParam` is static, so the lambda can call it without capturing anything.
  EXPECT_EQ(MessageOf([] { DecodeBmp(GetParam().bytes()); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Bmp, SpoiltBmp, testing::ValuesIn(kSpoilt),
                         [](const auto& info) { return info.param.name; });

TEST(BmpFile, PixelLimitIsInclusive) {
  // Exactly at the limit the picture is made; one pixel more is refused.
  const test::EncodedBmp bmp =
      test::EncodeTestBmp(test::PatternPicture(10, 10, 0), Form("", BmpHeader::Info, 24));
  // 10 x 10 is 100 pixels: a limit of 100 passes and 99 fails. The second argument counts pixels,
  // not bytes.
  EXPECT_EQ(Difference(DecodeBmp(bmp.bytes, 100), bmp.expected), "");
  EXPECT_EQ(MessageOf([&] { DecodeBmp(bmp.bytes, 99); }), kTooBig);
}

// A picture where the first `fullRows` rows in file order are read, then `pixels` pixels of
// the next, and the rest is white.
TBitmap PartlyRead(const test::EncodedBmp& bmp, bool topDown, int fullRows, int pixels) {
  const TBitmap& all = bmp.expected;
  TBitmap picture(all.Width(), all.Height());
  // Row `fullRows` is the partly read one, hence `<=`. The second bound stops the loop at the
  // picture's edge should `fullRows` equal the height.
  for (int r = 0; r <= fullRows && r < all.Height(); ++r) {
    // `r` counts rows in file order. In a bottom-up file of height 3, row 0 of the file is y = 2
    // of the picture.
    const int y = topDown ? r : all.Height() - 1 - r;
    for (int x = 0; x < (r < fullRows ? all.Width() : pixels); ++x) {
      picture.SetPixel(x, y, all.Pixel(x, y));
    }
  }
  return picture;
}

// A file cut inside its pixel data. `fullRows` and `pixels` state by hand what must survive, so
// they have to be worked out again when the form, size or `dataBytes` changes.
struct ShortRows {
  std::string name;
  BmpForm form;
  Size size;
  std::size_t dataBytes;  // kept after the pixel offset
  int fullRows;
  int pixels;
};

// Rows are padded to a multiple of 4 bytes, and a pixel counts only when all its bits are there.
// `Bits1`: 13 pixels take 2 bytes, padded to 4, and one byte more gives 8 pixels. `Bits4`: 5
// pixels take 3 bytes, padded to 4, so 2 x 4 + 2 bytes give two rows and 4 pixels. `Bits16`: 10
// bytes are padded to 12, and of the 3 bytes after them only 2 form a pixel.
const std::vector<ShortRows> kShortRows = {
    // 24 bits, 5 wide: rows of 16 bytes; 7 bytes more hold 2 whole pixels.
    {"Bits24", Form("", BmpHeader::Info, 24), {5, 3}, 16 + 7, 1, 2},
    {"Bits24TopDown", With(Form("", BmpHeader::Info, 24), TopDown), {5, 3}, 16 + 7, 1, 2},
    {"Bits1", Form("", BmpHeader::Info, 1), {13, 3}, 4 + 1, 1, 8},
    {"Bits4", Form("", BmpHeader::Info, 4), {5, 3}, 2 * 4 + 2, 2, 4},
    {"Bits8", Form("", BmpHeader::Core, 8), {6, 3}, 8 + 5, 1, 5},
    {"Bits16", Form("", BmpHeader::Info, 16), {5, 2}, 12 + 3, 1, 1},
    {"Bits32", Form("", BmpHeader::Info, 32), {5, 2}, 0, 0, 0},
    {"Rle8WithoutData", Form("", BmpHeader::Info, 8, BmpCompression::Rle8), {40, 2}, 0, 0, 0},
};

void PrintTo(const ShortRows& c, std::ostream* os) { *os << c.name; }

class ShortBmp : public testing::TestWithParam<ShortRows> {};

TEST_P(ShortBmp, KeepsItsSizeAndLeavesTheRestWhite) {
  const ShortRows& c = GetParam();
  const test::EncodedBmp bmp = test::EncodeTestBmp(
      test::PatternPicture(c.size.width, c.size.height, ColoursFor(c.form)), c.form);
  // Cuts relative to the encoder's pixel offset, so headers, masks and table stay whole whatever
  // the form, and only pixel data is lost.
  const std::string bytes = bmp.bytes.substr(0, bmp.pixelOffset + c.dataBytes);
  EXPECT_EQ(Difference(DecodeBmp(bytes), PartlyRead(bmp, c.form.topDown, c.fullRows, c.pixels)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Bmp, ShortBmp, testing::ValuesIn(kShortRows),
                         [](const auto& info) { return info.param.name; });

TEST(BmpFile, PixelOffsetPastTheEndGivesAWhitePictureOfTheStatedSize) {
  std::string bytes = Small8Bit().bytes;
  // The offset is nearly 4 GiB and would be -16 if taken as signed. It must count as past the end,
  // leaving no pixel data to read.
  test::PutLe32(bytes, test::kBmpPixelOffsetAt, 0xFFFFFFF0);
  EXPECT_EQ(Difference(DecodeBmp(bytes), TBitmap(3, 2)), "");
}

TEST(BmpFile, PixelOffsetInsideTheHeadersMeansRightAfterTheTable) {
  const test::EncodedBmp bmp = Small8Bit();
  std::string bytes = bmp.bytes;
  // Offset 0 points at the "BM" itself, so the decoder has to work out the start of the pixels
  // from the header and table sizes.
  test::PutLe32(bytes, test::kBmpPixelOffsetAt, 0);
  EXPECT_EQ(Difference(DecodeBmp(bytes), bmp.expected), "");
}

TEST(BmpFile, ZeroWidthOrHeightIsAnEmptyPictureOfThatSize) {
  // The other dimension must survive: 0 x 5 stays 0 x 5 and does not collapse to 0 x 0 as an empty
  // file does. The pixel data left in the file is ignored.
  for (const Size& size : {Size{0, 5}, Size{7, 0}}) {
    std::string bytes = Small8Bit().bytes;
    test::PutLe32(bytes, test::kBmpWidthAt, static_cast<std::uint32_t>(size.width));
    test::PutLe32(bytes, test::kBmpHeightAt, static_cast<std::uint32_t>(size.height));
    const TBitmap picture = DecodeBmp(bytes);
    EXPECT_EQ(picture.Width(), size.width);
    EXPECT_EQ(picture.Height(), size.height);
  }
}

// Hand-made pixel data on a 4 x 3 picture with a table of red, green, blue and black.
constexpr TColor kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, W = kWhite;
// The data bytes in the cases below are indices into this: 0 red, 1 green, 2 blue, 3 black.
const std::vector<TColor> kFour = {kRed, kGreen, kBlue, kBlack};

// `data` goes in as raw pixel bytes in file order, usually bottom row first, while `rows` is drawn
// from the top. The two lists therefore run in opposite directions unless the form is top-down.
struct HandMade {
  std::string name;
  BmpForm form;
  std::vector<TColor> palette;
  std::vector<std::uint8_t> data;
  std::vector<std::vector<TColor>> rows;  // top to bottom
};

// `coloursUsed` must match the palette given beside it. Bit counts other than 8 are written as
// RLE4, so only 4 and 8 make sense here.
BmpForm Rle(int bits, int coloursUsed, bool topDown = false) {
  BmpForm f =
      Form("", BmpHeader::Info, bits, bits == 8 ? BmpCompression::Rle8 : BmpCompression::Rle4);
  f.coloursUsed = coloursUsed;
  f.topDown = topDown;
  return f;
}

// A pair is a count and a value. A count of 0 makes the second byte a code: 0 ends the row, 1 ends
// the picture, 2 moves by the next two bytes, and 3 or more gives that many literal pixels, padded
// to an even number of bytes. In `Rle8DeltaMovesRightAndUp`, {1, 1} puts green at x = 0, {0, 2, 2,
// 1} moves from x = 1 to x = 3 one row up, and {1, 2} puts blue there. In RLE4 a run alternates
// the two nibbles: {5, 0x12} gives 1, 2, 1, 2 and a fifth pixel that is clipped.
const std::vector<HandMade> kHandMade = {
    {"Rle8RunIsClippedAtTheRowEnd",
     Rle(8, 4),
     kFour,
     {6, 1, 0, 0, 1, 2, 0, 1},
     {{W, W, W, W}, {kBlue, W, W, W}, {kGreen, kGreen, kGreen, kGreen}}},
    {"Rle8AbsoluteRunWithPadding",
     Rle(8, 4),
     kFour,
     {0, 3, 0, 1, 2, 0, 1, 3, 0, 1},
     {{W, W, W, W}, {W, W, W, W}, {kRed, kGreen, kBlue, kBlack}}},
    {"Rle8AbsoluteRunPastTheRowEnd",
     Rle(8, 4),
     kFour,
     {0, 5, 3, 2, 1, 0, 2, 0, 0, 0, 1, 1},
     {{W, W, W, W}, {kGreen, W, W, W}, {kBlack, kBlue, kGreen, kRed}}},
    {"Rle8DeltaMovesRightAndUp",
     Rle(8, 4),
     kFour,
     {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
     {{W, W, W, W}, {W, W, W, kBlue}, {kGreen, W, W, W}}},
    {"Rle8DeltaOutsideIsDropped",
     Rle(8, 4),
     kFour,
     {0, 2, 9, 0, 2, 0, 0, 0, 0, 2, 0, 200, 1, 0, 0, 1},
     {{W, W, W, W}, {W, W, W, W}, {W, W, W, W}}},
    {"Rle8EndsWithoutEndCode",
     Rle(8, 4),
     kFour,
     {2, 1},
     {{W, W, W, W}, {W, W, W, W}, {kGreen, kGreen, W, W}}},
    {"Rle8AbsoluteRunCutByTheEnd",
     Rle(8, 4),
     kFour,
     {0, 5, 3, 3},
     {{W, W, W, W}, {W, W, W, W}, {kBlack, kBlack, W, W}}},
    {"Rle8EndOfPictureStops",
     Rle(8, 4),
     kFour,
     {0, 1, 4, 2},
     {{W, W, W, W}, {W, W, W, W}, {W, W, W, W}}},
    {"Rle8IndexPastTheTableIsBlack",
     Rle(8, 2),
     {kRed, kGreen},
     {4, 7, 0, 1},
     {{W, W, W, W}, {W, W, W, W}, {kBlack, kBlack, kBlack, kBlack}}},
    {"Rle8TopDown",
     Rle(8, 4, true),
     kFour,
     {2, 0, 0, 0, 1, 1, 0, 1},
     {{kRed, kRed, W, W}, {kGreen, W, W, W}, {W, W, W, W}}},
    {"Rle4RunAlternatesNibbles",
     Rle(4, 4),
     kFour,
     {5, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1},
     {{W, W, W, W}, {kBlack, kRed, kGreen, W}, {kGreen, kBlue, kGreen, kBlue}}},
    {"Rle4AbsoluteRunOddBytesPadded",
     Rle(4, 4),
     kFour,
     {0, 5, 0x01, 0x23, 0x00, 0x00, 1, 0x30, 0, 1},
     {{W, W, W, W}, {W, W, W, W}, {kRed, kGreen, kBlue, kBlack}}},
    // Some old programs write a core header with a short table; the offset tells its end.
    {"CoreShortTableEndsAtTheOffset",
     Form("", BmpHeader::Core, 8),
     kFour,
     {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 0, 0},
     {{kRed, kRed, kRed, kRed}, {kBlack, kBlue, kGreen, kRed}, {kRed, kGreen, kBlue, kBlack}}},
    {"IndexPastTheTableIsBlack",
     With(Form("", BmpHeader::Info, 8), [](BmpForm& f) { f.coloursUsed = 2; }),
     {kRed, kGreen},
     {0, 1, 2, 255, 0, 1, 2, 255, 0, 1, 2, 255},
     {{kRed, kGreen, kBlack, kBlack},
      {kRed, kGreen, kBlack, kBlack},
      {kRed, kGreen, kBlack, kBlack}}},
};

void PrintTo(const HandMade& c, std::ostream* os) { *os << c.name; }

class HandMadeBmp : public testing::TestWithParam<HandMade> {};

TEST_P(HandMadeBmp, DecodesAsDrawn) {
  const HandMade& c = GetParam();
  const std::string data(c.data.begin(), c.data.end());
  const int height = static_cast<int>(c.rows.size());
  // The picture's size comes from the drawing, so `rows` needs at least one row and its rows must
  // be equally long; the loops below index them unchecked.
  const int width = static_cast<int>(c.rows[0].size());
  TBitmap want(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) want.SetPixel(x, y, c.rows[y][x]);
  }
  EXPECT_EQ(Difference(DecodeBmp(test::AssembleBmp(c.form, width, height, c.palette, data)), want),
            "");
}

INSTANTIATE_TEST_SUITE_P(Bmp, HandMadeBmp, testing::ValuesIn(kHandMade),
                         [](const auto& info) { return info.param.name; });

// File-level failures.

TEST(BmpFile, LoadFailuresNameTheAbsolutePath) {
  test::TempDir dir;
  // The process id makes it unlikely that such a file exists in the working directory, where the
  // relative name is looked up.
  const std::string relative = "vk-introuvable-" + std::to_string(::getpid()) + ".bmp";
  const std::string absolute = (std::filesystem::current_path() / relative).string();
  // Three causes with three texts: the file is missing, its folder is missing, or the path is a
  // folder. The first case is loaded by its relative name, but the message must show the absolute
  // one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {relative,
       "Impossible d'ouvrir le fichier \"" + absolute + "\". Le fichier spécifié est introuvable"},
      {dir.File("absent/image.bmp"), "Impossible d'ouvrir le fichier \"" +
                                         dir.File("absent/image.bmp") +
                                         "\". Le chemin d'accès spécifié est introuvable"},
      {dir.Path().string(),
       "Impossible d'ouvrir le fichier \"" + dir.Path().string() + "\". Accès refusé"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { LoadBmpFile(c.first); }), c.second);
  }
}

TEST(BmpFile, ExportThatCannotCreateLeavesEverythingAsItWas) {
  test::TempDir dir;
  const TBitmap picture = test::PatternPicture(5, 3, 0);

  const std::string missing = dir.File("absent/image.bmp");
  EXPECT_EQ(MessageOf([&] { SaveBmpFile(picture, missing); }),
            "Impossible de créer le fichier \"" + missing +
                "\". Le chemin d'accès spécifié est introuvable");
  // An empty listing shows that the failed save neither created the missing folder nor left a
  // temporary file behind.
  EXPECT_EQ(dir.Listing(), "");

  const std::string readOnly = dir.File("lecture.bmp");
  test::WriteBytes(readOnly, "ancien contenu");
  // An assertion, since the refusal expected next depends on the file really being read-only.
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  EXPECT_EQ(MessageOf([&] { SaveBmpFile(picture, readOnly); }),
            "Impossible de créer le fichier \"" + readOnly + "\". Accès refusé");
  EXPECT_EQ(test::ReadBytes(readOnly), "ancien contenu");
  // The old file must be the only entry, so a helper file left by the refused save would show here
  // as well as changed contents.
  EXPECT_EQ(dir.Listing(), "lecture.bmp\n");
}

// A write that fails midway leaves the old file: past the file size limit with the firmware's
// message, on a full device with the stream's.
TEST(BmpFile, WriteFailingMidwayLeavesTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.File("bande.bmp");
  test::WriteBytes(path, "ancien contenu");
  const TBitmap strip = demo::DemoStrip();  // 433,206 bytes, over the limit below
  // The size limit holds for a whole process, and a lowered hard limit cannot normally be raised
  // again. A child process takes it, so the later tests still write freely.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{100000, 100000};
    // Passing the limit raises SIGXFSZ, which ends the process by default. When it is ignored, the
    // write fails with an error instead, and the save can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    // The child leaves by `_exit` on both paths, so it never returns into the test runner and runs
    // no destructors or exit handlers, which belong to the parent.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    const std::string message = MessageOf([&] { SaveBmpFile(strip, path); });
    ::_exit(message == "Fichier trop volumineux" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An exit status means something only after a normal exit; a child killed by a signal stops the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 3: no limit";
  EXPECT_EQ(test::ReadBytes(path), "ancien contenu");
  EXPECT_EQ(dir.Listing(), "bande.bmp\n");

  // Writes to this Linux device fail as if the disk were full, which exercises the stream's own
  // error without filling a real one.
  EXPECT_EQ(MessageOf([&] { SaveBmpFile(strip, "/dev/full"); }), kWriteError);
}

// Robustness: every byte of a small valid file of each form flipped, zeroed, set, and the file
// cut at every length. Each result is a picture or one of the reader's messages.
TEST(BmpFile, SpoiltBytesNeverCrash) {
  // Larger stated sizes are covered by the limit tests; keeping them out keeps this quick.
  constexpr long long kBudget = 1 << 16;
  // The only texts a damaged file may give. Another text fails the check, and an exception of
  // another type escapes `check` and fails the test.
  const std::set<std::string> messages = {kInvalid, kReadError, kTooBig};
  auto check = [&](const std::string& bytes, const std::string& what) {
    try {
      const TBitmap picture = DecodeBmp(bytes, kBudget);
      // Widened before multiplying, so that a large width and height cannot overflow int and slip
      // under the limit.
      EXPECT_LE(static_cast<long long>(picture.Width()) * picture.Height(), kBudget) << what;
    } catch (const EVornakelpidError& e) {
      EXPECT_TRUE(messages.count(e.Message())) << what << ": " << e.Message();
    }
  };
  for (const BmpForm& form : test::AcceptedForms()) {
    const std::string good =
        test::EncodeTestBmp(test::PatternPicture(7, 3, ColoursFor(form)), form).bytes;
    test::ForEachSpoilt(good, 1, [&](const std::string& bytes, const std::string& what) {
      check(bytes, form.name + " " + what);
    });
  }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// A form is kept on writing only where it holds every colour exactly; else 32 bits.
TEST(BmpWriter, KeepsAFormOnlyWhereItHoldsEveryColour) {
  // Makes a picture one pixel high with one column per colour, so a case lists exactly the colours
  // the format has to hold.
  const auto picture = [](std::vector<TColor> colours) {
    TBitmap p(static_cast<int>(colours.size()), 1);
    for (int x = 0; x < p.Width(); ++x) p.SetPixel(x, 0, colours[static_cast<std::size_t>(x)]);
    return p;
  };
  const auto palette = [](int bits, std::vector<TColor> table) {
    TBmpFormat f;
    f.bits = bits;
    f.palette = std::move(table);
    return f;
  };
  // The masks are in the order red, green, blue: 0xF800, 0x07E0 and 0x001F make the usual 5-6-5
  // layout.
  const auto fields = [](int bits, std::array<std::uint32_t, 3> masks) {
    TBmpFormat f;
    f.bits = bits;
    f.compression = TBmpCompression::Bitfields;
    f.masks = masks;
    return f;
  };
  // With its compression left at the default, a 16-bit format means 5 bits per channel.
  TBmpFormat rgb555;
  rgb555.bits = 16;
  // `bits` is the depth the written file must have: the format's own when it holds the picture
  // exactly, else 32. A 5-bit channel steps by 255/31, so level 1 is 8: 0x080808 fits 5-5-5 and
  // 0x010101 does not. With 6 bits of green, level 1 is 4, which is why 0x080400 fits the second
  // format.
  const struct {
    const char* what;
    TBmpFormat format;
    TBitmap picture;
    int bits;
  } cases[] = {
      {"colours in the table", palette(8, {kWhite, kBlack, 0x123456}),
       picture({kBlack, 0x123456, kWhite}), 8},
      {"a colour the table lacks", palette(8, {kWhite, kBlack}), picture({kBlack, 0xFF0000}), 32},
      // An index past the table would read as black here only: other programs need it listed.
      {"black past a short table", palette(4, {kWhite, 0xFF0000}), picture({kBlack, kWhite}), 32},
      {"black past a full table", palette(1, {kWhite, 0xFF0000}), picture({kBlack, kWhite}), 32},
      {"5-5-5 levels", rgb555, picture({0x080808, kWhite, kBlack}), 16},
      {"between 5-5-5 levels", rgb555, picture({0x010101}), 32},
      {"a channel without bits", fields(16, {0xF800, 0x07E0, 0}), picture({0xFFFF00, 0x080400}),
       16},
      {"a colour in it", fields(16, {0xF800, 0x07E0, 0}), picture({0xFFFF01}), 32},
      // Red in bits 0 and 2 only: levels 0, 51, 204 and 255, and no 102, which would need bit 1.
      {"a mask with a gap", fields(16, {0x0005, 0x0F00, 0xF000}), picture({0x330000, 0xFF0000}),
       16},
      {"a level in the gap", fields(16, {0x0005, 0x0F00, 0xF000}), picture({0x660000}), 32},
      // A red mask above a 16-bit pixel's bits: red is always 0 there.
      {"a mask past the pixel", fields(16, {0x01000000, 0x07E0, 0x001F}), picture({0x00FFFF}), 16},
      {"red past the pixel", fields(16, {0x01000000, 0x07E0, 0x001F}), picture({0xFFFFFF}), 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = EncodeBmp(c.picture, c.format);
    EXPECT_EQ(test::ReadTestBmp(bytes).bits, c.bits);
    // Checked for the 32-bit fallback too: whichever form is chosen, the colours must come back
    // unchanged.
    EXPECT_TRUE(DecodeBmp(bytes) == c.picture);
  }
}

TEST(BmpWriter, ARunLengthFormWritesItsFileOrItsBitsUncompressed) {
  const BmpForm form = test::Form("", BmpHeader::Info, 8, BmpCompression::Rle8);
  const test::EncodedBmp bmp = test::EncodeTestBmp(test::PatternPicture(40, 3, 5), form);
  TMemorySource source(bmp.bytes);
  TBmpPicture read = TBmpReader(source).Read();
  // The reader keeps the file's bytes in the format, and an unchanged picture is written as those
  // very bytes, run-length data included.
  EXPECT_TRUE(EncodeBmp(read.picture, read.format) == bmp.bytes);

  // Without the kept bytes the writer has to build the file itself. It keeps the 8 bits and the
  // table but stores the rows uncompressed, so compression reads 0 while the picture stays the
  // same.
  read.format.fileBytes.clear();
  const test::ReadBack back = test::ReadTestBmp(EncodeBmp(read.picture, read.format));
  EXPECT_EQ(back.bits, 8);
  EXPECT_EQ(back.compression, 0u);
  EXPECT_TRUE(back.picture == bmp.expected);
}

}  // namespace
}  // namespace vk
