/*
 * Supplies what tests of the file commands share: the table of cases, the bytes of the files it
 * names, and the steps before and after a job. A test takes a row from CommandCases, calls
 * PutGivenFiles and keeps the listing it returns, runs the job, then passes that listing to
 * ExpectFilesAfter. Both steps take their bytes from FixtureBytes, which builds a fixture through
 * MakeFixture on first use and keeps it, so given and expected files come from the same cached
 * copies. WithDir puts the test folder's path into the expected text.
 */
#include "support/command_cases.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "demo_firmware.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "strip/strip_codec.h"
#include "support/firm_edit.h"

namespace vk::test {
namespace {

// Shared by the cases whose picture has the wrong width or height, and by the empty picture file,
// which is told the same way.
const std::string kWrongSize = "Taille de l'image incorrecte";
// OtherStrip's grey pixels (every 7th column) and red ones (every 11th that is not a 7th).
const std::string kOtherNotice = "1495 points ni noirs ni blancs seront enregistrés en blanc";

}  // namespace

// The colours are chosen so that the notice has an exact count: columns 0 to 6767 hold 967
// multiples of 7 and 616 of 11, 88 of them both, so 967 + 616 - 88 = 1495 coloured pixels. A
// change to the pattern or to the strip's width must be carried over to kOtherNotice.
TBitmap OtherStrip() {
  TBitmap strip(kStripWidth, kStripHeight);
  for (int x = 0; x < kStripWidth; ++x) {
    // The steep stroke comes first because the two strokes meet in some columns and the later
    // pixel wins. In column 0 both fall on row 0; in the other order black would cover the grey
    // pixel and the count would be 1494.
    strip.SetPixel(x, x % kStripHeight, kBlack);
    // Column 14 gets grey on row 4, column 22 red on row 7. Column 77 divides by both 7 and 11 and
    // is grey, since 7 is tested first.
    strip.SetPixel(x, (x / 3) % kStripHeight,
                   x % 7 == 0    ? 0x010101
                   : x % 11 == 0 ? 0xFF0000
                                 : kBlack);
  }
  return strip;
}

namespace {

// Builds a fixture from scratch, with the program's own encoders for the firmware and pictures.
// The spoilt ones start from a good file and differ in one place, so a case that fails can be put
// down to that place alone.
std::string MakeFixture(Fixture fixture) {
  const auto demo = [] { return demo::FirmwareFromStrip(demo::DemoStrip()); };
  // Position 12 lies among the data digits of an Intel HEX line: the colon is 1, the byte count 2
  // and 3, the address 4 to 7, the type 8 and 9, and data starts at 10. The line keeps its length
  // and its old checksum.
  const auto spoilt = [&demo](char c) { return FirmToBytes(WithChar(demo(), 1400, 12, c)); };
  switch (fixture) {
    case Fixture::FirmDemo:
      return FirmToBytes(demo());
    case Fixture::FirmOther:
      return FirmToBytes(demo::FirmwareFromStrip(OtherStrip()));
    case Fixture::FirmLowerCase:
      return spoilt('a');
    case Fixture::FirmNul:
      return spoilt('\0');
    case Fixture::FirmControl:
      return spoilt('\x1b');
    case Fixture::FirmLatin:
      return spoilt('\xe9');
    case Fixture::FirmEuro:
      return spoilt('\x80');
    case Fixture::FirmUndefined:
      return spoilt('\x81');
    case Fixture::FirmShortBand: {
      const TFirm firm = demo();
      // 40 characters leave the colon, the eight head digits and 31 data digits, so the line still
      // starts like a record but ends too early.
      return FirmToBytes(WithLine(firm, 1500, std::string(firm.Line(1500).substr(0, 40))));
    }
    case Fixture::FirmBadHead:
      // Position 3 is the low digit of the byte count, ahead of the data. The table expects an
      // export of this firmware to succeed and an import to fail on 'G' when it saves, so the
      // damage must stay in the head.
      return FirmToBytes(WithChar(demo(), 1531, 3, 'G'));
    case Fixture::BmpDemo:
      return EncodeBmp(demo::DemoStrip());
    case Fixture::BmpOther:
      return EncodeBmp(OtherStrip());
    case Fixture::BmpNarrow:
      // One column short of a strip; only the size matters here, so nothing is drawn.
      return EncodeBmp(TBitmap(kStripWidth - 1, kStripHeight));
    case Fixture::BmpTall:
      return EncodeBmp(TBitmap(kStripWidth, kStripHeight + 1));
    case Fixture::PngDemo:
      return EncodePng(demo::DemoStrip());
    case Fixture::PngOther:
      return EncodePng(OtherStrip());
    case Fixture::PngNarrow:
      return EncodePng(TBitmap(kStripWidth - 1, kStripHeight));
    case Fixture::PngDamaged: {
      std::string png = EncodePng(OtherStrip());
      // The chunk's data starts 4 bytes after the start of its "IDAT" name, so this flips one bit
      // in the data byte at offset 16. The file keeps its length, but the chunk no longer agrees
      // with its CRC. The table expects this to be told as an incorrect picture, unlike the cut
      // file.
      png[png.find("IDAT") + 20] ^= 0x10;
      return png;
    }
    case Fixture::PngCut: {
      const std::string png = EncodePng(OtherStrip());
      // Keeps the first 16 data bytes of the chunk and drops the rest, along with the chunks after
      // it. Every byte left is right, so the expected error is one of reading and not of content.
      return png.substr(0, png.find("IDAT") + 20);
    }
    case Fixture::EmptyFile:
      return "";
    case Fixture::TextFile:
      return "Ceci n'est pas une image.\n";
    case Fixture::Old:
      return "contenu d'avant\n";
  }
  // Reached only by a value that is no enumerator. The switch has no default, which lets a
  // compiler warn when a new Fixture is not handled.
  return {};
}

}  // namespace

// The reference stays valid until the program ends: entries are never erased, and adding to a
// std::map does not move the others.
const std::string& FixtureBytes(Fixture fixture) {
  // Each made once, when first asked for.
  static std::map<Fixture, std::string> made;
  auto found = made.find(fixture);
  // MakeFixture runs only on a miss, so the strips are not encoded again for each case.
  if (found == made.end()) found = made.emplace(fixture, MakeFixture(fixture)).first;
  return found->second;
}

// The listing is taken last, so it shows the folder with the given files in place and before the
// job runs. Pass it unchanged to ExpectFilesAfter.
std::string PutGivenFiles(const CommandCase& c, const TempDir& dir) {
  for (const Given& g : c.given) {
    WriteBytes(dir.File(g.name), FixtureBytes(g.content));
    // The file is made read-only after it is written, since mode 0444 would refuse the write
    // itself to an ordinary user.
    if (g.readOnly) ::chmod(dir.File(g.name).c_str(), 0444);
  }
  return dir.Listing();
}

// The named files are checked after any job, the whole folder only after one that told of a
// failure. A case must therefore list in `after` an old output whose content has to survive, as
// the listing is compared only with the earlier listing.
void ExpectFilesAfter(const CommandCase& c, const TempDir& dir, const std::string& before) {
  for (const Expected& e : c.after) {
    const std::string path = dir.File(e.name);
    if (!e.content) {
      EXPECT_FALSE(std::filesystem::exists(path)) << e.name;
    } else {
      // Compared by equality first so that a failure does not print a megabyte.
      EXPECT_TRUE(ReadBytes(path) == FixtureBytes(*e.content)) << e.name << " differs";
    }
  }
  // Told::Message counts as a failure here as well as Told::Error. A successful job is left out
  // because it may add its output to the folder. A notice does not matter: it can come with either
  // outcome.
  if (c.told != Told::Nothing) {
    EXPECT_EQ(dir.Listing(), before);
  }
}

std::string WithDir(std::string text, const std::string& dir) {
  // The 5 is the length of "{dir}". The search starts again at the beginning after each
  // replacement, so `dir` must not contain "{dir}" itself. Text without the mark comes back
  // unchanged.
  for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}")) {
    text.replace(at, 5, dir);
  }
  return text;
}

// A row reads: title, given files, job, file arguments, what is told, its text, the file it is
// about, the files afterwards, and a notice if there is one. The notice belongs to each import
// that gets as far as accepting OtherStrip, even if the save then fails, as with a bad band head,
// a missing folder or a read-only file. Imports that stop at the firmware or the picture leave it
// empty. An output equal to the firmware's name tests saving over the input.
const std::vector<CommandCase>& CommandCases() {
  // Built on the first call and then shared. That call copies kWrongSize and kOtherNotice, so it
  // must come after this file's static initialisation.
  static const std::vector<CommandCase> cases = {
      // export
      {"ExportWritesTheDecodedStrip",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Nothing,
       "",
       "",
       {{"out.bmp", Fixture::BmpDemo}, {"fw.hex", Fixture::FirmDemo}}},
      {"ExportReplacesAnExistingPicture",
       {{"fw.hex", Fixture::FirmDemo}, {"out.bmp", Fixture::Old}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Nothing,
       "",
       "",
       {{"out.bmp", Fixture::BmpDemo}}},
      {"ExportIgnoresBandHeadsItDoesNotRead",
       {{"fw.hex", Fixture::FirmBadHead}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Nothing,
       "",
       "",
       {{"out.bmp", Fixture::BmpDemo}}},
      {"ExportOfMissingFirmware",
       {},
       Job::Export,
       {"absent.hex", "out.bmp"},
       Told::Error,
       "Fichier introuvable.",
       "absent.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportOfFirmwareInMissingFolder",
       {},
       Job::Export,
       {"nulle-part/fw.hex", "out.bmp"},
       Told::Error,
       "Nom de fichier incorrect.",
       "nulle-part/fw.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportIntoMissingFolder",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Export,
       {"fw.hex", "nulle-part/out.bmp"},
       Told::Error,
       "Impossible de créer le fichier \"{dir}/nulle-part/out.bmp\". "
       "Le chemin d'accès spécifié est introuvable.",
       "nulle-part/out.bmp",
       {{"nulle-part", std::nullopt}}},
      {"ExportOverReadOnlyPicture",
       {{"fw.hex", Fixture::FirmDemo}, {"out.bmp", Fixture::Old, true}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "Impossible de créer le fichier \"{dir}/out.bmp\". Accès refusé.",
       "out.bmp",
       {{"out.bmp", Fixture::Old}}},
      {"ExportOfLowerCaseBandDigitLeavesOldPicture",
       {{"fw.hex", Fixture::FirmLowerCase}, {"out.bmp", Fixture::Old}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'a' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", Fixture::Old}}},
      {"ExportOfShortBandLine",
       {{"fw.hex", Fixture::FirmShortBand}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "Ligne 1500 : enregistrement trop court.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},

      // A band digit that is no printable ASCII, shown as the window shows it.
      {"ExportOfNulInABandLine",
       {{"fw.hex", Fixture::FirmNul}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'\\x00' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportOfControlByteInABandLine",
       {{"fw.hex", Fixture::FirmControl}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'\\x1B' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportOfLatinLetterInABandLine",
       {{"fw.hex", Fixture::FirmLatin}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'é' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportOfEuroSignInABandLine",
       {{"fw.hex", Fixture::FirmEuro}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'€' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},
      {"ExportOfUndefinedByteInABandLine",
       {{"fw.hex", Fixture::FirmUndefined}},
       Job::Export,
       {"fw.hex", "out.bmp"},
       Told::Error,
       "'\\x81' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.bmp", std::nullopt}}},

      // import
      {"ImportEncodesThePictureIntoANewFile",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "out.hex"},
       Told::Nothing,
       "",
       "",
       {{"out.hex", Fixture::FirmOther}, {"fw.hex", Fixture::FirmDemo}},
       kOtherNotice},
      {"ImportOverTheFirmwareItself",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "fw.hex"},
       Told::Nothing,
       "",
       "",
       {{"fw.hex", Fixture::FirmOther}},
       kOtherNotice},
      {"ImportOfNarrowPicture",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::BmpNarrow}, {"out.hex", Fixture::Old}},
       Job::Import,
       {"fw.hex", "pic.bmp", "out.hex"},
       Told::Message,
       kWrongSize,
       "pic.bmp",
       {{"out.hex", Fixture::Old}}},
      {"ImportOfTallPicture",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::BmpTall}},
       Job::Import,
       {"fw.hex", "pic.bmp", "fw.hex"},
       Told::Message,
       kWrongSize,
       "pic.bmp",
       {{"fw.hex", Fixture::FirmDemo}}},
      {"ImportOfEmptyPictureFile",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::EmptyFile}},
       Job::Import,
       {"fw.hex", "pic.bmp", "out.hex"},
       Told::Message,
       kWrongSize,
       "pic.bmp",
       {{"out.hex", std::nullopt}}},
      {"ImportOfTextFile",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::TextFile}},
       Job::Import,
       {"fw.hex", "pic.bmp", "fw.hex"},
       Told::Error,
       "Image bitmap incorrecte.",
       "pic.bmp",
       {{"fw.hex", Fixture::FirmDemo}}},
      {"ImportOfMissingPicture",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Import,
       {"fw.hex", "absent.bmp", "out.hex"},
       Told::Error,
       "Impossible d'ouvrir le fichier \"{dir}/absent.bmp\". Le fichier spécifié est introuvable.",
       "absent.bmp",
       {{"out.hex", std::nullopt}}},
      {"ImportOfMissingFirmware",
       {{"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"absent.hex", "pic.bmp", "out.hex"},
       Told::Error,
       "Fichier introuvable.",
       "absent.hex",
       {{"out.hex", std::nullopt}}},
      {"ImportOfFirmwareThatDoesNotOpen",
       {{"fw.hex", Fixture::FirmLowerCase}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "out.hex"},
       Told::Error,
       "'a' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"out.hex", std::nullopt}}},
      {"ImportOfFirmwareWhoseBandHeadCannotBeEncoded",
       {{"fw.hex", Fixture::FirmBadHead}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "fw.hex"},
       Told::Error,
       "'G' n'est pas une valeur entière correcte.",
       "fw.hex",
       {{"fw.hex", Fixture::FirmBadHead}},
       kOtherNotice},
      {"ImportIntoMissingFolder",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "nulle-part/out.hex"},
       Told::Error,
       "Nom de fichier incorrect.",
       "nulle-part/out.hex",
       {{"nulle-part", std::nullopt}},
       kOtherNotice},
      // PNG files, by their name in any case.
      {"ExportToPngWritesTheDecodedStrip",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Export,
       {"fw.hex", "out.PNG"},
       Told::Nothing,
       "",
       "",
       {{"out.PNG", Fixture::PngDemo}}},
      {"ExportToPngIntoMissingFolder",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Export,
       {"fw.hex", "nulle-part/out.png"},
       Told::Error,
       "Impossible de créer le fichier \"{dir}/nulle-part/out.png\". "
       "Le chemin d'accès spécifié est introuvable.",
       "nulle-part/out.png",
       {{"nulle-part", std::nullopt}}},
      {"ImportOfPngTellsTheSameNotice",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.png", Fixture::PngOther}},
       Job::Import,
       {"fw.hex", "pic.png", "out.hex"},
       Told::Nothing,
       "",
       "",
       {{"out.hex", Fixture::FirmOther}},
       kOtherNotice},
      {"ImportOfNarrowPng",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.png", Fixture::PngNarrow}},
       Job::Import,
       {"fw.hex", "pic.png", "out.hex"},
       Told::Message,
       kWrongSize,
       "pic.png",
       {{"out.hex", std::nullopt}}},
      {"ImportOfDamagedPng",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.png", Fixture::PngDamaged}},
       Job::Import,
       {"fw.hex", "pic.png", "out.hex"},
       Told::Error,
       "Image bitmap incorrecte.",
       "pic.png",
       {{"out.hex", std::nullopt}}},
      {"ImportOfCutPng",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.png", Fixture::PngCut}},
       Job::Import,
       {"fw.hex", "pic.png", "out.hex"},
       Told::Error,
       "Erreur de lecture du flux.",
       "pic.png",
       {{"out.hex", std::nullopt}}},
      // The name tells the kind, not the bytes.
      {"ImportOfBmpNamedPng",
       {{"fw.hex", Fixture::FirmDemo}, {"pic.png", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.png", "out.hex"},
       Told::Error,
       "Image bitmap incorrecte.",
       "pic.png",
       {{"out.hex", std::nullopt}}},
      {"ImportOfMissingPng",
       {{"fw.hex", Fixture::FirmDemo}},
       Job::Import,
       {"fw.hex", "absent.png", "out.hex"},
       Told::Error,
       "Impossible d'ouvrir le fichier \"{dir}/absent.png\". Le fichier spécifié est introuvable.",
       "absent.png",
       {{"out.hex", std::nullopt}}},
      {"ImportOverReadOnlyFile",
       {{"fw.hex", Fixture::FirmDemo, true}, {"pic.bmp", Fixture::BmpOther}},
       Job::Import,
       {"fw.hex", "pic.bmp", "fw.hex"},
       Told::Error,
       "Accès au fichier refusé.",
       "fw.hex",
       {{"fw.hex", Fixture::FirmDemo}},
       kOtherNotice},
  };
  return cases;
}

}  // namespace vk::test
