// Writes the seed corpus of the fuzz targets: small BMP files of each kind the reader takes
// (from the tests' own encoder), small PNG files of each form (from the program's own writer),
// small firmware files, character tables and fonts. Usage: fuzz_seeds CORPUS_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_firmware.h"
#include "font/font_export.h"
#include "picture/png_file.h"
#include "strip/strip_codec.h"
#include "support/bmp_writer.h"
#include "support/firm_edit.h"

namespace {

using vk::test::BmpCompression;
using vk::test::BmpForm;
using vk::test::BmpHeader;

// Binary mode keeps the bytes exact: in text mode Windows would turn every LF into CR LF and spoil
// the seeds made of chosen line ends. The stream creates no directory, so main makes each target's
// directory before the first write into it.
void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Only the fields given here are set. topDown and rleDelta keep BmpForm's defaults, and main
// switches them on in copies.
BmpForm Form(std::string name, BmpHeader header, int bits,
             BmpCompression compression = BmpCompression::Rgb,
             std::array<std::uint32_t, 4> masks = {}) {
  BmpForm form;
  form.name = std::move(name);
  form.header = header;
  form.bits = bits;
  form.compression = compression;
  form.masks = masks;
  return form;
}

// A picture a PNG form holds: the greys of its depth, the first colours of its palette, or any.
vk::TBitmap PictureFor(const vk::TPngFormat& format) {
  using vk::TPngColourType;
  const bool grey =
      format.colourType == TPngColourType::Grey || format.colourType == TPngColourType::GreyAlpha;
  // The colour count passed on equals the size of the palette main builds for that depth, such as
  // 4 at 2 bits; RGB and RGBA pass 0.
  if (!grey) {
    return vk::test::PatternPicture(
        13, 3, format.colourType == TPngColourType::Palette ? 1 << format.bitDepth : 0);
  }
  // A channel of the picture has 8 bits, so depth 16 also uses 256 levels.
  const int levels = format.bitDepth >= 8 ? 256 : 1 << format.bitDepth;
  vk::TBitmap picture(13, 3);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      // Spreads the levels over 0 to 255, multiplying before the division. At depth 2, x = 1 and y
      // = 0 give 5 % 4 = 1, then 255 / 3 = 85. The divisor is 1, 3, 15 or 255, each of which
      // divides 255 exactly, so every grey is one the depth can hold.
      const auto level = static_cast<vk::TColor>((x * 5 + y * 3) % levels * 255 / (levels - 1));
      picture.SetPixel(x, y, level << 16 | level << 8 | level);
    }
  }
  return picture;
}

// Only the band records and the lines around them: lines before the first band are empty.
std::string CompactFirmware(const vk::TFirm& firm, int lastLine) {
  // Skipped lines still get their CR LF, so each band record keeps its line number while the seed
  // stays small. Lines after lastLine are left out altogether.
  std::string out;
  for (int n = 1; n <= lastLine; ++n) {
    if (n >= vk::StripBands[0].FirstLine) out += firm.Line(n);
    out += "\r\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "bmp_fuzz");
  std::filesystem::create_directories(root / "firm_fuzz");
  std::filesystem::create_directories(root / "located_fuzz");

  // The order matters: the variants below copy entries 3, 6 and 7 by index. Add new forms at the
  // end, or change those indices too.
  std::vector<BmpForm> forms = {
      Form("core1", BmpHeader::Core, 1),
      Form("core8", BmpHeader::Core, 8),
      Form("core24", BmpHeader::Core, 24),
      Form("info1", BmpHeader::Info, 1),
      Form("info4", BmpHeader::Info, 4),
      Form("info8", BmpHeader::Info, 8),
      Form("rle8", BmpHeader::Info, 8, BmpCompression::Rle8),
      Form("rle4", BmpHeader::Info, 4, BmpCompression::Rle4),
      Form("info16", BmpHeader::Info, 16),
      Form("fields565", BmpHeader::Info, 16, BmpCompression::Bitfields, {0xF800, 0x07E0, 0x1F, 0}),
      Form("alpha4444", BmpHeader::Info, 16, BmpCompression::AlphaBitfields,
           {0x0F00, 0x00F0, 0x000F, 0xF000}),
      Form("info24", BmpHeader::Info, 24),
      Form("info32", BmpHeader::Info, 32),
      Form("v3fields", BmpHeader::V3, 32, BmpCompression::Bitfields,
           {0x3FF00000, 0x000FFC00, 0x3FF, 0}),
      Form("v4fields", BmpHeader::V4, 32, BmpCompression::Bitfields,
           {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
      Form("v5rle8", BmpHeader::V5, 8, BmpCompression::Rle8),
  };
  forms.push_back(forms[3]);
  forms.back().name = "info1topdown";
  forms.back().topDown = true;
  forms.push_back(forms[6]);
  forms.back().name = "rle8delta";
  forms.back().rleDelta = true;
  forms.push_back(forms[7]);
  forms.back().name = "rle4delta";
  forms.back().rleDelta = true;
  for (const BmpForm& form : forms) {
    // Indexed forms ask for at most 24 colours: 2 at 1 bit, 16 at 4 bits, 24 rather than 256 at 8
    // bits. A width of 13 also makes most row sizes need padding to 4 bytes: at 24 bits, 39 bytes
    // become 40.
    const int colours = form.bits > 8 ? 0 : 1 << form.bits;
    const vk::TBitmap picture = vk::test::PatternPicture(13, 3, std::min(colours, 24));
    Write(root / "bmp_fuzz" / (form.name + ".bmp"), vk::test::EncodeTestBmp(picture, form).bytes);
  }

  std::filesystem::create_directories(root / "png_fuzz");
  const struct {
    const char* name;
    vk::TPngColourType type;
    std::vector<int> depths;
  } pngs[] = {
      {"grey", vk::TPngColourType::Grey, {1, 2, 4, 8, 16}},
      {"rgb", vk::TPngColourType::Rgb, {8, 16}},
      {"palette", vk::TPngColourType::Palette, {1, 2, 4, 8}},
      {"greyalpha", vk::TPngColourType::GreyAlpha, {8, 16}},
      {"rgba", vk::TPngColourType::Rgba, {8, 16}},
  };
  for (const auto& png : pngs) {
    for (const int depth : png.depths) {
      for (const bool interlaced : {false, true}) {
        vk::TPngFormat format;
        format.colourType = png.type;
        format.bitDepth = depth;
        format.interlaced = interlaced;
        // Made before the palette is filled, which works because PictureFor reads only the colour
        // type and the depth.
        const vk::TBitmap picture = PictureFor(format);
        format.palette.clear();
        if (png.type == vk::TPngColourType::Palette) {
          for (int i = 0; i < 1 << depth; ++i) format.palette.push_back(vk::test::TestColour(i));
        }
        const std::string name =
            png.name + std::to_string(depth) + (interlaced ? "interlaced" : "") + ".png";
        Write(root / "png_fuzz" / name, vk::EncodePng(picture, format));
      }
    }
  }

  const vk::TFirm demo = vk::demo::FirmwareFromStrip(vk::demo::DemoStrip());
  // The last line is included in the band: one starting at 10 with 3 lines would end at 12, hence
  // the - 1.
  const int lastBandLine = vk::StripBands[1].FirstLine + vk::StripBands[1].LineCount - 1;
  Write(root / "firm_fuzz" / "bands.hex", CompactFirmware(demo, lastBandLine + 1));
  Write(root / "located_fuzz" / "bands.hex", CompactFirmware(demo, lastBandLine + 1));
  // The letter g is no hexadecimal digit in either case.
  Write(root / "firm_fuzz" / "bad_digit.hex",
        CompactFirmware(vk::test::WithChar(demo, 1400, 21, 'g'), lastBandLine));
  // Cut to 40 characters, a record keeps its colon and 39 digits, which leaves half a pair at the
  // end.
  Write(root / "firm_fuzz" / "short_record.hex",
        CompactFirmware(vk::test::WithLine(demo, 1600, std::string(demo.Line(1600).substr(0, 40))),
                        lastBandLine));
  const std::string first(demo.Line(1)), second(demo.Line(2)),
      last(demo.Line(vk::TFirm::kLineCount));
  // Three records with three endings: CR LF, LF alone, and a byte 26 before the LF with no text
  // after it.
  Write(root / "firm_fuzz" / "records.hex", first + "\r\n" + second + "\n" + last + "\x1a\n");

  // Single records for the record routines, and line ends of every kind for the line reader.
  std::filesystem::create_directories(root / "record_fuzz");
  std::filesystem::create_directories(root / "line_fuzz");
  // "count" announces 0x20 = 32 data bytes but carries one, and "odd" has seven digits. No line
  // end is added, since the record target takes its whole input as one line.
  const std::vector<std::pair<std::string, std::string>> records = {
      {"data", std::string(demo.Line(1400))}, {"end", last},         {"address", first},
      {"lower", ":0400100001020a04E2"},      {"count", ":2000000001FF"}, {"odd", ":0000001"},
  };
  for (const auto& [name, line] : records) Write(root / "record_fuzz" / (name + ".txt"), line);
  // Four lines: the two records, then "xy" once its CRs are dropped, then an empty one whose text
  // lies after the byte 26 and which has no LF.
  Write(root / "line_fuzz" / "ends.txt", first + "\r\n" + second + "\n\rx\ry\r\r\n\x1a" + last);
  // The literal is split because a hexadecimal escape takes every digit that follows: c and d
  // would join \x1a.
  Write(root / "line_fuzz" / "ctrl_z.txt", "ab\x1a" "cd\r\nef\n\x1a");

  // Character tables: one with every form a line may take, one refused.
  std::filesystem::create_directories(root / "font_table_fuzz");
  Write(root / "font_table_fuzz" / "table.tbl",
        "\xEF\xBB\xBF# chiffres\r\n10=0\r\n11=1\r\n\r\n21=A\r\n1A6=\xC3\xA9\r\n5=\xF0\x9F\x98\x80\r\n");
  // Refused because two cells claim the same character.
  Write(root / "font_table_fuzz" / "twice.tbl", "21=A\n22=A\n");

  // Fonts as the export writes them, of the demo's first cells, and of the forms it does not
  // write: Unifont glyphs of 8 and 32 points wide, a PSF1 with a Unicode table and a sequence.
  std::filesystem::create_directories(root / "unifont_fuzz");
  std::filesystem::create_directories(root / "psf_fuzz");
  vk::TCharTable table;
  for (int cell = 0; cell < 6; ++cell) table.Set(cell, U'A' + static_cast<char32_t>(cell));
  // These two take 2 and 4 bytes in UTF-8, and the second does not fit in 16 bits.
  table.Set(6, U'\u00E9');
  table.Set(7, U'\U0001F600');
  const std::vector<vk::TGlyph> glyphs = vk::GlyphsOf(vk::demo::DemoStrip(), table);
  Write(root / "unifont_fuzz" / "export.hex",
        vk::FontText(glyphs, vk::TFormat::Unifont, vk::kDefaultAscent));
  // Each glyph has 16 rows: 32 digits give 8 points a row, 128 digits give 32. The second is 4
  // blank rows, 8 full ones and 4 blank.
  Write(root / "unifont_fuzz" / "widths.hex",
        "0030:00003C4242464A52626242423C000000\r\n"
        "4E00:" +
            std::string(32, '0') + std::string(64, 'F') + std::string(32, '0') + "\r\n");
  Write(root / "psf_fuzz" / "export.psf",
        vk::FontText(glyphs, vk::TFormat::Psf, vk::kDefaultAscent));
  std::string psf1 = std::string("\x36\x04\x02\x02", 4) + std::string(2 * 256, '\x5A');
  // The length is given because the literal holds zero bytes. Values are 16-bit, low byte first,
  // and FFFF ends a glyph's entry: glyph 0 is U+0041; glyph 1 is U+00E9, then FFFE opens the
  // sequence U+0065 U+0301.
  psf1 += std::string("\x41\x00\xFF\xFF\xE9\x00\xFE\xFF\x65\x00\x01\x03\xFF\xFF", 14);
  // The other 254 glyphs still need an entry each, here an empty one.
  for (int g = 2; g < 256; ++g) psf1 += "\xFF\xFF";
  Write(root / "psf_fuzz" / "psf1.psf", psf1);
  return 0;
}
