// The selection and the floating piece of a document being edited. The selection is a rectangle
// of the strip that the "Édition" commands work on. A floating piece (a paste, a text, cells
// from an editor) lies over the strip without changing it: it moves, with the mouse holding it
// or by steps, and transforms, then is put down as one change of the document's history, or
// dropped with nothing changed. Another firmware opened leaves neither.
#pragma once

#include <optional>
#include <vector>

#include "document/strip_document.h"
#include "edit/transforms.h"
#include "picture/bitmap.h"
#include "picture/region.h"
#include "strip/strip_codec.h"

namespace vk {

struct TFloatingPiece {
  TBitmap piece;
  TPoint at;  // where its top left pixel lies on the strip
  TPutMode mode = TPutMode::Opaque;  // how it goes down
  TRegion Area() const { return {at.x, at.y, piece.Width(), piece.Height()}; }
};

// What changed of a selection, told to its listeners.
struct TSelectionChange {
  bool selection = false;  // the selected rectangle, or none
  bool piece = false;      // a piece started, was transformed, put down or dropped
  bool moved = false;      // the piece moved, or started where it lies
};

class TSelectionListener {
 public:
  virtual void SelectionChanged(const TSelectionChange& change) = 0;

 protected:
  ~TSelectionListener() = default;
};

class TSelection : private TDocumentListener {
 public:
  // `document` must outlive the selection.
  explicit TSelection(TStripDocument& document);
  ~TSelection();
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

  // As the document's listeners are told.
  void AddListener(TSelectionListener& listener);
  void RemoveListener(TSelectionListener& listener);

  // The selected rectangle, inside the strip; none.
  const std::optional<TRegion>& Region() const { return region_; }
  // Selects the part of `region` on the strip; nothing when it has none.
  void Select(std::optional<TRegion> region);
  // What the "Édition" commands work on: the selection, or else the cell of `hovered`, the
  // pixel under the mouse; none for neither.
  std::optional<TRegion> Target(std::optional<TPoint> hovered) const;

  const std::optional<TFloatingPiece>& Floating() const { return floating_; }
  // `piece` (not empty) floats with its top left pixel at `at`, to go down in `mode`; a piece
  // floating before is put down first. The selection goes: the piece is selected once put down.
  void Float(TBitmap piece, TPoint at, TPutMode mode = TPutMode::Opaque);
  // The floating piece will go down in `mode`.
  void SetMode(TPutMode mode);
  // The floating piece moves to `at`, as near as keeps one of its pixels on the strip.
  void MoveTo(TPoint at);
  void MoveBy(int dx, int dy);
  void TransformPiece(TTransform transform);
  // A press at strip pixel `p`: on the piece, it holds it there (true); the moves that follow
  // (DragTo) carry it until Release.
  bool Grab(TPoint p);
  void DragTo(TPoint p);
  void Release() { grabbed_.reset(); }
  bool Grabbed() const { return grabbed_.has_value(); }
  // The piece goes down on the strip, one change of the history, and its place is selected.
  // Answers the pixels that changed.
  TRegion PutDown();
  // The piece goes, nothing changed.
  void Drop();

  // Undoes the last thing done: a floating piece first, which is dropped, else the document's
  // last change.
  void Undo();
  bool CanUndo() const { return floating_ || document_.CanUndo(); }

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void Tell(const TSelectionChange& change) const;

  TStripDocument& document_;
  std::optional<TRegion> region_;
  std::optional<TFloatingPiece> floating_;
  std::optional<TPoint> grabbed_;  // the piece's pixel the mouse holds
  std::vector<TSelectionListener*> listeners_;
};

}  // namespace vk
