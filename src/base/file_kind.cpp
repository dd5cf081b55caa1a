#include "base/file_kind.h"

#include <algorithm>
#include <cctype>

namespace vk {

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

TFileKind FileKindOf(std::string_view name) {
  if (EndsWithNoCase(name, ".hex")) return TFileKind::Firmware;
  if (EndsWithNoCase(name, ".bmp")) return TFileKind::Bmp;
  if (EndsWithNoCase(name, ".png")) return TFileKind::Png;
  return TFileKind::Other;
}

}  // namespace vk
