// The open firmware as one thing: its lines, the strip and the form the strip was read in, the
// firmware file's name, and the history of the strip's changes, which tells whether it has
// changed since it was opened or saved. The window and the companion both run their file
// commands through it; the window draws on the strip through it, and its parts hear of every
// change as listeners of the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "edit/transforms.h"
#include "firmware/firm_store.h"
#include "firmware/hex_space.h"
#include "font/font_import.h"
#include "picture/bitmap.h"
#include "picture/picture_file.h"
#include "picture/region.h"
#include "strip/strip_place.h"

namespace vk {

// Unchanged: the picture held the points already there, and the caller asked for no change then.
enum class TImportOutcome { Imported, WrongSize, Unchanged };

// What an import does with a picture of the very points already there: a change of the
// history, as "Importer Bmp" makes, or nothing.
enum class TSamePoints { Change, Nothing };

// What one change of a document touched, told to its listeners once it is done.
struct TDocumentChange {
  TRegion pixels;         // the strip pixels that may have changed; empty for none
  bool history = false;   // what can be undone or redone
  bool file = false;      // the firmware's lines or file name: an open, a save
  bool opened = false;    // another firmware: nothing of the strip before stays
  bool modified = false;  // whether the strip has unsaved changes
  bool format = false;    // the form the strip is exported in
};

// Hears of each change of a document it listens to. A listener must not change the document
// while it is told of a change.
class TDocumentListener {
 public:
  virtual void DocumentChanged(const TDocumentChange& change) = 0;

 protected:
  ~TDocumentListener() = default;
};

struct TImportResult {
  TImportOutcome outcome;
  long pointsSavedAsWhite = 0;  // of the imported strip: neither pure black nor pure white
};

// What a save will not write back of the firmware file that was opened.
struct TSaveLosses {
  TUnheldText unheld;    // text after a byte 26, lines after the last one
  int longBandLine = 0;  // the first band line with text after its record; 0 for none
};

class TStripDocument {
 public:
  // At most this many changes can be undone; older ones are forgotten.
  static constexpr std::size_t kHistoryDepth = 256;

  // No firmware yet, and a white strip.
  TStripDocument() = default;

  // Told of every change from now on, in the order they were added, until removed; a listener
  // must be removed before it goes. Listening changes nothing of the document.
  void AddListener(TDocumentListener& listener) const;
  void RemoveListener(TDocumentListener& listener) const;

  // "Ouvrir Firmware": reads the file's lines and paints the strip from them, and starts a new
  // history. All or nothing: a file that fails to load or decode leaves the document as it was.
  // Raises EInOutError and EConvertError.
  void Open(const std::string& path);
  // The same with the file's lines already read (LoadFirm), for a caller that looked at them first.
  void Open(const std::string& path, TFirm firm);

  // Opens a firmware whose strip lies at `place` in the memory of `space`, the file `path` read
  // whole (LoadHexSpace): any number of lines, any record length. A save writes back the file's
  // bytes with only the strip's digits and their records' checksums made anew. All or nothing,
  // as Open. Raises EConvertError naming an address of the strip that no record holds.
  void OpenAt(const std::string& path, THexSpace space, const TStripPlace& place);

  // The picture commands read and write a PNG file where the name ends in ".png", in any case,
  // and a BMP file otherwise (PictureFormatOf).

  // "Importer Bmp": a picture of exactly kStripWidth x kStripHeight becomes the strip, in the
  // form it was read in: one change, which can be undone. A picture of another size is read no
  // further and changes nothing. Answers the outcome and, for an imported strip, how many of
  // its points a save writes white. Raises the errors of reading picture files, with the
  // document unchanged.
  TImportResult ImportPicture(const std::string& path, TSamePoints same = TSamePoints::Change);

  // "Exporter en Bmp": writes the strip in its form where that is of the file's kind and holds
  // its colours; otherwise in the kind's default form (a BMP of 32 bits, a PNG of 1 bit or of
  // the form its colours need). Raises EFCreateError, EWriteError.
  void ExportPicture(const std::string& path) const;

  // Writes cells `first` to `last` (0 <= first <= last < kStripCells) as a picture of
  // (kCellWidth x count) x kStripHeight in the kind's default form. Raises EFCreateError,
  // EWriteError.
  void ExportCells(int first, int last, const std::string& path) const;

  // Puts a picture of kStripHeight rows and a whole number k of cells' width into the k cells
  // from `cell`: one change, which can be undone. A picture of another height, of a width that
  // is no whole number of cells, or past the last cell, is read no further and changes nothing
  // (WrongSize), as is one of another number of cells than `count` when it is given. Raises the
  // errors of reading picture files, with the document unchanged.
  TImportResult PutCells(const std::string& path, int cell, std::optional<int> count = {},
                         TSamePoints same = TSamePoints::Change);

  // "Sauver Firmware": encodes the strip into a copy of the lines and writes it; the document
  // takes the copy, and the file's name, only once the file is written. Needs an open firmware.
  // Raises EConvertError and EInOutError, with the document unchanged.
  void Save(const std::string& path);

  // A stroke paints strip pixels `colour` along the lines between its points; the whole stroke
  // is one change. Needs an open firmware. Each point answers the pixels it changed; points
  // outside the strip are brought to its nearest edge.
  void BeginStroke(TColor colour);
  std::vector<TPoint> StrokeTo(TPoint point);
  void EndStroke();

  // Edits of the strip: each one change of the history, which can be undone; nothing is
  // recorded when no pixel changes. Each needs an open firmware and answers the smallest
  // rectangle holding the pixels that changed (empty for none). Rectangles and points are
  // brought inside the strip.
  TRegion Transform(TRegion region, TTransform transform);
  // The flood fill of the area under `at` (see FloodFill).
  TRegion Fill(TPoint at, TColor colour);
  // Paints `colour` on each of `points`: a line, a rectangle.
  TRegion Draw(const std::vector<TPoint>& points, TColor colour);
  // Puts `piece` down with its top left pixel at `at`: replacing the pixels under it, or,
  // transparent, painting its black pixels only.
  TRegion Put(const TBitmap& piece, TPoint at, TPutMode mode = TPutMode::Opaque);
  // A copy of the strip's pixels in `region`, brought inside the strip.
  TBitmap Piece(TRegion region) const;

  // "Importer une police…": each cell whose character in `table` the font has takes its glyph,
  // the baseline `ascent` rows below the cell's top (PlaceFont): one change, which can be
  // undone; nothing is recorded when no point changes. Needs an open firmware. Raises
  // EFontError for an ascent outside 0 to kGlyphSize, with the document unchanged.
  TFontPlacement ImportFont(const TLoadedFont& font, const TCharTable& table, int ascent);

  // The history: undo and redo a change. Nothing happens when there is nothing to undo or redo.
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < history_.size(); }
  void Undo();
  void Redo();

  bool IsOpen() const { return firm_.has_value() || space_.has_value(); }
  // Where the strip lies when it was found by address (OpenAt); none for the known layout.
  const std::optional<TStripPlace>& Place() const { return place_; }
  // The line of the record holding the first byte of `cell`, from 1; 0 before an open.
  int LineOfCellRecord(int cell) const;
  // The lines of the firmware last opened or saved in the known layout; empty until such an
  // open succeeds, and for a firmware opened at a place.
  const std::optional<TFirm>& Firm() const { return firm_; }
  // The whole file as memory, for a firmware opened at a place; empty otherwise.
  const std::optional<THexSpace>& Space() const { return space_; }
  // kStripWidth x kStripHeight; white until a firmware is opened.
  const TBitmap& StripBitmap() const;
  // The firmware file that was opened or last saved, as given to Open or Save.
  const std::string& FileName() const { return fileName_; }
  // Whether the bits of `cell` (0 to 422) differ from its band record in the firmware opened or
  // last saved: a change a save would write. False before an open.
  bool CellUnsaved(int cell) const;
  // The linear address of the band record of `cell` (0 to 422) in the firmware opened: its own
  // address field after the last extended linear address record before it; none before an open
  // or where its line is no sound record.
  std::optional<std::uint32_t> RecordAddress(int cell) const;
  // Whether the strip has changed since the last open or save, a stroke under way included.
  bool Modified() const { return position_ != saved_ || (stroke_ && !stroke_->pixels.empty()); }
  // What a save will not write back of the file that was opened; nothing before an open.
  TSaveLosses SaveLosses() const;

 private:
  // A change: the pixels a stroke changed, with their colours before and after; or the pixels
  // of a rectangle as they were before an edit; or, for an import, the strip it replaced. Undo
  // and redo swap `patch` or `strip`, and `format`, with the document's.
  struct TPatch {
    TPoint at;  // the rectangle's top left pixel
    TBitmap pixels;
  };
  struct TChange {
    struct TPixel {
      std::size_t at;  // index in the strip's pixels
      TColor before;
      TColor after;
    };
    std::vector<TPixel> pixels;
    std::optional<TPatch> patch;
    std::optional<TBitmap> strip;
    TPictureFormat format;
  };

  // Takes `strip` as the strip of the firmware just opened from `path`, with a new history.
  void Opened(const std::string& path, TBitmap strip);
  // How many pixels of the strip are neither pure black nor pure white: a save writes them white.
  long PointsSavedAsWhite() const;
  // Runs `edit` on the strip, which changes pixels inside `area` only, and records what it
  // changed as one change; answers the smallest rectangle holding them.
  template <class F>
  TRegion Edit(TRegion area, F&& edit);
  // Adds a change after the present one, dropping those that were undone.
  void Record(TChange change);
  // Undoes (`forward` false) or redoes a change; answers the pixels it may have changed.
  TRegion Apply(TChange& change, bool forward);
  // Tells the listeners.
  void Tell(const TDocumentChange& change) const;

  std::optional<TFirm> firm_;
  // A firmware opened at a place: its memory, from the bytes last opened or saved.
  std::optional<THexSpace> space_;
  std::optional<TStripPlace> place_;
  std::vector<std::optional<std::uint32_t>> addresses_;  // of each cell's record, read at the open
  TBitmap strip_;
  TPictureFormat format_;
  std::string fileName_;
  std::deque<TChange> history_;
  std::size_t position_ = 0;              // changes in effect
  std::optional<std::size_t> saved_ = 0;  // the position that was saved; none once it is lost
  std::optional<TChange> stroke_;         // the stroke under way
  TColor strokeColour_ = kBlack;
  std::optional<TPoint> last_;  // the stroke's last point, once it has one
  // A copy of a document, or one moved, starts without listeners: they listen to this one.
  struct TListeners {
    std::vector<TDocumentListener*> list;
    TListeners() = default;
    TListeners(const TListeners&) {}
    TListeners& operator=(const TListeners&) { return *this; }
  };
  mutable TListeners listeners_;
};

}  // namespace vk
