// Builds firmware images around a strip picture: the demo firmware a new user opens, and the
// fixtures of the tests and benchmarks. Records are made with plain integer arithmetic, so the
// images also serve as an independent check of the strip codec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/firm_store.h"
#include "picture/bitmap.h"

namespace vk::demo {

// An Intel HEX record: ":", byte count, address, type, data, checksum, upper case.
std::string HexRecord(std::uint16_t address, std::uint8_t type,
                      const std::vector<std::uint8_t>& data);

// The 32 data bytes that hold strip columns `firstColumn`..`firstColumn`+15: byte 2c has rows
// 0..7 of cell column c and byte 2c+1 rows 8..15, the least significant bit topmost.
std::vector<std::uint8_t> CellBytes(const TBitmap& strip, int firstColumn);

// A plausible 15432-line firmware whose band records hold `strip`: 32-byte data records with
// ascending addresses, an extended linear address record at each 64 KiB boundary, line 1529 a
// shorter data record, line 1530 an extended linear address record, a start address record and
// the end-of-file record as the last two lines.
TFirm FirmwareFromStrip(const TBitmap& strip);

// The demo strip: "Vornakelpid" repeated along the top, a ruler with a tick every 16 columns
// and the column number every 160 along the bottom.
TBitmap DemoStrip();

}  // namespace vk::demo
