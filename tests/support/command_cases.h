// The file commands as one table of cases, which the window's tests run through its menu and
// the companion's tests through its command line: the files given, the job, what the user is
// told, and the files left behind.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "firmware/firm_store.h"
#include "picture/bitmap.h"
#include "support/temp_dir.h"

namespace vk::test {

// The files the cases use, by name.
enum class Fixture {
  FirmDemo,       // the demo firmware
  FirmOther,      // the demo firmware with OtherStrip in its band records
  FirmLowerCase,  // a lower-case data digit in band line 1400
  FirmNul,        // a NUL byte among the data digits of band line 1400
  FirmControl,    // an escape byte (27) there
  FirmLatin,      // a byte 0xE9 there, "é" in Windows-1252
  FirmEuro,       // a byte 0x80 there, "€" in Windows-1252
  FirmUndefined,  // a byte 0x81 there, which Windows-1252 leaves undefined
  FirmShortBand,  // band line 1500 cut to 40 characters
  FirmBadHead,    // a non-digit in the byte count of band line 1531
  BmpDemo,        // the demo strip as the program writes it
  BmpOther,       // OtherStrip
  BmpNarrow,      // 6767 x 16
  BmpTall,        // 6768 x 17
  PngDemo,        // the demo strip as the program writes it in PNG
  PngOther,       // OtherStrip in PNG
  PngNarrow,      // 6767 x 16
  PngDamaged,     // PngOther with a byte of its image data changed
  PngCut,         // PngOther cut inside its image data
  EmptyFile,      // 0 bytes
  TextFile,       // not a picture
  Old,            // an earlier file that a failed job must leave alone
};

const std::string& FixtureBytes(Fixture fixture);

// A strip unlike the demo one: diagonal strokes, and dark grey and red pixels, which are no set
// bits since only pure black is.
TBitmap OtherStrip();

struct Given {
  std::string name;
  Fixture content;
  bool readOnly = false;
};

struct Expected {
  std::string name;
  std::optional<Fixture> content;  // nullopt: the file must not exist
};

// Export: "Ouvrir Firmware" then "Exporter en Bmp". Import: "Ouvrir Firmware", "Importer Bmp"
// then "Sauver Firmware". Each stops at the first step that fails.
enum class Job { Export, Import };

// What the user is told: nothing, the error box's text, or the message box's text.
enum class Told { Nothing, Error, Message };

struct CommandCase {
  std::string title;
  std::vector<Given> given;
  Job job;
  std::vector<std::string> files;  // the firmware, the picture of an import, then the output
  Told told;
  std::string text;   // "{dir}" stands for the folder's full path
  std::string about;  // the file the text is about, which the companion names first
  std::vector<Expected> after;
  // Told in the message box after the import, on standard error by the companion, before what
  // comes next: the colours that a save writes white.
  std::string notice = {};
};

inline void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.title; }

const std::vector<CommandCase>& CommandCases();

// Writes the case's given files into `dir`; answers the folder's listing.
std::string PutGivenFiles(const CommandCase& c, const TempDir& dir);

// Checks the files the case leaves; a job that told of a failure leaves the folder as it found
// it (`before`): no new file, no temporary file left over.
void ExpectFilesAfter(const CommandCase& c, const TempDir& dir, const std::string& before);

// `text` with every "{dir}" replaced with `dir`.
std::string WithDir(std::string text, const std::string& dir);

}  // namespace vk::test
