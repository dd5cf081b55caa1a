/*
 * Holds the selected rectangle and the floating piece of a document, and tells listeners when
 * either changes. A piece comes in through Float, is moved and transformed here alone, and reaches
 * the document only in PutDown; Drop discards it. Grab and DragTo work through `grabbed_`, which
 * is cleared whenever a piece starts or goes, so a hold never passes to another piece.
 */
#include "document/selection.h"

#include <algorithm>
#include <utility>

namespace vk {

TSelection::TSelection(TStripDocument& document) : document_(document) {
  document_.AddListener(*this);
}

TSelection::~TSelection() { document_.RemoveListener(*this); }

void TSelection::AddListener(TSelectionListener& listener) { listeners_.push_back(&listener); }

void TSelection::RemoveListener(TSelectionListener& listener) { std::erase(listeners_, &listener); }

void TSelection::Tell(const TSelectionChange& change) const {
  const std::vector<TSelectionListener*> listeners = listeners_;
  for (TSelectionListener* listener : listeners) listener->SelectionChanged(change);
}

void TSelection::Select(std::optional<TRegion> region) {
  // Clipping comes before the comparison, so two regions that differ only off the strip count as
  // the same and tell nobody.
  if (region) region = Intersection(*region, {0, 0, kStripWidth, kStripHeight});
  if (region && region->Empty()) region.reset();
  if (region == region_) return;
  region_ = region;
  Tell({.selection = true});
}

std::optional<TRegion> TSelection::Target(std::optional<TPoint> hovered) const {
  if (region_) return region_;
  if (hovered) return RegionOfCells({CellOfColumn(hovered->x), CellOfColumn(hovered->x)});
  return std::nullopt;
}

namespace {

// The place nearest `at` where `piece` keeps at least one pixel on the strip.
TPoint OnStrip(TPoint at, const TBitmap& piece) {
  // A piece 16 pixels wide may go from x = -15, its last column on column 0, to kStripWidth - 1.
  // The bounds are in order only for a piece that isn't empty.
  return {std::clamp(at.x, 1 - piece.Width(), kStripWidth - 1),
          std::clamp(at.y, 1 - piece.Height(), kStripHeight - 1)};
}

}  // namespace

void TSelection::Float(TBitmap piece, TPoint at, TPutMode mode) {
  if (piece.Empty()) return;
  // PutDown selects the place of the old piece, so the selection must be cleared after it, not
  // before.
  if (floating_) PutDown();
  Select(std::nullopt);
  at = OnStrip(at, piece);
  floating_ = TFloatingPiece{std::move(piece), at, mode};
  grabbed_.reset();
  Tell({.selection = false, .piece = true, .moved = true});
}

void TSelection::MoveTo(TPoint at) {
  if (!floating_) return;
  at = OnStrip(at, floating_->piece);
  // Compared after the clamp, so pushing a piece against its limit tells nothing.
  if (at == floating_->at) return;
  floating_->at = at;
  Tell({.selection = false, .piece = false, .moved = true});
}

void TSelection::SetMode(TPutMode mode) {
  if (!floating_ || floating_->mode == mode) return;
  floating_->mode = mode;
  Tell({.selection = false, .piece = true});
}

void TSelection::MoveBy(int dx, int dy) {
  if (floating_) MoveTo({floating_->at.x + dx, floating_->at.y + dy});
}

void TSelection::TransformPiece(TTransform transform) {
  if (!floating_) return;
  Transform(floating_->piece, WholeOf(floating_->piece), transform);
  Tell({.selection = false, .piece = true});
}

bool TSelection::Grab(TPoint p) {
  if (!floating_ || !floating_->Area().Contains(p)) return false;
  // Keeps the offset inside the piece: at (100, 2), a press at (105, 6) holds (5, 4), and a drag
  // to (120, 6) moves the piece to (115, 2).
  grabbed_ = TPoint{p.x - floating_->at.x, p.y - floating_->at.y};
  return true;
}

void TSelection::DragTo(TPoint p) {
  if (grabbed_) MoveTo({p.x - grabbed_->x, p.y - grabbed_->y});
}

TRegion TSelection::PutDown() {
  if (!floating_) return {};
  // The piece is taken out of the member first, so listeners told below already find nothing
  // floating.
  const TFloatingPiece floating = std::move(*floating_);
  floating_.reset();
  grabbed_.reset();
  Tell({.selection = false, .piece = true});
  const TRegion changed = document_.Put(floating.piece, floating.at, floating.mode);
  // The area may hang over the strip's edge; Select clips it.
  Select(floating.Area());
  return changed;
}

void TSelection::Drop() {
  if (!floating_) return;
  floating_.reset();
  grabbed_.reset();
  Tell({.selection = false, .piece = true});
}

void TSelection::Undo() {
  if (floating_) {
    Drop();
    return;
  }
  document_.Undo();
}

void TSelection::DocumentChanged(const TDocumentChange& change) {
  if (!change.opened) return;
  // Nothing of the strip before stays in hand.
  Drop();
  Select(std::nullopt);
}

}  // namespace vk
