#include "base/file_kind.h"

#include <algorithm>
#include <cctype>

namespace vk {
namespace {

bool EndsWith(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

TFileKind FileKindOf(std::string_view name) {
  if (EndsWith(name, ".hex")) return TFileKind::Firmware;
  if (EndsWith(name, ".bmp")) return TFileKind::Bmp;
  if (EndsWith(name, ".png")) return TFileKind::Png;
  return TFileKind::Other;
}

}  // namespace vk
