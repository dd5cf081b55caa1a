/*
 * Builds the list of BMP variants the tests run through, with small helpers for writing its
 * entries. Form sets the basic fields, With applies a change to a copy, and AcceptedForms gathers
 * the results in one list. An entry only describes a file; EncodeTestBmp turns it into bytes
 * later, so the fields of an entry must make a combination that encoder can write, with contiguous
 * masks for instance. ColoursFor gives the number of colours that fit an entry's palette.
 */
#include "support/bmp_forms.h"

namespace vk::test {

// The header count limits the palette only while it is below 2^bits; zero and larger counts both
// give the full table. With 4 bits a count of 12 gives 12, and with 8 bits a count of 300 gives
// 256, so an index below the result fits in the form's bits.
int ColoursFor(const BmpForm& form) {
  if (form.bits > 8) return 0;
  const int full = 1 << form.bits;
  return form.coloursUsed > 0 && form.coloursUsed < full ? form.coloursUsed : full;
}

// Fields not passed here keep the defaults of BmpForm: bottom-up rows, zero masks, a full table,
// no gap.
BmpForm Form(std::string name, BmpHeader header, int bits, BmpCompression compression) {
  BmpForm form;
  form.name = std::move(name);
  form.header = header;
  form.bits = bits;
  form.compression = compression;
  return form;
}

// Taking the form by value lets `change` edit a private copy, so a caller's own form stays as it
// was.
BmpForm With(BmpForm form, const std::function<void(BmpForm&)>& change) {
  change(form);
  return form;
}

const std::array<std::uint32_t, 4> kMasks565{0xF800, 0x07E0, 0x001F, 0};
const std::array<std::uint32_t, 4> kMasks4444{0x0F00, 0x00F0, 0x000F, 0xF000};
// Pixels are stored low byte first, so these masks put blue first in the file and red third;
// kMasksRgba puts red first.
const std::array<std::uint32_t, 4> kMasksBgra{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const std::array<std::uint32_t, 4> kMasksRgba{0xFF, 0xFF00, 0xFF0000, 0xFF000000};
// These channels are finer than 8 bits, so nothing is lost: 100 is stored as 401 of 1023 and reads
// back as 100. The top two bits belong to no channel.
const std::array<std::uint32_t, 4> kMasks101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
// Channels of 1, 3 and 0 bits: a full 1-bit channel still reads as 255.
const std::array<std::uint32_t, 4> kMasksNarrow{0x0001, 0x000E, 0, 0};

void TopDown(BmpForm& f) { f.topDown = true; }
void Delta(BmpForm& f) { f.rleDelta = true; }

const std::vector<BmpForm>& AcceptedForms() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<BmpForm> forms = {
      Form("Core1", BmpHeader::Core, 1),
      Form("Core4", BmpHeader::Core, 4),
      Form("Core8", BmpHeader::Core, 8),
      Form("Core24", BmpHeader::Core, 24),
      Form("Info1", BmpHeader::Info, 1),
      With(Form("Info1TopDown", BmpHeader::Info, 1), TopDown),
      With(Form("Info1TwoColoursNoImageSize", BmpHeader::Info, 1),
           [](BmpForm& f) {
             f.coloursUsed = 2;
             f.zeroImageSize = true;
           }),
      Form("Info4", BmpHeader::Info, 4),
      With(Form("Info4TwelveColoursGap", BmpHeader::Info, 4),
           [](BmpForm& f) {
             // Twelve entries take 48 bytes, so the table ends at 14 + 40 + 48 = 102 and the gap
             // moves the pixels to 108. Rows read straight after the table would start with
             // filler.
             f.coloursUsed = 12;
             f.gap = 6;
           }),
      Form("Info8", BmpHeader::Info, 8),
      With(Form("Info8TopDown", BmpHeader::Info, 8), TopDown),
      With(Form("Info8HundredColours", BmpHeader::Info, 8),
           [](BmpForm& f) { f.coloursUsed = 100; }),
      Form("Rle8", BmpHeader::Info, 8, BmpCompression::Rle8),
      With(Form("Rle8Delta", BmpHeader::Info, 8, BmpCompression::Rle8), Delta),
      With(Form("Rle8DeltaTopDown", BmpHeader::Info, 8, BmpCompression::Rle8),
           [](BmpForm& f) {
             // Rows are encoded in file order, so a delta code here moves down the picture, while
             // in a bottom-up form it moves up.
             f.rleDelta = true;
             f.topDown = true;
           }),
      Form("Rle4", BmpHeader::Info, 4, BmpCompression::Rle4),
      With(Form("Rle4Delta", BmpHeader::Info, 4, BmpCompression::Rle4), Delta),
      Form("Info16", BmpHeader::Info, 16),
      With(Form("Info16TopDown", BmpHeader::Info, 16), TopDown),
      With(Form("Fields565", BmpHeader::Info, 16, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasks565; }),
      With(Form("AlphaFields4444", BmpHeader::Info, 16, BmpCompression::AlphaBitfields),
           [](BmpForm& f) { f.masks = kMasks4444; }),
      With(Form("FieldsNarrow", BmpHeader::Info, 16, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasksNarrow; }),
      Form("Info24", BmpHeader::Info, 24),
      With(Form("Info24TopDown", BmpHeader::Info, 24), TopDown),
      With(Form("Info24GapNoImageSize", BmpHeader::Info, 24),
           [](BmpForm& f) {
             // With no table the pixels start at 14 + 40 + 3 = 57: rows are padded to four bytes,
             // but their start need not be a multiple of four.
             f.gap = 3;
             f.zeroImageSize = true;
           }),
      Form("Info32", BmpHeader::Info, 32),
      With(Form("Info32TopDown", BmpHeader::Info, 32), TopDown),
      With(Form("FieldsBgra", BmpHeader::Info, 32, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasksBgra; }),
      With(Form("FieldsRgba", BmpHeader::Info, 32, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasksRgba; }),
      With(Form("Fields101010", BmpHeader::Info, 32, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasks101010; }),
      With(Form("AlphaFieldsBgra", BmpHeader::Info, 32, BmpCompression::AlphaBitfields),
           [](BmpForm& f) { f.masks = kMasksBgra; }),
      With(Form("V2Fields565", BmpHeader::V2, 16, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasks565; }),
      With(Form("V3FieldsRgba", BmpHeader::V3, 32, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasksRgba; }),
      With(Form("V4FieldsBgra", BmpHeader::V4, 32, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasksBgra; }),
      Form("V4Info24", BmpHeader::V4, 24),
      Form("V4Info8", BmpHeader::V4, 8),
      With(Form("V5FieldsTopDown", BmpHeader::V5, 32, BmpCompression::Bitfields),
           [](BmpForm& f) {
             f.masks = kMasksRgba;
             f.topDown = true;
           }),
      With(Form("V5Fields565", BmpHeader::V5, 16, BmpCompression::Bitfields),
           [](BmpForm& f) { f.masks = kMasks565; }),
      // Masks in the header of an uncompressed file do not apply: 8-8-8 it is.
      With(Form("V5Rgb32IgnoresMasks", BmpHeader::V5, 32),
           [](BmpForm& f) { f.masks = kMasksRgba; }),
      Form("V5Info1", BmpHeader::V5, 1),
      With(Form("V5Rle8", BmpHeader::V5, 8, BmpCompression::Rle8), Delta),
      // A table longer than the bits can index: its first entries are used.
      With(Form("Info8ThreeHundredColours", BmpHeader::Info, 8),
           [](BmpForm& f) { f.coloursUsed = 300; }),
      // A table in a file without one: skipped.
      With(Form("Info24UnusedTable", BmpHeader::Info, 24), [](BmpForm& f) { f.coloursUsed = 300; }),
  };
  return forms;
}

}  // namespace vk::test
