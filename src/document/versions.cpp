/*
 * Opens a firmware by its known lines if it can, and otherwise searches its memory for a reference
 * strip and opens it at the addresses found.
 */
#include "document/versions.h"

#include <array>
#include <utility>

#include "base/errors.h"
#include "document/document_texts.h"
#include "firmware/firm_store.h"

namespace vk {

TStripPlace PlaceLike(const THexSpace& space, const TBitmap& reference,
                      std::string_view referenceName) {
  const std::array<TRunFound, kStripRuns> found = LocateStrip(space, reference);
  TStripPlace place;
  for (int run = 0; run < kStripRuns; ++run) {
    const TRunFound& f = found[static_cast<std::size_t>(run)];
    // One run not found fails the whole search, so a returned place has an address for every run.
    if (!f.found) throw EConvertError(StripNotFoundText(referenceName));
    place.runs[static_cast<std::size_t>(run)] = f.address;
  }
  return place;
}

TStripDocument OpenVersion(const std::string& path, const TBitmap& reference,
                           std::string_view referenceName) {
  TStripDocument document;
  TFirm firm = LoadFirm(path);
  if (firm.LinesInFile() == TFirm::kLineCount && firm.Unheld().linesAfterLast == 0) {
    try {
      document.Open(path, std::move(firm));
      // A failed Open leaves `document` unopened, so the same object serves for OpenAt below.
      return document;
    } catch (const EConvertError&) {
      // Records, but not where the strip is known to lie.
    }
  }
  // The file is read again, as `firm` may have been moved from.
  THexSpace space = LoadHexSpace(path);
  const TStripPlace place = PlaceLike(space, reference, referenceName);
  document.OpenAt(path, std::move(space), place);
  return document;
}

}  // namespace vk
