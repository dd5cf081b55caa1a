#include "cli/jobs.h"

#include "firmware/firm_store.h"
#include "picture/bitmap.h"
#include "picture/bmp_file.h"
#include "strip/strip_codec.h"

namespace vk::cli {
namespace {

// "Ouvrir Firmware": the held lines and the strip painted from them. A firmware whose band lines
// cannot be decoded fails here, as it fails to open in the window.
struct OpenedFirmware {
  TFirm firm;
  TBitmap strip;
};

OpenedFirmware OpenFirmware(const std::string& path) {
  OpenedFirmware opened{LoadFirm(path), TBitmap(kStripWidth, kStripHeight)};
  DecodeStrip(opened.firm, opened.strip);
  return opened;
}

}  // namespace

void ExportStrip(const std::string& firmwarePath, const std::string& picturePath) {
  const OpenedFirmware opened = OpenFirmware(firmwarePath);
  SaveBmpFile(opened.strip, picturePath);
}

ImportOutcome ImportStrip(const std::string& firmwarePath, const std::string& picturePath,
                          const std::string& outPath) {
  OpenedFirmware opened = OpenFirmware(firmwarePath);
  TBitmap picture = LoadBmpFile(picturePath);
  // The width is tested first, as the window does; the message is the same for either.
  if (picture.Width() != kStripWidth || picture.Height() != kStripHeight) {
    return ImportOutcome::WrongPictureSize;
  }
  opened.strip = std::move(picture);
  EncodeStrip(opened.firm, opened.strip);
  SaveFirm(opened.firm, outPath);
  return ImportOutcome::Saved;
}

}  // namespace vk::cli
