// A BMP reader of the tests' own, for the files the program writes: a 40-byte header, rows
// bottom-up, uncompressed or with bit fields, and a colour table of 4-byte entries. It knows
// nothing of the program's reader, so that it checks the program's writer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/bitmap.h"

namespace vk::test {

struct ReadBack {
  std::uint32_t fileSize = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  int width = 0;
  int height = 0;
  int bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t coloursUsed = 0;
  std::array<std::uint32_t, 3> masks{};  // with compression 3
  std::vector<TColor> palette;
  TBitmap picture;
};

// Reads `bytes`; throws std::runtime_error when they are not such a file.
ReadBack ReadTestBmp(const std::string& bytes);

}  // namespace vk::test
