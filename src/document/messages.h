// The texts the strip document's outcomes are told with, in the window and on the command line.
#pragma once

#include <string_view>

namespace vk {

// An imported picture that is not 6768 x 16: the message box's text, shown as it is.
inline constexpr std::string_view kWrongPictureSizeText = "Taille de l'image incorrecte";

}  // namespace vk
