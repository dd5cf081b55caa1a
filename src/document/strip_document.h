// The open firmware as one thing: its lines, the strip and the form the strip was read in, the
// firmware file's name, and whether the strip has changed since it was opened or saved. The
// window and the companion both run their file commands through it.
#pragma once

#include <optional>
#include <string>

#include "firmware/firm_store.h"
#include "picture/bitmap.h"
#include "picture/bmp_file.h"

namespace vk {

enum class TImportOutcome { Imported, WrongSize };

class TStripDocument {
 public:
  // No firmware yet, and a white strip.
  TStripDocument() = default;

  // "Ouvrir Firmware": reads the file's lines and paints the strip from them. All or nothing:
  // a file that fails to load or decode leaves the document as it was. Raises EInOutError and
  // EConvertError.
  void Open(const std::string& path);

  // "Importer Bmp": a picture of exactly kStripWidth x kStripHeight becomes the strip, in the
  // form it was read in. A picture of another size is read no further and changes nothing.
  // Raises the errors of reading BMP files, with the document unchanged.
  TImportOutcome ImportBmp(const std::string& path);

  // "Exporter en Bmp": writes the strip as a BMP file in its form (32 bits for a strip painted
  // from a firmware). Raises EFCreateError, EWriteError.
  void ExportBmp(const std::string& path) const;

  // "Sauver Firmware": encodes the strip into a copy of the lines and writes it; the document
  // takes the copy only once the file is written. Needs an open firmware. Raises EConvertError
  // and EInOutError, with the document unchanged.
  void Save(const std::string& path);

  bool IsOpen() const { return firm_.has_value(); }
  // The lines of the firmware last opened or saved; empty until an open succeeds.
  const std::optional<TFirm>& Firm() const { return firm_; }
  // kStripWidth x kStripHeight; white until a firmware is opened.
  const TBitmap& StripBitmap() const;
  const TBmpFormat& StripFormat() const { return format_; }
  // The firmware file that was opened, as given to Open.
  const std::string& FileName() const { return fileName_; }
  // Whether the strip has changed since the last open or save.
  bool Modified() const { return revision_ != savedRevision_; }

 private:
  std::optional<TFirm> firm_;
  TBitmap strip_;  // empty until the first open or import, which the companion makes at once
  TBmpFormat format_;
  std::string fileName_;
  long revision_ = 0;
  long savedRevision_ = 0;
};

}  // namespace vk
