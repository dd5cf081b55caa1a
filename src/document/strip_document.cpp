#include "document/strip_document.h"

#include <stdexcept>
#include <utility>

#include "strip/strip_codec.h"

namespace vk {

const TBitmap& TStripDocument::StripBitmap() const {
  static const TBitmap blank(kStripWidth, kStripHeight);
  return strip_.Empty() ? blank : strip_;
}

void TStripDocument::Open(const std::string& path) {
  TFirm firm = LoadFirm(path);
  TBitmap strip(kStripWidth, kStripHeight);
  DecodeStrip(firm, strip);
  firm_ = std::move(firm);
  strip_ = std::move(strip);
  format_ = TBmpFormat();
  fileName_ = path;
  savedRevision_ = ++revision_;
}

TImportOutcome TStripDocument::ImportBmp(const std::string& path) {
  TBmpFile file(path);
  // The width is tested first; the message is the same for either.
  if (file.Width() != kStripWidth || file.Height() != kStripHeight) {
    return TImportOutcome::WrongSize;
  }
  TBmpPicture read = file.Read();
  strip_ = std::move(read.picture);
  format_ = std::move(read.format);
  ++revision_;
  return TImportOutcome::Imported;
}

void TStripDocument::ExportBmp(const std::string& path) const {
  SaveBmpFile(strip_, path, format_);
}

void TStripDocument::Save(const std::string& path) {
  if (!firm_) throw std::logic_error("Save without an open firmware");
  TFirm encoded = *firm_;
  EncodeStrip(encoded, strip_);
  SaveFirm(encoded, path);
  firm_ = std::move(encoded);
  savedRevision_ = revision_;
}

}  // namespace vk
