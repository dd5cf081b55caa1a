#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "demo_firmware.h"
#include "document/strip_document.h"
#include "strip/strip_codec.h"
#include "support/bmp_forms.h"
#include "support/bmp_reader.h"
#include "support/bmp_writer.h"
#include "support/error_text.h"
#include "support/firm_edit.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::BmpCompression;
using test::BmpForm;
using test::MessageOf;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const std::string kDemo = VK_SOURCE_DIR "/examples/demo.hex";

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
  ASSERT_EQ(document.ImportBmp(dir.File("in.bmp")), TImportOutcome::Imported);
  ASSERT_TRUE(document.StripBitmap() == bmp.expected);

  document.ExportBmp(dir.File("out.bmp"));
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
  document.ExportBmp(dir.File("out.bmp"));
  const test::ReadBack back = test::ReadTestBmp(ReadBytes(dir.File("out.bmp")));
  EXPECT_EQ(back.fileSize, 433206u);
  EXPECT_EQ(back.pixelOffset, 54u);
  EXPECT_EQ(back.bits, 32);
  EXPECT_EQ(back.compression, 0u);
  EXPECT_TRUE(back.picture == demo::DemoStrip());

  // An open after an import paints a new strip, exported with 32 bits again.
  const BmpForm oneBit = test::Form("", test::BmpHeader::Info, 1);
  WriteBytes(dir.File("in.bmp"), test::EncodeTestBmp(demo::DemoStrip(), oneBit).bytes);
  ASSERT_EQ(document.ImportBmp(dir.File("in.bmp")), TImportOutcome::Imported);
  document.Open(kDemo);
  document.ExportBmp(dir.File("again.bmp"));
  EXPECT_EQ(test::ReadTestBmp(ReadBytes(dir.File("again.bmp"))).bits, 32);
}

// Everything a command may change.
struct Snapshot {
  explicit Snapshot(const TStripDocument& d)
      : firm(d.Firm()),
        strip(d.StripBitmap()),
        format(d.StripFormat()),
        fileName(d.FileName()),
        modified(d.Modified()) {}
  bool operator==(const Snapshot&) const = default;

  std::optional<TFirm> firm;
  TBitmap strip;
  TBmpFormat format;
  std::string fileName;
  bool modified;
};

class StripDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir.File("other.bmp"),
               EncodeBmp(test::PatternPicture(kStripWidth, kStripHeight, 2)));
    document.Open(kDemo);
    ASSERT_EQ(document.ImportBmp(dir.File("other.bmp")), TImportOutcome::Imported);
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
  EXPECT_EQ(document.ImportBmp(dir.File("narrow.bmp")), TImportOutcome::WrongSize);
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(MessageOf([&] { document.ImportBmp(dir.File("text.bmp")); }),
            "Image bitmap incorrecte");
  EXPECT_TRUE(Snapshot(document) == before);
  EXPECT_EQ(MessageOf([&] { document.Save(dir.File("absent/out.hex")); }),
            "Nom de fichier incorrect");
  EXPECT_TRUE(Snapshot(document) == before);
}

TEST_F(StripDocumentTest, ModifiedFromAnImportUntilASaveOrAnOpen) {
  EXPECT_TRUE(document.Modified());
  document.Save(dir.File("out.hex"));
  EXPECT_FALSE(document.Modified());
  EXPECT_TRUE(*document.Firm() == LoadFirm(dir.File("out.hex")));

  ASSERT_EQ(document.ImportBmp(dir.File("other.bmp")), TImportOutcome::Imported);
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
