// Another version of a firmware whose strip is known: read in the known lines when it keeps them
// exactly, else where that strip is found in its memory.
#pragma once

#include <string>
#include <string_view>

#include "document/strip_document.h"
#include "firmware/hex_space.h"
#include "picture/bitmap.h"
#include "strip/strip_place.h"

namespace vk {

// Where the strip `reference` (of the firmware named `referenceName`) lies in `space`. Raises
// EConvertError with StripNotFoundText when a run is not found.
TStripPlace PlaceLike(const THexSpace& space, const TBitmap& reference,
                      std::string_view referenceName);

// The firmware `path` opened as another version of the one whose strip is `reference`: in the
// known lines when the file has them and not a line more, else at PlaceLike's place. Raises what
// reading it raises.
TStripDocument OpenVersion(const std::string& path, const TBitmap& reference,
                           std::string_view referenceName);

}  // namespace vk
