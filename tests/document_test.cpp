#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "base/errors.h"
#include "demo_firmware.h"
#include "document/cell_characters.h"
#include "document/document_texts.h"
#include "document/strip_document.h"
#include "edit/transforms.h"
#include "font/font_import.h"
#include "strip/strip_codec.h"
#include "support/bmp_forms.h"
#include "support/bmp_reader.h"
#include "support/bmp_writer.h"
#include "support/error_text.h"
#include "support/firm_edit.h"
#include "support/picture_diff.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace vk {
namespace {

using test::BmpCompression;
using test::BmpForm;
using test::MessageOf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const std::string kDemo = std::string(test::kSourceDir) + "/examples/demo.hex";

bool IsRle(const BmpForm& form) {
  return form.compression == BmpCompression::Rle8 || form.compression == BmpCompression::Rle4;
}

// The colour table of a palette form's file, read by hand: its first 2^bits entries, or all of a
// shorter one.
std::vector<TColor> TableOf(const std::string& bytes, const BmpForm& form) {
  const auto byte = [&bytes](std::size_t at) {
    return static_cast<TColor>(static_cast<std::uint8_t>(bytes.at(at)));
  };
  const std::size_t tableStart = 14 + (byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24);
  const std::size_t entrySize = form.header == test::BmpHeader::Core ? 3 : 4;
  const std::size_t full = std::size_t{1} << form.bits;
  const std::size_t entries =
      form.coloursUsed == 0 ? full : std::min(static_cast<std::size_t>(form.coloursUsed), full);
  std::vector<TColor> table;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = tableStart + i * entrySize;
    table.push_back(byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at));
  }
  return table;
}

// "Exporter en Bmp" after "Importer Bmp" writes the strip in the form it was read in: one row
// per form the reader takes. The exported file is read back by the tests' own reader.
class ExportKeepsTheImportedForm : public testing::TestWithParam<BmpForm> {};

TEST_P(ExportKeepsTheImportedForm, SameBitsSameColours) {
  const BmpForm& form = GetParam();
  const test::EncodedBmp bmp = test::EncodeTestBmp(
      test::PatternPicture(kStripWidth, kStripHeight, test::ColoursFor(form)), form);
  TempDir dir;
  WriteBytes(dir.File("in.bmp"), bmp.bytes);
  TStripDocument document;
  document.Open(kDemo);
  ASSERT_EQ(document.ImportPicture(dir.File("in.bmp")).outcome, TImportOutcome::Imported);
  ASSERT_TRUE(document.StripBitmap() == bmp.expected);

  document.ExportPicture(dir.File("out.bmp"));
  const std::string exported = ReadBytes(dir.File("out.bmp"));

  if (IsRle(form)) {
    EXPECT_TRUE(exported == bmp.bytes) << "a run-length file is written back as it was read";
    return;
  }
  const test::ReadBack back = test::ReadTestBmp(exported);
  EXPECT_EQ(back.fileSize, exported.size());
  EXPECT_EQ(back.width, kStripWidth);
  EXPECT_EQ(back.height, kStripHeight);
  EXPECT_EQ(back.bits, form.bits);
  const bool fields = form.compression == BmpCompression::Bitfields ||
                      form.compression == BmpCompression::AlphaBitfields;
  EXPECT_EQ(back.compression, fields ? 3u : 0u);
  if (fields) {
    EXPECT_EQ(back.masks,
              (std::array<std::uint32_t, 3>{form.masks[0], form.masks[1], form.masks[2]}));
  }
  if (form.bits <= 8) {
    EXPECT_EQ(back.palette, TableOf(bmp.bytes, form));
    EXPECT_EQ(back.coloursUsed, back.palette.size());
  } else {
    EXPECT_TRUE(back.palette.empty());
  }
  EXPECT_TRUE(back.picture == bmp.expected) << "the exported pixels differ from the imported ones";
}

INSTANTIATE_TEST_SUITE_P(Forms, ExportKeepsTheImportedForm,
                         testing::ValuesIn(test::AcceptedForms()),
                         [](const auto& info) { return info.param.name; });

TEST(StripDocument, AnOpenedStripIsExportedWith32Bits) {
  TempDir dir;
  TStripDocument document;
  document.Open(kDemo);
  document.ExportPicture(dir.File("out.bmp"));
  const test::ReadBack back = test::ReadTestBmp(ReadBytes(dir.File("out.bmp")));
  EXPECT_EQ(back.fileSize, 433206u);
  EXPECT_EQ(back.pixelOffset, 54u);
  EXPECT_EQ(back.bits, 32);
  EXPECT_EQ(back.compression, 0u);
  EXPECT_TRUE(back.picture == demo::DemoStrip());

  // An open after an import paints a new strip, exported with 32 bits again.
  const BmpForm oneBit = test::Form("", test::BmpHeader::Info, 1);
  WriteBytes(dir.File("in.bmp"), test::EncodeTestBmp(demo::DemoStrip(), oneBit).bytes);
  ASSERT_EQ(document.ImportPicture(dir.File("in.bmp")).outcome, TImportOutcome::Imported);
  document.Open(kDemo);
  document.ExportPicture(dir.File("again.bmp"));
  EXPECT_EQ(test::ReadTestBmp(ReadBytes(dir.File("again.bmp"))).bits, 32);
}

// The picture commands take the kind from the name, in any case: an export keeps the imported
// form where it is of the file's kind, and writes that kind's default form otherwise.
TEST(StripDocument, PicturesAreBmpOrPngByTheirName) {
  const TBitmap strip = test::PatternPicture(kStripWidth, kStripHeight, 2);
  const test::PngForm grey2 = {"", test::PngColour::Grey, 2, true};
  test::PngForm blackFirst = {"", test::PngColour::Palette, 1};
  blackFirst.palette = {kBlack, kWhite};
  const test::PngHeader defaultPng = {kStripWidth, kStripHeight, 1, 3, false, {kWhite, kBlack}};
  const struct {
    const char* imported;  // nothing: the strip as opened
    std::string bytes;
    const char* exported;
    std::optional<test::PngHeader> png;  // the PNG written, or else a 32-bit BMP
  } cases[] = {
      {"in.png", test::EncodeTestPng(strip, grey2).bytes, "out.png",
       test::PngHeader{kStripWidth, kStripHeight, 2, 0, true, {}}},
      {"in.PNG", test::EncodeTestPng(strip, blackFirst).bytes, "out.pNg",
       test::PngHeader{kStripWidth, kStripHeight, 1, 3, false, {kBlack, kWhite}}},
      {"in.png", test::EncodeTestPng(strip, blackFirst).bytes, "out.bmp", std::nullopt},
      {"in.png", test::EncodeTestPng(strip, blackFirst).bytes, "out", std::nullopt},
      {"in.bmp", test::EncodeTestBmp(strip, test::Form("", test::BmpHeader::Info, 1)).bytes,
       "out.png", defaultPng},
      {nullptr, "", "out.png", defaultPng},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.imported ? c.imported : "(opened)") + " to " + c.exported);
    TempDir dir;
    TStripDocument document;
    document.Open(kDemo);
    if (c.imported) {
      WriteBytes(dir.File(c.imported), c.bytes);
      ASSERT_EQ(document.ImportPicture(dir.File(c.imported)).outcome, TImportOutcome::Imported);
    }
    document.ExportPicture(dir.File(c.exported));
    const std::string written = ReadBytes(dir.File(c.exported));
    if (c.png) {
      const test::PngHeader header = test::ReadTestPngHeader(written);
      EXPECT_EQ(std::tie(header.width, header.height, header.depth, header.colour,
                         header.interlaced, header.palette),
                std::tie(c.png->width, c.png->height, c.png->depth, c.png->colour,
                         c.png->interlaced, c.png->palette));
      EXPECT_TRUE(DecodePng(written) == document.StripBitmap());
    } else {
      EXPECT_EQ(test::ReadTestBmp(written).bits, 32);
      EXPECT_TRUE(test::ReadTestBmp(written).picture == document.StripBitmap());
    }
  }
}

// Everything a command may change; the strip and its form as an export writes them.
struct Snapshot {
  explicit Snapshot(const TStripDocument& d)
      : firm(d.Firm()), exported(EncodeBmp(d)), fileName(d.FileName()), modified(d.Modified()) {}
  bool operator==(const Snapshot&) const = default;

  static std::string EncodeBmp(const TStripDocument& d) {
    TempDir dir;
    d.ExportPicture(dir.File("snapshot.bmp"));
    return ReadBytes(dir.File("snapshot.bmp"));
  }

  std::optional<TFirm> firm;
  std::string exported;
  std::string fileName;
  bool modified;
};

class StripDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir.File("other.bmp"),
               EncodeBmp(test::PatternPicture(kStripWidth, kStripHeight, 2)));
    document.Open(kDemo);
    ASSERT_EQ(document.ImportPicture(dir.File("other.bmp")).outcome, TImportOutcome::Imported);
  }

  TempDir dir;
  TStripDocument document;
};

TEST_F(StripDocumentTest, FailedCommandsChangeNothing) {
  TFirm lower = LoadFirm(kDemo);
  test::EditLine(lower, 1400, [](std::string& l) { l[20] = 'c'; });
  SaveFirm(lower, dir.File("lower.hex"));
  WriteBytes(dir.File("narrow.bmp"), EncodeBmp(TBitmap(kStripWidth - 1, kStripHeight)));
  WriteBytes(dir.File("text.bmp"), "Ceci n'est pas une image.\n");

  const Snapshot before(document);
  EXPECT_EQ(MessageOf([&] { document.Open(dir.File("lower.hex")); }),
            "'c' n'est pas une valeur entière correcte");
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(MessageOf([&] { document.Open(dir.File("absent.hex")); }), "Fichier introuvable");
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(document.ImportPicture(dir.File("narrow.bmp")).outcome, TImportOutcome::WrongSize);
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(MessageOf([&] { document.ImportPicture(dir.File("text.bmp")); }),
            "Image bitmap incorrecte");
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(MessageOf([&] { document.Save(dir.File("absent/out.hex")); }),
            "Nom de fichier incorrect");
  EXPECT_TRUE(Snapshot(document) == before);
}

// A file that is no firmware at all says first what it is, by its name, then the line that
// failed; a firmware of the right length only the line.
TEST_F(StripDocumentTest, AFileThatIsNoFirmwareSaysWhatItIs) {
  const TFirm demo = LoadFirm(kDemo);
  const auto firstLines = [&demo](int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += std::string(demo.Line(n)) + "\r\n";
    return text;
  };
  const std::string shortBand = "Ligne 1380 : enregistrement trop court";
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"vide.hex", "", "« vide.hex » est vide : ce n'est pas un firmware. " + shortBand},
      {"image.hex", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       "« image.hex » n'est pas un fichier Intel HEX : aucune de ses 3 lignes n'est un "
       "enregistrement. " + shortBand},
      {"texte.hex", "Bonjour\n",
       "« texte.hex » n'est pas un fichier Intel HEX : sa ligne n'est pas un enregistrement. " +
           shortBand},
      {"\x1B[2J.hex", "une\r\ndeux\r\n",
       "« \\x1B[2J.hex » n'est pas un fichier Intel HEX : aucune de ses 2 lignes n'est un "
       "enregistrement. " + shortBand},
      {"court.hex", firstLines(10), "« court.hex » a 10 lignes ; un firmware en a 15432. " + shortBand},
      // A byte 26 that ends the file is no line.
      {"coupe.hex", firstLines(1500) + "\x1A",
       "« coupe.hex » a 1500 lignes ; un firmware en a 15432. Ligne 1501 : enregistrement trop "
       "court"},
  };
  const Snapshot before(document);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File(c.name), c.bytes);
    EXPECT_EQ(MessageOf<EConvertError>([&] { document.Open(dir.File(c.name)); }), c.message);
    EXPECT_TRUE(Snapshot(document) == before);
  }
}

TEST_F(StripDocumentTest, ModifiedFromAnImportUntilASaveOrAnOpen) {
  EXPECT_TRUE(document.Modified());
  document.Save(dir.File("out.hex"));
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(*document.Firm() == LoadFirm(dir.File("out.hex")));

  ASSERT_EQ(document.ImportPicture(dir.File("other.bmp")).outcome, TImportOutcome::Imported);
  EXPECT_TRUE(document.Modified());
  document.Open(kDemo);
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.FileName(), kDemo);
  EXPECT_TRUE(document.StripBitmap() == demo::DemoStrip());
}

TEST(StripDocument, ANewDocumentIsBlank) {
  const TStripDocument document;
  EXPECT_FALSE(document.IsOpen());
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(document.StripBitmap() == TBitmap(kStripWidth, kStripHeight));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// What a save will not write back of the file opened, one line per kind with its first line,
// in line order; a byte 26 that only ends the file says nothing.
TEST(StripDocument, SaveLossesNameTheFirstLineOfEachKind) {
  const std::string demo = ReadBytes(kDemo);
  TFirm firm = demo::FirmwareFromStrip(demo::DemoStrip());
  test::EditLine(firm, 7717, [](std::string& l) { l += "\x1a; note"; });
  test::EditLine(firm, 9000, [](std::string& l) {
    l += "\x1a"
         "encore";
  });
  test::EditLine(firm, 1400, [](std::string& l) { l += "FF"; });
  std::string extra;
  for (int n = 0; n < 1000; ++n) extra += ":00000001FF\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> told;
  } cases[] = {
      {"demo", demo, {}},
      {"demo and a final byte 26", demo + "\x1a", {}},
      {"all three",
       FirmToBytes(firm) + extra,
       {"Ligne 1400 : le texte après l'enregistrement de l'image ne sera pas enregistré.",
        "Ligne 7717 : le texte après l'octet 26 ne sera pas enregistré.",
        "1000 lignes après la ligne 15432 ne seront pas enregistrées."}},
      {"one line after the last",
       demo + "fin",
       {"1 ligne après la ligne 15432 ne sera pas enregistrée."}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir.File("fw.hex"), c.bytes);
    TStripDocument document;
    document.Open(dir.File("fw.hex"));
    EXPECT_EQ(SaveLossTexts(document.SaveLosses()), c.told);
    // The store's rules stay: what was told is what the save leaves out.
    document.Save(dir.File("out.hex"));
    TStripDocument saved;
    saved.Open(dir.File("out.hex"));
    EXPECT_TRUE(SaveLossTexts(saved.SaveLosses()).empty());
  }
  EXPECT_TRUE(SaveLossTexts(TStripDocument().SaveLosses()).empty());
}

// A stroke's pixels, checked against what a line is: both ends, one pixel a step along the
// longer axis, and each within half a pixel of the true line.
void ExpectLine(const std::vector<TPoint>& pixels, TPoint a, TPoint b) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(steps + 1));
  EXPECT_EQ(pixels.front(), a);
  EXPECT_EQ(pixels.back(), b);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const TPoint p = pixels[i];
    if (i > 0) {
      EXPECT_LE(std::abs(p.x - pixels[i - 1].x), 1);
      EXPECT_LE(std::abs(p.y - pixels[i - 1].y), 1);
    }
    // The distance along the shorter axis from the true line, times the longer axis' length.
    const long off =
        std::abs(std::abs(dx) >= std::abs(dy)
                     ? static_cast<long>(p.y - a.y) * dx - static_cast<long>(p.x - a.x) * dy
                     : static_cast<long>(p.x - a.x) * dy - static_cast<long>(p.y - a.y) * dx);
    EXPECT_LE(2 * off, steps) << p.x << "," << p.y;
  }
}

class StripHistoryTest : public testing::Test {
 protected:
  void SetUp() override { document.Open(kDemo); }

  // A stroke through `points`; the pixels it changed.
  std::vector<TPoint> Stroke(TColor colour, std::vector<TPoint> points) {
    std::vector<TPoint> changed;
    document.BeginStroke(colour);
    for (const TPoint& p : points) {
      const std::vector<TPoint> part = document.StrokeTo(p);
      changed.insert(changed.end(), part.begin(), part.end());
    }
    document.EndStroke();
    return changed;
  }

  TempDir dir;
  TStripDocument document;
};

// A picture put into cells: before, the put, after; then undo and redo. A picture of another
// height, a width that is no whole number of cells, or one past the last cell changes nothing.
TEST_F(StripHistoryTest, PutCellsIsOneStepOfTheHistory) {
  const struct {
    const char* name;
    int width, height, cell;
    bool put;
  } cases[] = {
      {"one cell at the start", 16, 16, 0, true}, {"three cells", 48, 16, 100, true},
      {"the last cell", 16, 16, 422, true},       {"the whole strip", kStripWidth, 16, 0, true},
      {"past the last cell", 32, 16, 422, false}, {"no whole cell", 40, 16, 7, false},
      {"another height", 16, 17, 7, false},       {"no picture", 0, 0, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap picture(c.width, c.height);
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if ((x * 7 + y * 3) % 5 == 0) picture.SetPixel(x, y, kBlack);
      }
    }
    for (const char* name : {"cells.bmp", "cells.png"}) {
      SCOPED_TRACE(name);
      const bool png = PictureFormatOf(name) == TFormat::Png;
      WriteBytes(dir.File(name), c.width == 0 ? std::string()
                                 : png        ? EncodePng(picture)
                                              : EncodeBmp(picture));
      const TBitmap before = document.StripBitmap();
      TBitmap after = before;
      if (c.put) {
        for (int y = 0; y < 16; ++y) {
          for (int x = 0; x < c.width; ++x) {
            after.SetPixel(16 * c.cell + x, y, picture.Pixel(x, y));
          }
        }
      }
      const TImportResult result = document.PutCells(dir.File(name), c.cell);
      EXPECT_EQ(result.outcome, c.put ? TImportOutcome::Imported : TImportOutcome::WrongSize);
      EXPECT_TRUE(document.StripBitmap() == after);
      if (!c.put) continue;
      document.Undo();
      EXPECT_TRUE(document.StripBitmap() == before);
      document.Redo();
      EXPECT_TRUE(document.StripBitmap() == after);
    }
  }
}

// The glyph of "A", a frame round the top left 8 x 16 points; of "B", nothing.
constexpr std::string_view kTwoGlyphs =
    "0041:FF8181818181818181818181818181FF\n"
    "0042:00000000000000000000000000000000\n";

// A font imported is one step: the cells of its characters change, and only those; undo and
// redo bring back each strip. The same font again changes no point and is no step.
TEST_F(StripHistoryTest, AFontImportIsOneStepOfTheHistory) {
  const TLoadedFont font = ReadUnifont(kTwoGlyphs);
  TCharTable table;
  table.Set(2, U'A');
  table.Set(5, U'B');
  table.Set(9, U'C');  // the font lacks it
  const TBitmap before = document.StripBitmap();
  TBitmap after = before;
  for (const int cell : {2, 5}) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool frame = cell == 2 && x < 8 && (x == 0 || x == 7 || y == 0 || y == 15);
        after.SetPixel(16 * cell + x, y, frame ? kBlack : kWhite);
      }
    }
  }
  ASSERT_FALSE(before == after) << "the demo's cells 2 and 5 are not these already";
  const TFontPlacement placement = document.ImportFont(font, table, kDefaultAscent);
  EXPECT_EQ(placement.cellsTaken, 2);
  EXPECT_EQ(placement.missing, std::vector<char32_t>{U'C'});
  EXPECT_TRUE(document.StripBitmap() == after);
  document.Undo();
  EXPECT_TRUE(document.StripBitmap() == before);
  EXPECT_FALSE(document.CanUndo());
  document.Redo();
  EXPECT_TRUE(document.StripBitmap() == after);

  document.ImportFont(font, table, kDefaultAscent);
  document.Undo();
  EXPECT_TRUE(document.StripBitmap() == before) << "the second import recorded no step";

  document.Redo();
  EXPECT_EQ(MessageOf<EFontError>([&] { document.ImportFont(font, table, 17); }),
            "Hauteur au-dessus de la ligne de base incorrecte : 17 (de 0 à 16)");
  EXPECT_TRUE(document.StripBitmap() == after);
  document.Undo();
  EXPECT_TRUE(document.StripBitmap() == before);
}

TEST_F(StripHistoryTest, AStrokePaintsTheLinesBetweenItsPoints) {
  const TBitmap white(kStripWidth, kStripHeight);
  // On a white strip every pixel of a black stroke changes.
  WriteBytes(dir.File("white.bmp"), EncodeBmp(white));
  ASSERT_EQ(document.ImportPicture(dir.File("white.bmp")).outcome, TImportOutcome::Imported);
  const struct {
    TPoint a, b;
  } segments[] = {
      {{10, 3}, {10, 3}},    {{20, 0}, {60, 0}},    {{70, 15}, {70, 0}},   {{100, 0}, {115, 15}},
      {{200, 2}, {237, 13}}, {{300, 14}, {290, 1}}, {{400, 5}, {391, 12}},
  };
  for (const auto& s : segments) {
    SCOPED_TRACE(testing::Message() << s.a.x << "," << s.a.y << " to " << s.b.x << "," << s.b.y);
    const std::vector<TPoint> changed = Stroke(kBlack, {s.a, s.b});
    ExpectLine(changed, s.a, s.b);
    for (const TPoint& p : changed) EXPECT_EQ(document.StripBitmap().Pixel(p.x, p.y), kBlack);
  }
  long black = 0;
  for (int y = 0; y < kStripHeight; ++y) {
    for (int x = 0; x < kStripWidth; ++x) black += document.StripBitmap().Pixel(x, y) == kBlack;
  }
  EXPECT_EQ(black, 1 + 41 + 16 + 16 + 38 + 14 + 10);
}

TEST_F(StripHistoryTest, AStrokePastTheEdgeStopsThere) {
  const std::vector<TPoint> changed = Stroke(kWhite, {{-5, -3}, {-5, 40}});
  // The demo strip's column 0 is black at its ruler's tick: those pixels go white.
  for (const TPoint& p : changed) EXPECT_EQ(p.x, 0);
  for (int y = 0; y < kStripHeight; ++y) EXPECT_EQ(document.StripBitmap().Pixel(0, y), kWhite);
}

TEST_F(StripHistoryTest, UndoAndRedoRestoreExactStrips) {
  WriteBytes(dir.File("other.bmp"), EncodeBmp(test::PatternPicture(kStripWidth, kStripHeight, 3)));
  std::vector<TBitmap> states = {document.StripBitmap()};
  Stroke(kBlack, {{5, 5}, {40, 9}, {41, 0}});
  states.push_back(document.StripBitmap());
  ASSERT_EQ(document.ImportPicture(dir.File("other.bmp")).outcome, TImportOutcome::Imported);
  states.push_back(document.StripBitmap());
  Stroke(kWhite, {{0, 0}, {6767, 15}});
  states.push_back(document.StripBitmap());
  EXPECT_FALSE(states[0] == states[1]);
  EXPECT_FALSE(states[2] == states[3]);

  for (std::size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_TRUE(document.StripBitmap() == states[i - 1]) << i - 1;
  }
  EXPECT_FALSE(document.CanUndo());
  EXPECT_FALSE(document.Modified());
  for (std::size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(document.CanRedo());
    document.Redo();
    EXPECT_TRUE(document.StripBitmap() == states[i]) << i;
  }
  EXPECT_FALSE(document.CanRedo());
  EXPECT_TRUE(document.Modified());
}

TEST_F(StripHistoryTest, ModifiedMeansAnotherStripThanTheSavedOne) {
  EXPECT_FALSE(document.Modified());
  Stroke(kBlack, {{3, 3}});
  Stroke(kWhite, {{3, 3}});
  EXPECT_TRUE(document.Modified());
  document.Save(dir.File("saved.hex"));
  EXPECT_FALSE(document.Modified());
  document.Undo();
  EXPECT_TRUE(document.Modified());
  document.Redo();
  EXPECT_FALSE(document.Modified());  // back at the saved strip
  // A new change after an undo drops the saved strip from the history: no way back to it.
  document.Undo();
  Stroke(kBlack, {{7, 7}});
  document.Undo();
  EXPECT_TRUE(document.Modified());
  // An open starts a new history.
  document.Open(kDemo);
  EXPECT_FALSE(document.Modified());
  EXPECT_FALSE(document.CanUndo());
  EXPECT_FALSE(document.CanRedo());
}

// A stroke under way is a change: closing would lose it, and a save takes it whole.
TEST_F(StripHistoryTest, AStrokeUnderWayIsAChange) {
  document.BeginStroke(kBlack);
  document.StrokeTo({200, 3});
  document.StrokeTo({210, 3});
  EXPECT_TRUE(document.Modified());
  document.Save(dir.File("mid.hex"));
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(document.StrokeTo({220, 3}).empty());  // the save ended the stroke
  document.Undo();
  EXPECT_TRUE(document.StripBitmap() == demo::DemoStrip());
  EXPECT_TRUE(document.Modified());
}

TEST_F(StripHistoryTest, AStrokeThatChangesNothingIsNoChange) {
  // Column 0, row 15 is black in the demo strip.
  ASSERT_EQ(document.StripBitmap().Pixel(0, 15), kBlack);
  EXPECT_TRUE(Stroke(kBlack, {{0, 15}}).empty());
  EXPECT_FALSE(document.CanUndo());
  EXPECT_FALSE(document.Modified());
}

TEST_F(StripHistoryTest, TheHistoryKeepsItsLastChanges) {
  for (std::size_t i = 0; i < TStripDocument::kHistoryDepth + 10; ++i) {
    Stroke(i % 2 ? kWhite : kBlack, {{100, 8}});
  }
  std::size_t undone = 0;
  while (document.CanUndo()) {
    document.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, TStripDocument::kHistoryDepth);
  EXPECT_TRUE(document.Modified());  // the opened strip is out of reach
}

// A drawn strip is exported in its imported form while the form holds its colours: a drawn
// run-length file is written uncompressed, with its table; a colour the table lacks needs 32 bits.
TEST_F(StripHistoryTest, ExportAfterDrawingKeepsTheFormWhereItHoldsTheColours) {
  const BmpForm rle = test::Form("", test::BmpHeader::Info, 8, BmpCompression::Rle8);
  const test::EncodedBmp bmp =
      test::EncodeTestBmp(test::PatternPicture(kStripWidth, kStripHeight, 2), rle);
  WriteBytes(dir.File("rle.bmp"), bmp.bytes);
  ASSERT_EQ(document.ImportPicture(dir.File("rle.bmp")).outcome, TImportOutcome::Imported);

  Stroke(kBlack, {{30, 2}, {60, 12}});
  document.ExportPicture(dir.File("drawn.bmp"));
  const test::ReadBack drawn = test::ReadTestBmp(ReadBytes(dir.File("drawn.bmp")));
  EXPECT_EQ(drawn.bits, 8);
  EXPECT_EQ(drawn.compression, 0u);
  EXPECT_TRUE(drawn.picture == document.StripBitmap());

  document.Undo();
  document.ExportPicture(dir.File("undone.bmp"));
  EXPECT_TRUE(ReadBytes(dir.File("undone.bmp")) == bmp.bytes);  // the file as it was read

  // A 1-bit file of red and green: black is not in its full table, so the drawn strip takes 32
  // bits.
  const BmpForm oneBit = test::Form("", test::BmpHeader::Info, 1);
  const std::size_t stride = (kStripWidth + 31) / 32 * 4;
  WriteBytes(dir.File("red.bmp"),
             test::AssembleBmp(oneBit, kStripWidth, kStripHeight, {0xFF0000, 0x00FF00},
                               std::string(stride * kStripHeight, '\0')));
  ASSERT_EQ(document.ImportPicture(dir.File("red.bmp")).outcome, TImportOutcome::Imported);
  Stroke(kBlack, {{5, 5}});
  document.ExportPicture(dir.File("black.bmp"));
  const test::ReadBack black = test::ReadTestBmp(ReadBytes(dir.File("black.bmp")));
  EXPECT_EQ(black.bits, 32);
  EXPECT_TRUE(black.picture == document.StripBitmap());
}

// The form of a PNG import goes with its step of the history; a drawn strip keeps it while it
// holds the strip's colours.
TEST_F(StripHistoryTest, APngFormGoesWithItsStep) {
  test::PngForm blackFirst = {"", test::PngColour::Palette, 1};
  blackFirst.palette = {kBlack, kWhite};
  WriteBytes(
      dir.File("first.png"),
      test::EncodeTestPng(test::PatternPicture(kStripWidth, kStripHeight, 2), blackFirst).bytes);
  WriteBytes(dir.File("second.bmp"), EncodeBmp(demo::DemoStrip()));
  const auto exportedTable = [this] {
    document.ExportPicture(dir.File("out.png"));
    return test::ReadTestPngHeader(ReadBytes(dir.File("out.png"))).palette;
  };
  const std::vector<TColor> kept = {kBlack, kWhite}, byDefault = {kWhite, kBlack};
  ASSERT_EQ(document.ImportPicture(dir.File("first.png")).outcome, TImportOutcome::Imported);
  Stroke(kWhite, {{3, 3}, {50, 9}});
  EXPECT_EQ(exportedTable(), kept);
  ASSERT_EQ(document.ImportPicture(dir.File("second.bmp")).outcome, TImportOutcome::Imported);
  EXPECT_EQ(exportedTable(), byDefault);
  document.Undo();
  EXPECT_EQ(exportedTable(), kept);
  document.Redo();
  EXPECT_EQ(exportedTable(), byDefault);

  // A table of red and green: the drawn black needs the default table and more.
  test::PngForm redGreen = {"", test::PngColour::Palette, 1};
  redGreen.palette = {0xFF0000, 0x00FF00};
  WriteBytes(dir.File("red.png"),
             test::AssemblePng(redGreen, kStripWidth, kStripHeight,
                               std::vector<std::vector<std::uint32_t>>(
                                   kStripHeight, std::vector<std::uint32_t>(kStripWidth, 0))));
  ASSERT_EQ(document.ImportPicture(dir.File("red.png")).outcome, TImportOutcome::Imported);
  EXPECT_EQ(exportedTable(), redGreen.palette);
  Stroke(kBlack, {{5, 5}});
  EXPECT_EQ(exportedTable(), (std::vector<TColor>{kWhite, kBlack, 0xFF0000}));
}

// Transparent and half transparent black are no set bits: the notice counts them.
TEST_F(StripHistoryTest, APngImportCountsTransparentBlackAsSavedWhite) {
  std::vector<std::uint32_t> row;
  for (int x = 0; x < kStripWidth; ++x) {
    const std::uint32_t alpha = x == 0 ? 0 : x == 1 ? 128 : x == 2 ? 254 : 255;
    const std::uint32_t level = x % 2 == 0 && x > 3 ? 255 : 0;
    row.insert(row.end(), {level, level, level, alpha});
  }
  WriteBytes(dir.File("alpha.png"),
             test::AssemblePng({"", test::PngColour::Rgba, 8}, kStripWidth, kStripHeight,
                               std::vector(kStripHeight, row)));
  const TImportResult imported = document.ImportPicture(dir.File("alpha.png"));
  ASSERT_EQ(imported.outcome, TImportOutcome::Imported);
  EXPECT_EQ(imported.pointsSavedAsWhite, 3 * kStripHeight);
  EXPECT_EQ(document.StripBitmap().Pixel(3, 0), kBlack);
  EXPECT_EQ(document.StripBitmap().Pixel(4, 0), kWhite);
}

// An import tells how many points are neither pure black nor pure white; a save writes them
// white.
TEST_F(StripHistoryTest, AnImportCountsThePointsSavedAsWhite) {
  TBitmap picture(kStripWidth, kStripHeight);
  picture.SetPixel(0, 0, 0x010101);
  picture.SetPixel(6767, 15, 0xFF0000);
  picture.SetPixel(100, 7, 0xFFFFFE);
  picture.SetPixel(101, 7, kBlack);
  WriteBytes(dir.File("three.bmp"), EncodeBmp(picture));
  const TImportResult imported = document.ImportPicture(dir.File("three.bmp"));
  ASSERT_EQ(imported.outcome, TImportOutcome::Imported);
  EXPECT_EQ(imported.pointsSavedAsWhite, 3);
  document.Save(dir.File("out.hex"));
  TBitmap saved(kStripWidth, kStripHeight);
  saved.SetPixel(101, 7, kBlack);
  TStripDocument reopened;
  reopened.Open(dir.File("out.hex"));
  EXPECT_TRUE(reopened.StripBitmap() == saved);

  WriteBytes(dir.File("demo.bmp"), EncodeBmp(demo::DemoStrip()));
  EXPECT_EQ(document.ImportPicture(dir.File("demo.bmp")).pointsSavedAsWhite, 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// What a document's listener heard.
struct Heard : TDocumentListener {
  std::vector<TDocumentChange> changes;
  void DocumentChanged(const TDocumentChange& change) override { changes.push_back(change); }
  // The union of the pixels told, and whether any change told each flag.
  TRegion Pixels() const {
    TRegion all;
    for (const TDocumentChange& c : changes) all = Union(all, c.pixels);
    return all;
  }
  bool Any(bool TDocumentChange::*flag) const {
    for (const TDocumentChange& c : changes) {
      if (c.*flag) return true;
    }
    return false;
  }
};

// Whether `outer` holds every pixel of `inner`.
bool Holds(const TRegion& outer, const TRegion& inner) {
  return inner.Empty() || Intersection(outer, inner) == inner;
}

// Each command of the document, run on the demo firmware with one change already done: the
// listener hears of every pixel it changed, of the history, the file and the changed flag when
// they may have changed, and of nothing when nothing changed.
TEST(DocumentListener, HearsWhatEachCommandTouched) {
  TempDir dir;
  const std::string cellsPicture = dir.File("cells.bmp");
  {
    TStripDocument source;
    source.Open(kDemo);
    source.Transform({32, 0, 48, 16}, TTransform::Invert);
    source.ExportCells(2, 4, cellsPicture);
  }
  const struct {
    const char* name;
    std::function<void(TStripDocument&)> command;
    bool history, file, opened, modified;
  } cases[] = {
      {"an edit",
       [](TStripDocument& d) {
         d.Transform({100, 2, 7, 5}, TTransform::Invert);
       },
       true, false, false, true},
      {"a fill",
       [](TStripDocument& d) {
         d.Fill({3000, 8}, kBlack);
       },
       true, false, false, true},
      {"a stroke",
       [](TStripDocument& d) {
         d.BeginStroke(kBlack);
         d.StrokeTo({10, 1});
         d.StrokeTo({40, 14});
         d.EndStroke();
       },
       true, false, false, true},
      {"a piece put down",
       [](TStripDocument& d) {
         d.Put(TBitmap(20, 20), {6750, 3});
       },
       true, false, false, true},
      {"undo", [](TStripDocument& d) { d.Undo(); }, true, false, false, true},
      {"undo then redo",
       [](TStripDocument& d) {
         d.Undo();
         d.Redo();
       },
       true, false, false, true},
      {"cells put", [&](TStripDocument& d) { d.PutCells(cellsPicture, 200); }, true, false, false,
       true},
      {"a font imported",
       [](TStripDocument& d) {
         d.ImportFont(ReadUnifont(kTwoGlyphs), TCharTable::Private(), kDefaultAscent);
         TCharTable table;
         table.Set(300, U'A');
         d.ImportFont(ReadUnifont(kTwoGlyphs), table, kDefaultAscent);
       },
       true, false, false, true},
      {"a save", [&](TStripDocument& d) { d.Save(dir.File("saved.hex")); }, false, true, false,
       true},
      {"an open", [](TStripDocument& d) { d.Open(kDemo); }, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStripDocument document;
    document.Open(kDemo);
    document.Draw({{5, 5}, {6, 5}}, kBlack);  // something to undo
    Heard heard;
    document.AddListener(heard);
    const TBitmap before = document.StripBitmap();
    c.command(document);
    EXPECT_TRUE(Holds(heard.Pixels(), test::DifferingRegion(before, document.StripBitmap())))
        << "every changed pixel is told";
    EXPECT_EQ(heard.Any(&TDocumentChange::history), c.history);
    EXPECT_EQ(heard.Any(&TDocumentChange::file), c.file);
    EXPECT_EQ(heard.Any(&TDocumentChange::opened), c.opened);
    EXPECT_EQ(heard.Any(&TDocumentChange::modified), c.modified);
    document.RemoveListener(heard);
  }
}

TEST(DocumentListener, NothingChangedNothingTold) {
  TStripDocument document;
  document.Open(kDemo);
  Heard heard;
  document.AddListener(heard);
  document.Transform({100, 0, 16, 16}, TTransform::Clear);
  document.Transform({100, 0, 16, 16}, TTransform::Clear);  // white already
  document.Undo();
  document.Undo();  // nothing left
  document.BeginStroke(kWhite);
  document.StrokeTo({100, 3});  // white already
  document.EndStroke();
  EXPECT_EQ(heard.changes.size(), 2u) << "the clear and its undo";
  document.RemoveListener(heard);
  document.Transform({0, 0, 16, 16}, TTransform::Invert);
  EXPECT_EQ(heard.changes.size(), 2u) << "removed, it hears no more";
}

TEST(DocumentListener, ACopyHasNoListeners) {
  TStripDocument document;
  document.Open(kDemo);
  Heard heard;
  document.AddListener(heard);
  TStripDocument copy = document;
  copy.Transform({0, 0, 16, 16}, TTransform::Invert);
  EXPECT_TRUE(heard.changes.empty());
  document.RemoveListener(heard);
}

// What the window's table parts hear: the cells whose character changed, and the file and the
// changed flag when they change.
struct TCharactersHeard : TCharactersListener {
  std::vector<TCharactersChange> changes;
  void CharactersChanged(const TCharactersChange& change) override { changes.push_back(change); }
};

TEST(CellCharacters, SetRefusesWhatTwoCellsCannotShare) {
  TCellCharacters characters;
  TCharactersHeard heard;
  characters.AddListener(heard);
  characters.Set(33, U'A');
  characters.Set(34, U'é');
  const struct {
    int cell;
    char32_t cp;
    std::string problem;  // empty: taken
  } cases[] = {
      {40, U'A', "Le caractère « A » est déjà celui de la cellule 33 (21 dans la table)."},
      {40, U'\t', "Un caractère de contrôle (U+0009) ne peut pas être celui d'une cellule."},
      {40, 0x85, "Un caractère de contrôle (U+0085) ne peut pas être celui d'une cellule."},
      {40, 0xFFFF, "U+FFFF n'est pas un caractère : il ne peut pas être celui d'une cellule."},
      {33, U'A', ""},  // its own character again: nothing changes
      {33, U'B', ""},
      {40, U'A', ""},  // free again once 33 has another
      {34, TCharTable::kNone, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(test::MessageOf<ETableError>([&] { characters.Set(c.cell, c.cp); }),
              c.problem.empty() ? "(no error)" : c.problem);
  }
  EXPECT_EQ(characters.CodePoint(33), U'B');
  EXPECT_EQ(characters.CellOf(U'A'), 40);
  EXPECT_EQ(characters.CellOf(U'é'), -1);
  EXPECT_TRUE(characters.Modified());
  // Told once a change, of its cell; a refused or same character tells nothing.
  ASSERT_EQ(heard.changes.size(), 5u);
  EXPECT_EQ(heard.changes[2].cells, std::vector<int>{33});
  EXPECT_EQ(heard.changes[4].cells, std::vector<int>{34});
  EXPECT_TRUE(heard.changes[4].modified);
  characters.RemoveListener(heard);
}

TEST(CellCharacters, OpenAndSaveKeepTheTableWhole) {
  TempDir dir;
  WriteBytes(dir.File("good.tbl"), "# ma table\r\n21=A\r\n1A6=é\r\n");
  WriteBytes(dir.File("bad.tbl"), "21=A\n22=A\n");
  TCellCharacters characters;
  EXPECT_FALSE(characters.Any());
  EXPECT_EQ(characters.ForFont(), TCharTable::Private());
  characters.Open(dir.File("good.tbl"));
  characters.Set(0, U'@');
  TCharactersHeard heard;
  characters.AddListener(heard);
  // A table that cannot be read changes nothing: the edited one stays, with its changes.
  EXPECT_EQ(test::MessageOf<ETableError>([&] { characters.Open(dir.File("bad.tbl")); }),
            "Ligne 2 : le caractère « A » est déjà celui de la cellule 33 (21 dans la table)");
  EXPECT_EQ(characters.CodePoint(0), U'@');
  EXPECT_TRUE(characters.Modified());
  EXPECT_EQ(characters.FileName(), dir.File("good.tbl"));
  EXPECT_TRUE(heard.changes.empty());
  // A save that fails keeps the changes to save.
  EXPECT_NE(test::MessageOf([&] { characters.Save(dir.File("no/such/folder.tbl")); }),
            "(no error)");
  EXPECT_TRUE(characters.Modified());
  // Saved as it was read: the comment and the line ends kept, the new cell at the end; and so
  // again at the next save.
  characters.Save(dir.File("out.tbl"));
  EXPECT_EQ(ReadBytes(dir.File("out.tbl")), "# ma table\r\n21=A\r\n1A6=é\r\n0=@\r\n");
  characters.Set(0x21, TCharTable::kNone);
  characters.Set(1, U'!');
  characters.Save(dir.File("out.tbl"));
  EXPECT_EQ(ReadBytes(dir.File("out.tbl")), "# ma table\r\n1A6=é\r\n0=@\r\n1=!\r\n");
  EXPECT_FALSE(characters.Modified());
  EXPECT_EQ(characters.FileName(), dir.File("out.tbl"));
  EXPECT_EQ(characters.ForFont(), characters.Table());
  characters.Open(dir.File("good.tbl"));
  EXPECT_EQ(characters.CodePoint(0), TCharTable::kNone);
  // A save, two cells, a save, the open.
  ASSERT_EQ(heard.changes.size(), 5u);
  EXPECT_TRUE(heard.changes[0].file && !heard.changes[0].cells.size());
  EXPECT_EQ(heard.changes[4].cells.size(), static_cast<std::size_t>(kStripCells));
  characters.RemoveListener(heard);
}

}  // namespace
}  // namespace vk
