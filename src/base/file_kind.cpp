/*
 * Sorts files by the ending of their name alone, without opening them; FileKindOf tries the
 * endings in turn and gives Other when none fits.
 */
#include "base/file_kind.h"

#include <algorithm>
#include <cctype>

namespace vk {

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  // Keeps the subtraction below from wrapping around when the name is shorter than the suffix.
  // Only the name is lowered, so a suffix with capitals would never match.
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

std::string_view FileNamePart(std::string_view path) {
#ifdef _WIN32
  const std::size_t separator = path.find_last_of("/\\");
#else
  const std::size_t separator = path.rfind('/');
#endif
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

TFileKind FileKindOf(std::string_view name) {
  if (EndsWithNoCase(name, ".hex")) return TFileKind::Firmware;
  if (EndsWithNoCase(name, ".bmp")) return TFileKind::Bmp;
  if (EndsWithNoCase(name, ".png")) return TFileKind::Png;
  return TFileKind::Other;
}

}  // namespace vk
