// The window's file commands run one after another without a window: what the companion's
// export and import do.
#pragma once

#include <string>

namespace vk::cli {

// "Ouvrir Firmware" then "Exporter en Bmp": loads the firmware, decodes its strip into a new
// white picture and writes that picture as a BMP file. Raises the core's errors; the picture
// file is written only when everything before it succeeded.
void ExportStrip(const std::string& firmwarePath, const std::string& picturePath);

// What an import ends with.
enum class ImportOutcome { Saved, WrongPictureSize };

// "Ouvrir Firmware", "Importer Bmp", then "Sauver Firmware" to `outPath`, which may be the
// firmware file itself. A picture that is not the strip's size stops before anything is written
// (WrongPictureSize). Raises the core's errors; nothing is written unless all steps succeeded.
ImportOutcome ImportStrip(const std::string& firmwarePath, const std::string& picturePath,
                          const std::string& outPath);

}  // namespace vk::cli
