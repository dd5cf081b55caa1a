// Writes the demo firmware: make_demo_firmware OUT.hex
#include <cstdio>
#include <exception>

#include "demo_firmware.h"

// Exits with 2 on a wrong argument count, 1 on a caught exception and 0 on success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage : make_demo_firmware FICHIER.hex\n");
    return 2;
  }
  // Building and saving share this handler, so a std::exception from either becomes one stderr
  // line.
  try {
    vk::SaveFirm(vk::demo::FirmwareFromStrip(vk::demo::DemoStrip()), argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s.\n", e.what());
    return 1;
  }
  return 0;
}
