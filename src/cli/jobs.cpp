#include "cli/jobs.h"

#include "firmware/firm_store.h"
#include "picture/bitmap.h"
#include "picture/bmp_file.h"
#include "strip/strip_codec.h"

namespace vk::cli {
namespace {

// "Ouvrir Firmware": the held lines, and the strip painted from them. A firmware whose band lines
// cannot be decoded fails here, as it fails to open in the window.
TFirm OpenFirmware(const std::string& path, TBitmap& strip) {
  TFirm firm = LoadFirm(path);
  strip = TBitmap(kStripWidth, kStripHeight);
  DecodeStrip(firm, strip);
  return firm;
}

}  // namespace

void ExportStrip(const std::string& firmwarePath, const std::string& picturePath) {
  TBitmap strip;
  OpenFirmware(firmwarePath, strip);
  SaveBmpFile(strip, picturePath);
}

ImportOutcome ImportStrip(const std::string& firmwarePath, const std::string& picturePath,
                          const std::string& outPath) {
  TFirm firm;
  {
    // Opened as the window opens it, then dropped: the imported picture replaces it.
    TBitmap opened;
    firm = OpenFirmware(firmwarePath, opened);
  }
  const TBitmap picture = LoadBmpFile(picturePath);
  // The width is tested first, as the window does; the message is the same for either.
  if (picture.Width() != kStripWidth || picture.Height() != kStripHeight) {
    return ImportOutcome::WrongPictureSize;
  }
  EncodeStrip(firm, picture);
  SaveFirm(firm, outPath);
  return ImportOutcome::Saved;
}

}  // namespace vk::cli
