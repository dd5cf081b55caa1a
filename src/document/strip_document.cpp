/*
 * Keeps a strip bitmap, the firmware it came from and an undo history in step, and tells listeners
 * when they change. Open fills `firm_` and `addresses_`, OpenAt fills `space_` and `place_`; each
 * clears the other pair, and both finish in Opened, which starts the history afresh. Changes end
 * any stroke under way, alter the strip and go through Record, then Tell. Apply swaps or repaints
 * the pixels held by an entry, so one entry serves both undo and redo. Comparing `position_` with
 * `saved_` tells whether the strip differs from the last save.
 */
#include "document/strip_document.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "base/errors.h"
#include "base/formats.h"
#include "base/error_texts.h"
#include "base/sys_file.h"
#include "document/document_texts.h"
#include "edit/fill.h"
#include "edit/shapes.h"
#include "firmware/hex_record.h"
#include "strip/strip_codec.h"

namespace vk {
namespace {

TPoint Clamped(TPoint p) {
  return {std::clamp(p.x, 0, kStripWidth - 1), std::clamp(p.y, 0, kStripHeight - 1)};
}

constexpr TRegion kWholeStrip{0, 0, kStripWidth, kStripHeight};

// A change recorded in the history: its pixels, the history, the changed flag, the form.
TDocumentChange Recorded(TRegion pixels) {
  return {.pixels = pixels, .history = true, .modified = true, .format = true};
}

}  // namespace

void TStripDocument::AddListener(TDocumentListener& listener) const {
  listeners_.list.push_back(&listener);
}

void TStripDocument::RemoveListener(TDocumentListener& listener) const {
  std::erase(listeners_.list, &listener);
}

void TStripDocument::Tell(const TDocumentChange& change) const {
  // A copy: a listener told may remove itself.
  const std::vector<TDocumentListener*> listeners = listeners_.list;
  // A listener added during this round is in the list but not in the copy, so it first hears of
  // the next change.
  for (TDocumentListener* listener : listeners) listener->DocumentChanged(change);
}

std::optional<std::uint32_t> TStripDocument::RecordAddress(int cell) const {
  // With a place the address is computed. Otherwise it comes from the table filled at the open,
  // which is empty before one; a negative cell turns into a huge index and gives none too.
  if (place_) return static_cast<std::uint32_t>(AddressOfCell(*place_, cell));
  const auto at = static_cast<std::size_t>(cell);
  return at < addresses_.size() ? addresses_[at] : std::nullopt;
}

const TBitmap& TStripDocument::StripBitmap() const {
  if (!strip_.Empty()) return strip_;
  // Made only where it is shown: the companion never needs it.
  static const TBitmap blank(kStripWidth, kStripHeight);
  return blank;
}

namespace {

// What a firmware file that cannot be decoded is, when that is the reason: no Intel HEX record
// at all (`records` false), or fewer lines than a firmware; empty for a file of a firmware's
// length.
std::string WhatTheFileIs(const std::string& path, const TFirm& firm, bool& records) {
  const int lines = firm.LinesInFile();
  records = false;
  // One sound record anywhere is enough to count as a HEX file, so the search stops at the first.
  // A file of no lines leaves `records` false.
  for (int n = 1; n <= lines && !records; ++n) {
    records = ReadHexRecord(firm.Line(n)).defect == TRecordDefect::None;
  }
  const std::string name = VisiblePath(FileNamePart(path));
  if (!records) return NoRecordText(name, lines);
  if (lines < TFirm::kLineCount) return FewLinesText(name, lines);
  return {};
}

}  // namespace

void TStripDocument::Open(const std::string& path) { Open(path, LoadFirm(path)); }

void TStripDocument::Open(const std::string& path, TFirm firm) {
  // Decoding goes into a local bitmap, so a failure leaves the document's members untouched.
  TBitmap strip(kStripWidth, kStripHeight);
  try {
    DecodeStrip(firm, strip);
  } catch (const EConvertError& e) {
    // A file that is no firmware at all is told as such first, the line that failed after.
    bool records = false;
    const std::string what = WhatTheFileIs(path, firm, records);
    // A file of full length with some sound record keeps its own decoding error, rethrown as it
    // was.
    if (what.empty()) throw;
    if (!records) throw ENotAFirmware(what + " " + e.Message());
    throw EConvertError(what + " " + e.Message());
  }
  firm_ = std::move(firm);
  // RecordAddress, Save and CellUnsaved test `place_` or `space_` before `firm_`, so values left
  // from an earlier OpenAt would win over the new lines.
  space_.reset();
  place_.reset();
  // A save rewrites the records' data, never their addresses.
  const std::vector<std::optional<std::uint32_t>> lines =
      LinearAddresses(*firm_, LastLine(StripBands.back()));
  addresses_.clear();
  for (int cell = 0; cell < kStripCells; ++cell) {
    addresses_.push_back(lines[static_cast<std::size_t>(LineOfCell(cell) - 1)]);
  }
  Opened(path, std::move(strip));
}

void TStripDocument::Opened(const std::string& path, TBitmap strip) {
  strip_ = std::move(strip);
  format_ = TPictureFormat();
  fileName_ = path;
  history_.clear();
  position_ = 0;
  saved_ = 0;
  // A stroke under way is dropped, not recorded: its pixel indexes and colours belong to the strip
  // just replaced.
  stroke_.reset();
  Tell({.pixels = kWholeStrip, .history = true, .file = true, .opened = true, .modified = true,
        .format = true});
}

void TStripDocument::OpenAt(const std::string& path, THexSpace space, const TStripPlace& place) {
  // The strip is read before any member changes, and before `space` is moved from; an address that
  // no record holds raises here.
  TBitmap strip = ReadStripAt(space, place);
  firm_.reset();
  addresses_.clear();
  space_ = std::move(space);
  place_ = place;
  Opened(path, std::move(strip));
}

int TStripDocument::LineOfCellRecord(int cell) const {
  if (firm_) return LineOfCell(cell);
  if (!space_ || !place_) return 0;
  const std::optional<THexSpace::TPlace> held =
      space_->PlaceOf(static_cast<std::uint32_t>(AddressOfCell(*place_, cell)));
  return held ? static_cast<int>(space_->Records()[held->record].line) : 0;
}

TImportResult TStripDocument::ImportPicture(const std::string& path, TSamePoints same) {
  // A stroke under way becomes its own history entry first; otherwise its pixels would be recorded
  // after the import that replaced them.
  EndStroke();
  TPictureFile file(path);
  // The width is tested first; the message is the same for either.
  if (file.Width() != kStripWidth || file.Height() != kStripHeight) {
    return {TImportOutcome::WrongSize};
  }
  TPicture read = file.Read();
  if (same == TSamePoints::Nothing && read.picture == StripBitmap()) {
    return {TImportOutcome::Unchanged};
  }
  // Before an open `strip_` is empty. Filling it with white first means the swap below stores a
  // real white strip, which undo can bring back.
  if (strip_.Empty()) strip_ = StripBitmap();
  TChange change;
  change.strip = std::move(read.picture);
  change.format = std::move(read.format);
  // The change holds the new picture going in; Apply swaps it with the document's, so what Record
  // stores is the old strip and form, ready for undo.
  Apply(change, true);
  Record(std::move(change));
  Tell(Recorded(kWholeStrip));
  return {TImportOutcome::Imported, PointsSavedAsWhite()};
}

void TStripDocument::ExportCells(int first, int last, const std::string& path) const {
  if (first < 0 || last < first || last >= kStripCells) {
    throw std::logic_error("ExportCells: no such cells");
  }
  const TBitmap& strip = StripBitmap();
  const int width = RegionOfCells({first, last}).width;
  TBitmap cells(width, kStripHeight);
  for (int y = 0; y < kStripHeight; ++y) {
    std::copy_n(strip.Row(y) + FirstColumnOfCell(first), width, cells.Row(y));
  }
  SavePictureFile(cells, path);
}

TImportResult TStripDocument::PutCells(const std::string& path, int cell,
                                       std::optional<int> count, TSamePoints same) {
  EndStroke();
  TPictureFile file(path);
  const int width = file.Width();
  // The order matters little except that `cell` may also lie past the end: the room left is then
  // zero or negative, and any positive width is refused. With two cells left, a picture three
  // cells wide is WrongSize.
  if (cell < 0 || file.Height() != kStripHeight || width <= 0 || width % kCellWidth != 0 ||
      width > kCellWidth * (kStripCells - cell) || (count && width != kCellWidth * *count)) {
    return {TImportOutcome::WrongSize};
  }
  const TBitmap picture = file.Read().picture;
  if (strip_.Empty()) strip_ = StripBitmap();
  TChange change;
  // The change carries a whole strip, though only some cells differ. Listeners hear of those cells
  // now, but of the whole strip on undo and redo.
  change.strip = strip_;
  for (int y = 0; y < kStripHeight; ++y) {
    std::copy_n(picture.Row(y), width, change.strip->Row(y) + FirstColumnOfCell(cell));
  }
  if (same == TSamePoints::Nothing && *change.strip == strip_) return {TImportOutcome::Unchanged};
  // The strip is no longer the file it was read from.
  change.format = format_;
  // The bytes are forgotten in the change's copy, not in `format_`: the swap in Apply then leaves
  // the old form, complete, in the history.
  ForgetFileBytes(change.format);
  Apply(change, true);
  Record(std::move(change));
  // The last cell is inclusive: three cells put at 10 give cells 10 to 12.
  Tell(Recorded(RegionOfCells({cell, cell + width / kCellWidth - 1})));
  return {TImportOutcome::Imported, PointsSavedAsWhite()};
}

void TStripDocument::ExportPicture(const std::string& path) const {
  SavePictureFile(StripBitmap(), path, format_);
}

void TStripDocument::Save(const std::string& path) {
  if (!IsOpen()) throw std::logic_error("Save without an open firmware");
  EndStroke();  // what is saved is a change of the history
  if (space_) {
    std::string bytes = WriteStripAt(*space_, *place_, strip_);
    try {
      WriteFileAtomically(path, bytes);
    } catch (const FileFailure& failure) {
      throw EInOutError(failure.code);
    }
    // The memory is rebuilt from the bytes just written, so that CellUnsaved compares with the
    // saved file. Nothing is assigned before the write has succeeded.
    space_ = THexSpace(TBytes(bytes));
    fileName_ = path;
    saved_ = position_;
    Tell({.pixels = {}, .file = true, .modified = true});
    return;
  }
  // Encoding or writing may raise, so both work on a copy, and `firm_` takes it only afterwards.
  TFirm encoded = *firm_;
  EncodeStrip(encoded, strip_);
  SaveFirm(encoded, path);
  firm_ = std::move(encoded);
  fileName_ = path;
  saved_ = position_;
  Tell({.pixels = {}, .file = true, .modified = true});
}

void TStripDocument::BeginStroke(TColor colour) {
  if (!IsOpen()) throw std::logic_error("a stroke without an open firmware");
  EndStroke();
  stroke_.emplace();
  // The form as it was before the stroke is kept here for undo, since EndStroke alters `format_`.
  stroke_->format = format_;
  strokeColour_ = colour;
  last_.reset();
}

std::vector<TPoint> TStripDocument::StrokeTo(TPoint point) {
  std::vector<TPoint> changed;
  if (!stroke_) return changed;
  point = Clamped(point);
  // The first point is painted alone; later ones continue from `last_`, so that fast movements
  // leave no gaps.
  for (const TPoint p : last_ ? LinePoints(*last_, point) : std::vector<TPoint>{point}) {
    const TColor before = strip_.Pixel(p.x, p.y);
    // Skipping pixels already in the stroke's colour records each pixel at most once, with its
    // colour from before the stroke, even where the stroke crosses itself.
    if (before == strokeColour_) continue;
    strip_.SetPixel(p.x, p.y, strokeColour_);
    stroke_->pixels.push_back(
        {static_cast<std::size_t>(p.y) * kStripWidth + p.x, before, strokeColour_});
    changed.push_back(p);
  }
  last_ = point;
  if (!changed.empty()) {
    TRegion area;
    for (const TPoint& p : changed) area = Union(area, {p.x, p.y, 1, 1});
    // `history` stays false: the stroke enters the history only in EndStroke.
    Tell({.pixels = area, .modified = true});
  }
  return changed;
}

void TStripDocument::EndStroke() {
  if (!stroke_) return;
  std::optional<TChange> stroke = std::move(stroke_);
  // Moving from an optional leaves it holding a value, so without this reset the stroke would
  // still count as under way.
  stroke_.reset();
  // A stroke that changed nothing must not reach Record, which would drop the changes that can be
  // redone.
  if (stroke->pixels.empty()) return;
  // A run-length file no longer holds the drawn strip.
  ForgetFileBytes(format_);
  Record(std::move(*stroke));
  Tell({.pixels = {}, .history = true, .modified = true, .format = true});
}

// Copies the area, lets `edit` paint straight on the strip, then compares the two row by row. A
// pixel changed outside `area` would be neither recorded nor told.
template <class F>
TRegion TStripDocument::Edit(TRegion area, F&& edit) {
  if (!IsOpen()) throw std::logic_error("an edit without an open firmware");
  EndStroke();
  area = Intersection(area, WholeOf(strip_));
  if (area.Empty()) return {};
  TBitmap before = CopyRegion(strip_, area);
  edit(strip_);
  // The rows and columns where a pixel changed.
  TRegion changed;
  for (int y = 0; y < area.height; ++y) {
    const TColor* was = before.Row(y);
    const TColor* now = strip_.Row(area.y + y) + area.x;
    const auto [left, next] = std::mismatch(was, was + area.width, now);
    if (left == was + area.width) continue;
    // The scan from the right needs no bound, as it stops at `left` at the latest. With `area.x`
    // 10 and differences at offsets 2 to 5, the row gives x 12 and width 4.
    int right = area.width - 1;
    while (was[right] == now[right]) --right;
    changed = Union(changed, {area.x + static_cast<int>(left - was), area.y + y,
                              right - static_cast<int>(left - was) + 1, 1});
  }
  if (changed.Empty()) return {};
  TChange change;
  // Only the changed rectangle is kept. `before` starts at the area's corner, hence the
  // subtraction.
  change.patch = TPatch{{changed.x, changed.y},
                        CopyRegion(before, {changed.x - area.x, changed.y - area.y, changed.width,
                                            changed.height})};
  change.format = format_;
  // A run-length file no longer holds the edited strip.
  ForgetFileBytes(format_);
  Record(std::move(change));
  Tell(Recorded(changed));
  return changed;
}

TRegion TStripDocument::Transform(TRegion region, TTransform transform) {
  // The qualified name is needed: inside the class, `Transform` finds the member.
  return Edit(region, [&](TBitmap& strip) { vk::Transform(strip, region, transform); });
}

TRegion TStripDocument::Fill(TPoint at, TColor colour) {
  return Edit(WholeOf(strip_), [&](TBitmap& strip) { FloodFill(strip, at, colour); });
}

TRegion TStripDocument::Draw(const std::vector<TPoint>& points, TColor colour) {
  TRegion area;
  for (const TPoint& p : points) area = Union(area, {p.x, p.y, 1, 1});
  return Edit(area, [&](TBitmap& strip) {
    for (const TPoint& p : points) strip.SetPixel(p.x, p.y, colour);
  });
}

TRegion TStripDocument::Put(const TBitmap& piece, TPoint at, TPutMode mode) {
  return Edit({at.x, at.y, piece.Width(), piece.Height()},
              [&](TBitmap& strip) { PutPiece(strip, piece, at, mode); });
}

TBitmap TStripDocument::Piece(TRegion region) const { return CopyRegion(StripBitmap(), region); }

TFontPlacement TStripDocument::ImportFont(const TLoadedFont& font, const TCharTable& table,
                                          int ascent) {
  // Checked ahead of Edit, so a bad ascent raises before the stroke is ended or a pixel touched.
  CheckAscent(ascent);
  TFontPlacement placement;
  Edit(kWholeStrip, [&](TBitmap& strip) { placement = PlaceFont(font, table, ascent, strip); });
  return placement;
}

void TStripDocument::Undo() {
  // Ending the stroke first makes it the newest entry, so this call undoes it.
  EndStroke();
  if (!CanUndo()) return;
  // At position 3 this undoes entry 2 and leaves position 2; Redo applies entry 2 again and
  // returns to 3.
  Tell(Recorded(Apply(history_[--position_], false)));
}

void TStripDocument::Redo() {
  EndStroke();
  if (!CanRedo()) return;
  Tell(Recorded(Apply(history_[position_++], true)));
}

void TStripDocument::Record(TChange change) {
  history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(position_), history_.end());
  // Saved at 5, undone to 3, then changed: the saved state can no longer be reached, so Modified
  // stays true until the next save or open.
  if (saved_ && *saved_ > position_) saved_.reset();
  history_.push_back(std::move(change));
  ++position_;
  if (history_.size() > kHistoryDepth) {
    history_.pop_front();
    --position_;
    // Dropping the oldest entry shifts positions down by one: a save at 10 becomes 9, one at 0 is
    // lost.
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<std::size_t>(*saved_ - 1);
  }
}

TRegion TStripDocument::Apply(TChange& change, bool forward) {
  TRegion touched;
  if (change.strip) {
    std::swap(strip_, *change.strip);
    touched = kWholeStrip;
  } else if (change.patch) {
    const TRegion r{change.patch->at.x, change.patch->at.y, change.patch->pixels.Width(),
                    change.patch->pixels.Height()};
    for (int y = 0; y < r.height; ++y) {
      std::swap_ranges(strip_.Row(r.y + y) + r.x, strip_.Row(r.y + y) + r.Right() + 1,
                       change.patch->pixels.Row(y));
    }
    touched = r;
  } else {
    TColor* pixels = strip_.Data();
    // StrokeTo stores y * kStripWidth + x, which the remainder and quotient turn back into x and
    // y.
    for (const TChange::TPixel& p : change.pixels) {
      pixels[p.at] = forward ? p.after : p.before;
      touched = Union(touched, {static_cast<int>(p.at % kStripWidth),
                                static_cast<int>(p.at / kStripWidth), 1, 1});
    }
  }
  std::swap(format_, change.format);
  return touched;
}

bool TStripDocument::CellUnsaved(int cell) const {
  // Compares bits with the firmware rather than asking the history, so a cell painted back to its
  // saved look counts as saved.
  if (space_) return !CellMatchesMemory(*space_, *place_, strip_, cell);
  return firm_ && !CellMatchesRecord(*firm_, strip_, cell);
}

TSaveLosses TStripDocument::SaveLosses() const {
  if (!firm_) return {};
  return {firm_->Unheld(), FirstBandLineWithTextAfterRecord(*firm_)};
}

long TStripDocument::PointsSavedAsWhite() const {
  const TBitmap& strip = StripBitmap();
  const TColor* pixels = strip.Data();
  const auto count =
      static_cast<std::size_t>(strip.Width()) * static_cast<std::size_t>(strip.Height());
  return static_cast<long>(std::count_if(pixels, pixels + count,
                                         [](TColor c) { return !IsSetPixel(c) && c != kWhite; }));
}

}  // namespace vk
