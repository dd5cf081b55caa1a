// What a file is taken for from its name alone: the dialogs' filters, the type column of the
// file dialogs, a file dropped on the window and the picture commands all choose alike.
#pragma once

#include <string_view>

namespace vk {

enum class TFileKind { Firmware, Bmp, Png, Other };

// Whether `name` ends with `suffix`, given in lower case, in any case.
bool EndsWithNoCase(std::string_view name, std::string_view suffix);

// A path's last part, its file's name: what follows its last '/' (or '\\' on Windows).
std::string_view FileNamePart(std::string_view path);

// By the name's extension, in any case: ".hex" a firmware, ".bmp" and ".png" pictures.
TFileKind FileKindOf(std::string_view name);

constexpr bool IsPicture(TFileKind kind) { return kind == TFileKind::Bmp || kind == TFileKind::Png; }

}  // namespace vk
