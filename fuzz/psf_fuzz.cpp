// The PSF reader on any bytes: a bad file is refused, a font read holds only what can fall in a
// cell and places into the cells.
#include "font_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return vk::fuzz::FuzzFontReader(data, size, vk::ReadPsf);
}
