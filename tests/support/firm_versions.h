// Versions of a firmware as a device maker's next release might lay it out: the same memory
// written with another record length, code grown before the strip, one run moved alone, some
// cells redrawn, or no strip at all. Each is built from a firmware of the known layout and
// knows where its strip now lies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/hex_space.h"
#include "picture/bitmap.h"
#include "strip/strip_place.h"

namespace vk::test {

// A memory image and where the strip lies in it.
struct TFirmVersion {
  std::vector<THexBlock> memory;
  TStripPlace place;
};

// The memory of a firmware of the known layout holding `strip`, and where its runs lie: the
// addresses of lines 1380 and 1531.
TFirmVersion KnownVersion(const TBitmap& strip);

// The memory as an Intel HEX file: data records of `recordBytes` (the last of a block shorter),
// an extended linear address record wherever the upper 16 bits change, then the end of file
// record; each line ended with `lineEnd`.
std::string HexOf(const std::vector<THexBlock>& memory, int recordBytes,
                  const std::string& lineEnd = "\r\n");

// `count` bytes of code inserted at `at`: what lies from there on moves up.
TFirmVersion Grown(TFirmVersion version, std::uint32_t at, std::uint32_t count);
// The second run moved alone to a block of its own at `to`; its old place holds other bytes.
TFirmVersion SecondRunMoved(TFirmVersion version, std::uint32_t to);
// The cells' bytes replaced by other bytes.
TFirmVersion CellsRedrawn(TFirmVersion version, const std::vector<int>& cells);
// The strip's bytes replaced by other bytes: a firmware without the strip.
TFirmVersion StripRemoved(TFirmVersion version);

}  // namespace vk::test
