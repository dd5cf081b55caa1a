// PNG files from elsewhere: the public conformance files (VK_CONFORMANCE_DIR), and files that
// ImageMagick and Pillow write at test time; and this program's files read by Pillow. Each test
// is skipped where its files or programs are missing, and says which.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "demo_firmware.h"
#include "document/strip_document.h"
#include "picture/png_file.h"
#include "strip/strip_codec.h"
#include "support/picture_diff.h"
#include "support/missing.h"
#include "support/png_writer.h"
#include "support/spoilt_bytes.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::Difference;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Read from where they are, never copied into the project.
const fs::path kPngSuite = fs::path(test::kConformanceDir) / "pngsuite";
constexpr char kPillow[] = "Pillow (/usr/bin/python3 with Debian's python3-pil)";
constexpr char kImageMagick[] = "ImageMagick (/usr/bin/convert, Debian's imagemagick)";
constexpr char kConvert[] = "/usr/bin/convert";
constexpr char kPython[] = "/usr/bin/python3";

bool Runs(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool HavePillow() { return Runs(std::string(kPython) + " -c 'import PIL'"); }

// The files' pixels as Pillow reads them, each `name` written as `name`.rgba: 8-bit red, green,
// blue and alpha, rows top to bottom.
void PillowPixels(const std::vector<std::string>& paths) {
  std::string command = std::string(kPython) +
                        " -c 'import sys\nfrom PIL import Image\nfor p in sys.argv[1:]:\n"
                        "  open(p + \".rgba\", \"wb\").write(Image.open(p).convert(\"RGBA\")"
                        ".tobytes())'";
  for (const std::string& p : paths) command += " '" + p + "'";
  ASSERT_TRUE(Runs(command));
}

// Pixel (x, y) of a Pillow dump of a picture `width` wide: red, green, blue, alpha.
std::array<std::uint8_t, 4> DumpPixel(const std::string& dump, int width, int x, int y) {
  const std::size_t at = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x));
  std::array<std::uint8_t, 4> p{};
  for (std::size_t i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(dump.at(at + i));
  return p;
}

const std::set<std::string> kMessages = {
    "Image bitmap incorrecte", "Erreur de lecture du flux",
    "Erreur système.  Code : 8.\nEspace insuffisant pour traiter cette commande",
    "Fichier trop volumineux"};

// Every file of the suite: a good one reads at the size its header states, as its interlaced
// twin reads, and, up to 8 bits, with Pillow's colours where Pillow finds it opaque and neither
// pure black nor pure white where not; cut short or with a bit changed, it reads or gives a
// French message. A broken one ('x' names) gives a French message.
TEST(PngConformance, SuiteFilesReadOrAreRefusedInFrench) {
  if (!fs::is_directory(kPngSuite)) {
    GTEST_SKIP() << "missing: the PNG conformance files (PngSuite), looked for in " << kPngSuite
                 << "; cmake -DVK_CONFORMANCE_DIR=FOLDER names the folder that holds pngsuite/";
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kPngSuite)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  ASSERT_FALSE(files.empty());
  TempDir dir;
  const bool pillow = HavePillow();
  std::vector<std::string> copies;  // the good files of 8 bits or fewer, for Pillow
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(file.string());
    if (name.front() == 'x') {
      try {
        LoadPngFile(file.string());
        ADD_FAILURE() << "read without an error";
      } catch (const EVornakelpidError& e) {
        EXPECT_TRUE(kMessages.count(e.Message())) << e.Message();
      }
      continue;
    }
    const std::string bytes = ReadBytes(file.string());
    const test::PngHeader header = test::ReadTestPngHeader(bytes);
    TBitmap picture;
    ASSERT_NO_THROW(picture = LoadPngFile(file.string()));
    EXPECT_EQ(picture.Width(), header.width);
    EXPECT_EQ(picture.Height(), header.height);
    // Larger stated sizes are refused before anything is allocated; keeping them out keeps
    // this quick.
    constexpr long long kBudget = 1 << 16;
    test::ForEachSpoilt(bytes, 11, [&](const std::string& spoilt, const std::string& what) {
      try {
        DecodePng(spoilt, kBudget);
      } catch (const EVornakelpidError& e) {
        EXPECT_TRUE(kMessages.count(e.Message())) << what << ": " << e.Message();
      }
    });
    if (name.front() == 'i' && fs::exists(kPngSuite / name.substr(1))) {
      EXPECT_EQ(Difference(picture, LoadPngFile((kPngSuite / name.substr(1)).string())), "");
    }
    // Pillow scales grey samples below 8 bits but not their transparent level, so misses it.
    const bool pillowMissesTransparency =
        header.colour == 0 && header.depth < 8 && header.transparency;
    if (pillow && header.depth <= 8 && !pillowMissesTransparency) {
      copies.push_back(dir.File(name));
      WriteBytes(copies.back(), bytes);
    }
  }
  if (!pillow) {
    VK_SKIP_MISSING(std::string(kPillow) + ", to compare colours with");
  }
  PillowPixels(copies);
  for (const std::string& copy : copies) {
    SCOPED_TRACE(copy);
    const TBitmap picture = LoadPngFile(copy);
    const std::string dump = ReadBytes(copy + ".rgba");
    int wrong = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const auto [r, g, b, a] = DumpPixel(dump, picture.Width(), x, y);
        const TColor c = picture.Pixel(x, y);
        const bool ok =
            a == 255 ? c == static_cast<TColor>(r << 16 | g << 8 | b) : c != kBlack && c != kWhite;
        wrong += !ok;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// A strip as another program writes it: the demo strip, with a point of mid grey every 97
// columns where `grey`, and a transparent black point every 89 columns where `transparent`.
struct Source {
  bool grey;
  bool transparent;
};

// The strip the import must give, and how many of its points a save writes white.
std::pair<TBitmap, long> Expected(Source s) {
  TBitmap strip = demo::DemoStrip();
  long notice = 0;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      if (s.grey && x % 97 == 0) strip.SetPixel(x, y, 0x808080);
      if (s.transparent && x % 89 == 0) strip.SetPixel(x, y, kPngNearWhite);
      notice += strip.Pixel(x, y) != kBlack && strip.Pixel(x, y) != kWhite;
    }
  }
  return {strip, notice};
}

// The source as raw 8-bit RGBA, which both programs read.
std::string RawRgba(Source s) {
  const TBitmap strip = demo::DemoStrip();
  std::string raw;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) {
      const bool black = strip.Pixel(x, y) == kBlack;
      char level = black ? '\0' : '\xFF';
      char alpha = '\xFF';
      if (s.grey && x % 97 == 0) level = '\x80';
      if (s.transparent && x % 89 == 0) level = '\0', alpha = '\0';
      raw += {level, level, level, alpha};
    }
  }
  return raw;
}

struct OtherProgram {
  std::string name;
  bool pillow;  // else ImageMagick
  Source source;
  std::string how;  // ImageMagick's options and the output's prefix, or Pillow's lines making `out`
  int colour;
  int depth;
  bool interlaced;
  TColor firstEntry = 0;  // palette forms written by Pillow: the table's first colour
};

void PrintTo(const OtherProgram& c, std::ostream* os) { *os << c.name; }

// Pillow lines: `im` is the source as RGBA, `bw` its black points, `w` and `h` its size.
const std::string kPalette1 =
    "out = Image.new(\"P\", (w, h)); out.putpalette(table); "
    "out.putdata([index[p] for p in im.convert(\"L\").getdata()])";

const std::vector<OtherProgram> kOthers = {
    {"ImageMagickGrey1",
     false,
     {false, false},
     "-alpha off -type Bilevel -define png:color-type=0 -define png:bit-depth=1",
     0,
     1,
     false},
    {"ImageMagickGrey1Interlaced",
     false,
     {false, false},
     "-alpha off -type Bilevel -interlace PNG -define png:color-type=0 -define png:bit-depth=1",
     0,
     1,
     true},
    {"ImageMagickGrey8Interlaced",
     false,
     {true, false},
     "-alpha off -interlace PNG -define png:color-type=0 -define png:bit-depth=8",
     0,
     8,
     true},
    {"ImageMagickPalette8", false, {true, false}, "-alpha off PNG8:", 3, 8, false},
    {"ImageMagickRgb8", false, {true, false}, "-alpha off PNG24:", 2, 8, false},
    {"ImageMagickRgb16", false, {true, false}, "-alpha off PNG48:", 2, 16, false},
    {"ImageMagickRgba8", false, {true, true}, "PNG32:", 6, 8, false},
    {"ImageMagickRgbaInterlaced", false, {true, true}, "-interlace PNG PNG32:", 6, 8, true},
    {"PillowGrey1", true, {false, false}, "out = im.convert(\"1\")", 0, 1, false},
    {"PillowGrey8", true, {true, false}, "out = im.convert(\"L\")", 0, 8, false},
    {"PillowPalette1BlackFirst",
     true,
     {false, false},
     "table = [0, 0, 0, 255, 255, 255]; index = {0: 0, 255: 1}; " + kPalette1 + "; bits = 1",
     3,
     1,
     false,
     kBlack},
    {"PillowPalette1WhiteFirst",
     true,
     {false, false},
     "table = [255, 255, 255, 0, 0, 0]; index = {0: 1, 255: 0}; " + kPalette1 + "; bits = 1",
     3,
     1,
     false,
     kWhite},
    {"PillowPalette8BlackFirst",
     true,
     {true, false},
     "table = [0, 0, 0, 255, 255, 255, 128, 128, 128]; index = {0: 0, 255: 1, 128: 2}; " +
         kPalette1 + "; bits = 8",
     3,
     8,
     false,
     kBlack},
    {"PillowPalette8WhiteFirst",
     true,
     {true, false},
     "table = [255, 255, 255, 128, 128, 128, 0, 0, 0]; index = {0: 2, 255: 0, 128: 1}; " +
         kPalette1 + "; bits = 8",
     3,
     8,
     false,
     kWhite},
    {"PillowRgb", true, {true, false}, "out = im.convert(\"RGB\")", 2, 8, false},
    {"PillowRgba", true, {true, true}, "out = im", 6, 8, false},
};

class OtherPrograms : public testing::TestWithParam<OtherProgram> {};

// The file is of the form asked for; imported, it gives the exact strip and notice.
TEST_P(OtherPrograms, ImportGivesTheExactStripAndNotice) {
  const OtherProgram& c = GetParam();
  if (c.pillow ? !HavePillow() : !Runs(std::string(kConvert) + " -version")) {
    VK_SKIP_MISSING(c.pillow ? kPillow : kImageMagick);
  }
  TempDir dir;
  const std::string raw = dir.File("source.rgba");
  const std::string png = dir.File("strip.png");
  WriteBytes(raw, RawRgba(c.source));
  const std::string size = std::to_string(kStripWidth) + "x" + std::to_string(kStripHeight);
  std::string command;
  if (c.pillow) {
    const std::string script = dir.File("write.py");
    WriteBytes(script, "import sys\nfrom PIL import Image\nw, h = " + std::to_string(kStripWidth) +
                           ", " + std::to_string(kStripHeight) +
                           "\nim = Image.frombytes(\"RGBA\", (w, h), open(sys.argv[1], "
                           "\"rb\").read())\nbits = None\n" +
                           c.how +
                           "\nout.save(sys.argv[2], **({\"bits\": bits} if bits else {}))\n");
    command = std::string(kPython) + " '" + script + "' '" + raw + "' '" + png + "'";
  } else {
    // A prefix such as "PNG8:" goes right before the output's name.
    const bool prefix = c.how.back() == ':';
    command = std::string(kConvert) + " -size " + size + " -depth 8 'rgba:" + raw + "' " + c.how +
              (prefix ? "" : " ") + "'" + png + "'";
  }
  ASSERT_TRUE(Runs(command)) << command;

  const test::PngHeader header = test::ReadTestPngHeader(ReadBytes(png));
  EXPECT_EQ(header.colour, c.colour);
  EXPECT_EQ(header.depth, c.depth);
  EXPECT_EQ(header.interlaced, c.interlaced);
  if (c.pillow && c.colour == 3) {
    ASSERT_FALSE(header.palette.empty());
    EXPECT_EQ(header.palette.front(), c.firstEntry);
  }
  TStripDocument document;
  document.Open(std::string(test::kSourceDir) + "/examples/demo.hex");
  const TImportResult imported = document.ImportPicture(png);
  ASSERT_EQ(imported.outcome, TImportOutcome::Imported);
  const auto [strip, notice] = Expected(c.source);
  EXPECT_EQ(Difference(document.StripBitmap(), strip), "");
  EXPECT_EQ(imported.pointsSavedAsWhite, notice);
}

INSTANTIATE_TEST_SUITE_P(Png, OtherPrograms, testing::ValuesIn(kOthers),
                         [](const auto& info) { return info.param.name; });

// This program's PNG files, in the forms it writes, read by Pillow: the same colours.
TEST(PngForPillow, PillowReadsWhatThisProgramWrites) {
  if (!HavePillow()) {
    VK_SKIP_MISSING(kPillow);
  }
  const auto form = [](TPngColourType type, int depth, bool interlaced) {
    TPngFormat f;
    f.colourType = type;
    f.bitDepth = depth;
    f.interlaced = interlaced;
    f.palette.clear();
    return f;
  };
  const auto [grey, unused] = Expected({true, false});
  const struct {
    const char* name;
    TBitmap picture;
    TPngFormat format;
  } cases[] = {
      {"default.png", demo::DemoStrip(), TPngFormat()},
      {"colours.png", grey, TPngFormat()},
      {"grey8interlaced.png", grey, form(TPngColourType::Grey, 8, true)},
      {"rgb16.png", grey, form(TPngColourType::Rgb, 16, false)},
      {"rgba16interlaced.png", grey, form(TPngColourType::Rgba, 16, true)},
      {"greyalpha8.png", grey, form(TPngColourType::GreyAlpha, 8, false)},
  };
  TempDir dir;
  std::vector<std::string> paths;
  for (const auto& c : cases) {
    paths.push_back(dir.File(c.name));
    SavePngFile(c.picture, paths.back(), c.format);
  }
  PillowPixels(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TBitmap& picture = cases[i].picture;
    const std::string dump = ReadBytes(paths[i] + ".rgba");
    TBitmap seen(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const auto [r, g, b, a] = DumpPixel(dump, picture.Width(), x, y);
        seen.SetPixel(x, y, a == 255 ? static_cast<TColor>(r << 16 | g << 8 | b) : 0xFF00FF);
      }
    }
    EXPECT_EQ(Difference(seen, picture), "");
  }
}

}  // namespace
}  // namespace vk
