// A firmware file's bytes read as the memory its records fill, the strip taken at the starts of
// its first two blocks of data, written back inverted and read again; and the strip looked for in the
// memory. Any record lengths, addresses and overlaps. Nothing touches the disk.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "firmware/hex_space.h"
#include "strip/strip_place.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

vk::TBitmap Inverted(vk::TBitmap strip) {
  for (int y = 0; y < vk::kStripHeight; ++y) {
    for (int x = 0; x < vk::kStripWidth; ++x) {
      strip.SetPixel(x, y, vk::IsSetPixel(strip.Pixel(x, y)) ? vk::kWhite : vk::kBlack);
    }
  }
  return strip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vk::THexSpace space{vk::TBytes(bytes)};
  // The blocks ascend without touching, and every record's bytes are where the blocks say.
  const auto& blocks = space.Blocks();
  for (std::size_t b = 1; b < blocks.size(); ++b) Check(blocks[b - 1].End() < blocks[b].address);
  for (const vk::THexData& record : space.Records()) {
    const std::optional<vk::THexSpace::TPlace> place = space.PlaceOf(record.address);
    Check(place.has_value() && space.ByteAt(record.address).has_value());
    const vk::THexData& holder = space.Records()[place->record];
    const std::string_view digits = bytes.substr(vk::DigitsAt(holder, place->index), 2);
    Check(std::stoi(std::string(digits), nullptr, 16) == *space.ByteAt(record.address));
  }
  if (blocks.empty()) return 0;

  vk::TStripPlace place;
  place.runs[0] = blocks.front().address;
  // The second run at the second block, as the firmwares have it, or just after the first.
  place.runs[1] = blocks.size() > 1 ? blocks[1].address
                                    : static_cast<std::uint32_t>(vk::RunEnd(place, 0));
  (void)vk::LocateStrip(space, vk::TBitmap(vk::kStripWidth, vk::kStripHeight));
  vk::TBitmap strip;
  try {
    strip = vk::ReadStripAt(space, place);
  } catch (const vk::EConvertError&) {
    Check(vk::PlaceProblem(space, place).has_value());
    return 0;
  }
  (void)vk::LocateStrip(space, strip);
  // Written back inverted: the same size and lines, the inverted strip read again.
  const std::string written = vk::WriteStripAt(space, place, Inverted(strip));
  Check(written.size() == bytes.size());
  const vk::THexSpace again{vk::TBytes(written)};
  Check(again.LineCount() == space.LineCount());
  Check(vk::ReadStripAt(again, place) == Inverted(strip));
  return 0;
}
