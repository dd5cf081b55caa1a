// The texts the strip document's outcomes are told with, in the window and on the command line.
#pragma once

#include <string>
#include <string_view>

namespace vk {

// An imported picture that is not 6768 x 16: the message box's text, shown as it is.
inline constexpr std::string_view kWrongPictureSizeText = "Taille de l'image incorrecte";

// Told once after an import whose picture holds other colours than pure black and white.
inline std::string SavedAsWhiteText(long points) {
  if (points == 1) return "1 point ni noir ni blanc sera enregistré en blanc";
  return std::to_string(points) + " points ni noirs ni blancs seront enregistrés en blanc";
}

}  // namespace vk
