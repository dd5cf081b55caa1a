// Text drawn with a system font as a strip picture, for "Insérer du texte…".
#pragma once

#include <QString>

#include "picture/bitmap.h"

namespace vk {

// What "Insérer du texte…" is asked to put down.
struct TTextRequest {
  QString text;
  QString family;      // a font family of the system's (QFontDatabase); empty: the default font's
  int pixelSize = 12;  // the font's size in pixels
  bool bold = false;
  bool letterPerCell = false;  // "une lettre par cellule"

  friend bool operator==(const TTextRequest&, const TTextRequest&) = default;
};

// The text as a picture of kStripHeight rows holding only kBlack and kWhite: drawn without
// smoothing, fully hinted whatever the desktop's setting, then thresholded with IsInk. Needs a
// QGuiApplication.
// Without letterPerCell: as wide as the text's advance, widened where ink overhangs it, at least
// one column; the line's ascent + descent centred in the rows (cut evenly when taller).
// With letterPerCell: one kCellWidth-wide cell per grapheme cluster (a letter with its accents),
// its ink centred across the cell and cut evenly when wider, on the line's baseline.
// Never wider than kStripWidth (the rest is cut). An empty text gives a picture 0 columns wide.
TBitmap RenderText(const TTextRequest& request);

}  // namespace vk
