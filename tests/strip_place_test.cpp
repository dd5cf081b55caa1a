#include "strip/strip_place.h"

#include <gtest/gtest.h>

#include <set>

#include "base/errors.h"
#include "base/french.h"
#include "demo_firmware.h"
#include "firmware/hex_bits.h"
#include "firmware/hex_record.h"
#include "support/error_text.h"
#include "support/firm_versions.h"

namespace vk {
namespace {

using test::HexOf;
using test::KnownVersion;
using test::MessageOf;
using test::TFirmVersion;

THexSpace SpaceOf(const std::string& hex) { return THexSpace(TBytes(hex)); }

// The lines of a file with their line ends.
std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(at, next - at));
    at = next;
  }
  return lines;
}

bool ChecksumsHold(const std::string& bytes) {
  for (std::string line : LinesOf(bytes)) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (ReadHexRecord(line).checksum != RecordChecksumValue(line.substr(0, line.size() - 2))) {
      return false;
    }
  }
  return true;
}

// The demo strip with cells 3, 150 and 422 inverted.
TBitmap Edited(TBitmap strip) {
  for (const int cell : {3, 150, 422}) {
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = FirstColumnOfCell(cell); x < FirstColumnOfCell(cell + 1); ++x) {
        strip.SetPixel(x, y, IsSetPixel(strip.Pixel(x, y)) ? kWhite : kBlack);
      }
    }
  }
  return strip;
}

// Each cell its own: its number plus one in the bits of its first column.
TBitmap Numbered() {
  TBitmap strip(kStripWidth, kStripHeight);
  for (int cell = 0; cell < kStripCells; ++cell) {
    for (int y = 0; y < kStripHeight; ++y) {
      if (((cell + 1) >> y) & 1) strip.SetPixel(FirstColumnOfCell(cell), y, kBlack);
    }
  }
  return strip;
}

struct VersionCase {
  const char* name;
  TFirmVersion version;
  int recordBytes;
  const char* lineEnd;
};

// Each version is found from the known firmware's strip, read, and written back: only the
// strip's digits and their records' checksums change, every other byte stays.
TEST(StripPlace, EachVersionIsFoundReadAndWrittenBackInPlace) {
  const TBitmap strip = demo::DemoStrip();
  const TFirmVersion known = KnownVersion(strip);
  const std::vector<VersionCase> cases = {
      {"the known layout", known, 32, "\r\n"},
      {"16-byte records", known, 16, "\r\n"},
      {"LF line ends, 255-byte records", known, 255, "\n"},
      {"code grown before the strip by an odd count", test::Grown(known, known.place.runs[0] - 0x400, 0x1235), 32, "\r\n"},
      {"code grown between the runs", test::Grown(known, known.place.runs[1] - 8, 0x20000), 32, "\r\n"},
      {"the second run moved alone", test::SecondRunMoved(known, 0x08100003), 32, "\r\n"},
      {"records of 7 bytes", known, 7, "\r\n"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string hex = HexOf(c.version.memory, c.recordBytes, c.lineEnd);
    const THexSpace space = SpaceOf(hex);

    const std::array<TRunFound, kStripRuns> found = LocateStrip(space, strip);
    for (int run = 0; run < kStripRuns; ++run) {
      const TRunFound& f = found[static_cast<std::size_t>(run)];
      EXPECT_TRUE(f.found) << run;
      EXPECT_EQ(f.address, c.version.place.runs[static_cast<std::size_t>(run)]) << run;
      EXPECT_EQ(f.identical, kRunCells[static_cast<std::size_t>(run)]) << run;
    }
    EXPECT_EQ(ReadStripAt(space, c.version.place), strip);
    EXPECT_EQ(WriteStripAt(space, c.version.place, strip), hex);

    const std::string written = WriteStripAt(space, c.version.place, Edited(strip));
    EXPECT_EQ(ReadStripAt(SpaceOf(written), c.version.place), Edited(strip));
    EXPECT_TRUE(ChecksumsHold(written));
    // Line by line: the lines that changed are those of the records holding the inverted
    // cells' bytes, each of its own length and head.
    std::set<std::size_t> holding;
    for (const int cell : {3, 150, 422}) {
      for (int j = 0; j < kRecordDataBytes; ++j) {
        const auto address = static_cast<std::uint32_t>(AddressOfCell(c.version.place, cell) + j);
        holding.insert(space.Records()[space.PlaceOf(address)->record].line - 1);
      }
    }
    const std::vector<std::string> before = LinesOf(hex), after = LinesOf(written);
    ASSERT_EQ(before.size(), after.size());
    std::set<std::size_t> changed;
    for (std::size_t n = 0; n < before.size(); ++n) {
      if (before[n] == after[n]) continue;
      changed.insert(n);
      EXPECT_EQ(before[n].substr(0, 9), after[n].substr(0, 9)) << n;
      EXPECT_EQ(before[n].size(), after[n].size()) << n;
    }
    EXPECT_EQ(changed, holding);
  }
}

// A version whose maker redrew some cells still locates, telling how many cells are the
// reference's; a firmware without the strip, or holding it twice, does not.
TEST(StripPlace, LocatingCountsTheCellsAndRefusesWhatIsNotOneStrip) {
  const TBitmap strip = demo::DemoStrip();
  const TFirmVersion known = KnownVersion(strip);
  std::vector<int> redrawn;
  for (int cell = 10; cell < 100; ++cell) redrawn.push_back(cell);  // 90 of the first run's 149
  const THexSpace changed = SpaceOf(HexOf(test::CellsRedrawn(known, redrawn).memory, 32));
  const std::array<TRunFound, kStripRuns> found = LocateStrip(changed, strip);
  EXPECT_TRUE(found[0].found);
  EXPECT_EQ(found[0].address, known.place.runs[0]);
  EXPECT_EQ(found[0].identical, 149 - 90);
  EXPECT_TRUE(found[1].found);
  EXPECT_EQ(found[1].identical, 274);

  // Found while a quarter of the voting cells are the reference's: with every cell its own,
  // 38 of the first run's 149, not 37.
  const TBitmap numbered = Numbered();
  const TFirmVersion plain = KnownVersion(numbered);
  for (const int kept : {38, 37}) {
    redrawn.clear();
    for (int cell = kept; cell < 149; ++cell) redrawn.push_back(cell);
    const TRunFound run =
        LocateStrip(SpaceOf(HexOf(test::CellsRedrawn(plain, redrawn).memory, 32)), numbered)[0];
    EXPECT_EQ(run.voting, 149);
    EXPECT_EQ(run.votes, kept);
    EXPECT_EQ(run.found, kept == 38) << kept;
  }

  const std::array<TRunFound, kStripRuns> none =
      LocateStrip(SpaceOf(HexOf(test::StripRemoved(known).memory, 32)), strip);
  EXPECT_FALSE(none[0].found);
  EXPECT_FALSE(none[1].found);

  // The second run twice, at two places as good as each other.
  TFirmVersion twice = known;
  const THexBlock& block = twice.memory.front();
  const auto from = block.data.begin() + (known.place.runs[1] - block.address);
  twice.memory.push_back({0x09000000, {from, from + 32 * 274}});
  const std::array<TRunFound, kStripRuns> doubled = LocateStrip(SpaceOf(HexOf(twice.memory, 32)), strip);
  EXPECT_TRUE(doubled[0].found);
  EXPECT_FALSE(doubled[1].found);

  // A white reference has no voting cell.
  EXPECT_FALSE(LocateStrip(SpaceOf(HexOf(known.memory, 32)), TBitmap(kStripWidth, kStripHeight))[0].found);
}

TEST(StripPlace, APlaceThatCannotHoldTheStripIsToldAndNothingIsWritten) {
  const TFirmVersion known = KnownVersion(demo::DemoStrip());
  const THexSpace space = SpaceOf(HexOf(known.memory, 32));
  const std::uint32_t end = known.memory.back().address +
                            static_cast<std::uint32_t>(known.memory.back().data.size());
  struct Case {
    TStripPlace place;
    std::string message;
  };
  const Case cases[] = {
      {{{end - 32 * 100, known.place.runs[1]}},
       "Aucun enregistrement de données ne contient l'adresse " + AddressText(end) + " de la bande."},
      {{{0x00000000, known.place.runs[1]}},
       "Aucun enregistrement de données ne contient l'adresse 0x00000000 de la bande."},
      {{{known.place.runs[0], known.place.runs[0] + 32 * 148}}, "Les deux parties de la bande se chevauchent."},
      {{{known.place.runs[0], 0xFFFFFF00}}, "La bande dépasserait la dernière adresse, 0xFFFFFFFF."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(PlaceProblem(space, c.place), c.message);
    EXPECT_EQ(MessageOf([&] { ReadStripAt(space, c.place); }), c.message);
    EXPECT_EQ(MessageOf([&] { WriteStripAt(space, c.place, demo::DemoStrip()); }), c.message);
  }
}

// Extended segment addresses place data as extended linear ones do; a later record over an
// earlier one holds its addresses, for reading and for writing; nothing after the end of file
// record counts.
TEST(HexSpace, AddressesFollowTheRecordsAsAProgrammerWouldWriteThem) {
  const std::string hex =
      ":020000021000EC\r\n"           // segment 0x1000: base 0x10000
      ":04000000AABBCCDDEE\r\n"       // 0x10000..0x10003
      ":02000200111" "1DA\r\n"        // 0x10002..0x10003 again, later
      ":020000040002F8\n"             // linear 0x00020000
      ":0100100055" "9A\n"            // 0x20010
      ":00000001FF\n"
      ":0100110077" "77\n";           // after the end: ignored
  const THexSpace space = SpaceOf(hex);
  EXPECT_EQ(space.LineCount(), 7);
  ASSERT_EQ(space.Blocks().size(), 2u);
  EXPECT_EQ(space.Blocks()[0].address, 0x10000u);
  EXPECT_EQ(space.Blocks()[0].data, (std::vector<std::uint8_t>{0xAA, 0xBB, 0x11, 0x11}));
  EXPECT_EQ(space.Blocks()[1].address, 0x20010u);
  EXPECT_EQ(space.ByteAt(0x20011), std::nullopt);
  ASSERT_TRUE(space.PlaceOf(0x10003).has_value());
  EXPECT_EQ(space.Records()[space.PlaceOf(0x10003)->record].line, 3u);
  EXPECT_EQ(space.Records()[space.PlaceOf(0x10001)->record].line, 2u);
  EXPECT_EQ(ReadAddress("0x0800f150"), 0x0800F150u);
  for (const char* bad : {"0x", "0800F150", "0x123456789", "0x08G0", "x10"}) {
    EXPECT_EQ(ReadAddress(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace vk
