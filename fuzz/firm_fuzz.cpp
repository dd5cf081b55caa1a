// A firmware file's bytes through the line store and the strip codec, as an open, an import
// and a save would take them: TFirm, DecodeStrip into a white strip, EncodeStrip,
// FirmToBytes, and for some inputs SaveFirm and LoadFirm on a file in memory-backed storage.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "firmware/firm_store.h"
#include "strip/strip_codec.h"

namespace {

// One input in this many (by size) also goes through the bytes of a saved file, and one in
// kSaveEvery through a real file; both would otherwise dominate the time of a run.
constexpr std::size_t kBytesEvery = 8;
constexpr std::size_t kSaveEvery = 64;

std::string gFolder;

void RemoveFolder() {
  if (gFolder.empty()) return;
  ::unlink((gFolder + "/firm.hex").c_str());
  ::rmdir(gFolder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (tmp ? tmp : "/tmp");
  std::string pattern = base + "/vk-firm-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  gFolder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vk::TFirm firm = vk::TFirm(bytes);
  // The held lines are what a saved file reads back as.
  if (size % kBytesEvery == 0 && vk::TFirm(vk::FirmToBytes(firm)) != firm) std::abort();

  vk::TBitmap strip(vk::kStripWidth, vk::kStripHeight);
  try {
    vk::DecodeStrip(firm, strip);
    vk::EncodeStrip(firm, strip);
  } catch (const vk::EVornakelpidError&) {
    return 0;
  }
  // Re-encoded records hold the same picture.
  vk::TBitmap again(vk::kStripWidth, vk::kStripHeight);
  vk::DecodeStrip(firm, again);
  if (again != strip) std::abort();

  if (size % kSaveEvery == 0) {
    const std::string path = gFolder + "/firm.hex";
    vk::SaveFirm(firm, path);
    if (vk::LoadFirm(path) != firm) std::abort();
  }
  return 0;
}
