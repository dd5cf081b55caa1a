// The companion's check: a firmware file's lines read as the program reads them, each checked as
// an Intel HEX record, and the file checked for what the program needs of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/sys_file.h"
#include "firmware/hex_space.h"
#include "strip/strip_place.h"

namespace vk::cli {

struct CheckReport {
  std::vector<std::string> findings;  // one French line each, in line order, without line end
  std::size_t fileLines = 0;          // lines of the file: LF-ended ones, and a last one without LF
  std::size_t linesChecked = 0;       // the lines the program holds of them, at most 15432
};

// Reads the named file, up to kMaxReadBytes, and checks it; raises EInOutError as LoadFirm
// does. Hexadecimal digits are 0-9 and A-F only: a lower-case letter makes a record malformed,
// as the strip decoder refuses it.
CheckReport CheckFirmwareFile(const std::string& path);

// The same for a file's bytes.
CheckReport CheckFirmwareBytes(TBytes bytes);

// Checks a firmware whose strip lies at `place` in its memory: every line of the file as a
// record (form and checksum), the last one the end of file record, and the strip's addresses
// held by data records.
CheckReport CheckLocatedFirmware(const THexSpace& space, const TStripPlace& place);

}  // namespace vk::cli
