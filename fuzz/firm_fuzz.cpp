// A firmware file's bytes through the line store and the strip codec, as an open, an import and
// a save take them: the lines, DecodeStrip into a white strip, EncodeStrip, the bytes a save
// writes, and those bytes read back. Nothing touches the disk.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/errors.h"
#include "firmware/firm_store.h"
#include "strip/strip_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vk::TFirm firm(bytes);
  vk::TBitmap strip(vk::kStripWidth, vk::kStripHeight);
  try {
    vk::DecodeStrip(firm, strip);
    vk::EncodeStrip(firm, strip);
  } catch (const vk::EVornakelpidError&) {
    return 0;
  }
  // What a save writes reads back as the same lines, holding the same picture.
  const vk::TFirm saved(vk::FirmToBytes(firm));
  if (saved != firm) std::abort();
  vk::TBitmap again(vk::kStripWidth, vk::kStripHeight);
  vk::DecodeStrip(saved, again);
  if (again != strip) std::abort();
  return 0;
}
