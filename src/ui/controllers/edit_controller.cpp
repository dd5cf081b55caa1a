/*
 * Turns menu items and keys into edits of the strip, and keeps the widgets and the enabling in
 * step with the selection. Pasted and inserted pieces meet in StartFloating, which hands them to
 * the selection; they float there until PutDown or Deselect. What the selection does comes back
 * through SelectionChanged, which draws it in the view and the overview. Commands such as Undo,
 * Cut and Apply end a gesture under way before they touch the strip. UpdateActions greys what
 * cannot act, yet commands such as Copy test their conditions again, since they are public and can
 * be called without their action.
 */
#include "controllers/edit_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>

#include "clipboard.h"
#include "window_texts.h"
#include "widgets/cell_overview.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"

namespace vk {

// The actions can be made in the initializer list because the TController base, which holds the
// window they need, is complete by then. The lambdas capture this but run at a trigger, after the
// references further down are bound.
TEditController::TEditController(TWorkspace& workspace, TStripView& view, TCellOverview& overview,
                                 TViewPlace& place, TStatusLine& status, TFormUi& ui,
                                 QWidget& window)
    : TController(ui, window),
      Annuler1(AddAction(text::kAnnuler, {QKeySequence::Undo}, [this] { Undo(); })),
      Retablir1(AddAction(text::kRetablir,
                          {QKeySequence(Qt::CTRL | Qt::Key_Y),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                          [this] { Redo(); })),
      Couper1(AddAction(text::kCouper, {QKeySequence::Cut}, [this] { Cut(); })),
      Copier1(AddAction(text::kCopier, {QKeySequence::Copy}, [this] { Copy(); })),
      Coller1(AddAction(text::kColler, {QKeySequence::Paste}, [this] { Paste(); })),
      CollageTransparent(AddAction(text::kCollageTransparent, {}, nullptr)),
      CollerTransparent(AddAction("", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
                                  [this] { Paste(TPutMode::Transparent); })),
      Effacer1(AddAction(text::kEffacer, {QKeySequence(Qt::Key_Delete)}, [this] { Clear(); })),
      Inverser1(AddTransform(text::kInverser, TTransform::Invert, Qt::CTRL | Qt::Key_I)),
      RetournerH1(AddTransform(text::kRetournerH, TTransform::FlipHorizontal, Qt::SHIFT | Qt::Key_H)),
      RetournerV1(AddTransform(text::kRetournerV, TTransform::FlipVertical, Qt::SHIFT | Qt::Key_V)),
      Decaler1(new QMenu(QString::fromUtf8(text::kDecaler), &window)),
      DecalerGauche1(AddTransform(text::kDecalerGauche, TTransform::ShiftLeft,
                                  Qt::CTRL | Qt::SHIFT | Qt::Key_Left)),
      DecalerDroite1(AddTransform(text::kDecalerDroite, TTransform::ShiftRight,
                                  Qt::CTRL | Qt::SHIFT | Qt::Key_Right)),
      DecalerHaut1(AddTransform(text::kDecalerHaut, TTransform::ShiftUp,
                                Qt::CTRL | Qt::SHIFT | Qt::Key_Up)),
      DecalerBas1(AddTransform(text::kDecalerBas, TTransform::ShiftDown,
                               Qt::CTRL | Qt::SHIFT | Qt::Key_Down)),
      SelectionnerCellules1(AddAction(text::kSelectionnerCellules, {QKeySequence::SelectAll},
                                      [this] { SelectShownCells(); })),
      Deselectionner1(AddAction(text::kDeselectionner, {QKeySequence(Qt::Key_Escape)},
                                [this] { Deselect(); })),
      PoserPiece1(AddAction(text::kPoserPiece,
                            {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                            [this] { PutDown(); })),
      InsererTexte1(AddAction(text::kInsererTexte, {QKeySequence(Qt::Key_T)},
                              [this] { InsertText(); })),
      workspace_(workspace),
      document_(workspace.Document()),
      selection_(workspace.Selection()),
      view_(view),
      overview_(overview),
      place_(place),
      status_(status) {
  Decaler1->addActions({DecalerGauche1, DecalerDroite1, DecalerHaut1, DecalerBas1});
  CollageTransparent->setCheckable(true);
  // Connected by hand because the handler needs the checked state, which AddAction's handlers do
  // not receive. Qt emits triggered for the user's choice and not for setChecked, so
  // SelectionChanged can set the mark without coming back here.
  connect(CollageTransparent, &QAction::triggered, this,
          [this](bool checked) { Guarded([&] { ChooseTransparent(checked); }); });
  const struct {
    Qt::Key key;
    int dx, dy;
  } moves[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
  for (const auto& move : moves) {
    // Four directions with two steps each give eight actions. Shift+Left, for example, calls
    // MoveBy(-kCellWidth, 0). The lambda copies move and step, which are gone when the constructor
    // returns.
    for (const int step : {1, kCellWidth}) {
      MovePiece.push_back(AddAction(
          "", {step == 1 ? QKeySequence(move.key) : QKeySequence(Qt::SHIFT | move.key)},
          [this, move, step] { selection_.MoveBy(step * move.dx, step * move.dy); }));
    }
  }
  document_.AddListener(*this);
  selection_.AddListener(*this);
  workspace_.AddListener(*this);
  // The commands that act on the cell under the mouse are greyed while it is elsewhere: without
  // a selection or a piece, the mouse coming or going changes what they may do.
  const auto hover = [this] {
    Guarded([this] {
      if (!selection_.Region() && !selection_.Floating()) UpdateActions();
    });
  };
  connect(&view_, &TStripView::Hovered, this, hover);
  connect(&view_, &TStripView::Unhovered, this, hover);
  // Sets the first state, before any listener call has come.
  UpdateActions();
}

TEditController::~TEditController() {
  // Cuts every source of calls to this object while its members still exist, in the reverse order
  // of the constructor.
  workspace_.RemoveListener(*this);
  selection_.RemoveListener(*this);
  document_.RemoveListener(*this);
  view_.disconnect(this);
}

void TEditController::DocumentChanged(const TDocumentChange& change) {
  // A stroke's pixels change nothing of what the commands may do.
  if (change.history || change.file) UpdateActions();
}

void TEditController::WorkspaceChanged(const TWorkspaceChange& change) {
  // Escape gives a gesture up.
  if (change.gesture) UpdateActions();
}

QAction* TEditController::AddTransform(const char* caption, TTransform transform,
                                       QKeySequence key) {
  return AddAction(caption, {key}, [this, transform] { Apply(transform); });
}

std::optional<TRegion> TEditController::Target() const {
  return selection_.Target(view_.HoveredPoint());
}

void TEditController::UpdateActions() {
  const bool held = document_.IsOpen();
  const bool floating = selection_.Floating().has_value();
  const bool target = held && !floating && Target();
  // Undo is asked of the selection and redo of the document, matching the objects that Undo and
  // Redo call.
  Annuler1->setEnabled(selection_.CanUndo());
  Retablir1->setEnabled(document_.CanRedo());
  for (QAction* action : {Couper1, Copier1, Effacer1}) action->setEnabled(target);
  // The transforms work on a floating piece too.
  const bool transformable = held && (floating || Target());
  for (QAction* action : {Inverser1, RetournerH1, RetournerV1, DecalerGauche1, DecalerDroite1,
                          DecalerHaut1, DecalerBas1}) {
    action->setEnabled(transformable);
  }
  Decaler1->setEnabled(transformable);
  Coller1->setEnabled(held);
  CollerTransparent->setEnabled(held);
  SelectionnerCellules1->setEnabled(held && !floating);
  // Enabled for each of the three things Deselect can give up: a piece, a gesture or a selection.
  Deselectionner1->setEnabled(selection_.Region() || floating || workspace_.GestureUnderWay());
  PoserPiece1->setEnabled(floating);
  InsererTexte1->setEnabled(held);
  for (QAction* action : MovePiece) action->setEnabled(floating);
}

// One change can carry several flags, so each is handled on its own. The actions come last, and a
// mere move skips them because it alters nothing they depend on.
void TEditController::SelectionChanged(const TSelectionChange& change) {
  const std::optional<TFloatingPiece>& floating = selection_.Floating();
  if (change.selection) {
    view_.SetSelection(selection_.Region());
    overview_.SetSelection(selection_.Region());
  }
  if (change.piece) {
    const bool transparent = floating && floating->mode == TPutMode::Transparent;
    // With no piece the view gets null, so it does not keep a pointer to one that has been put
    // down or dropped.
    view_.SetFloating(floating ? &floating->piece : nullptr, floating ? floating->at : TPoint{},
                      transparent);
    // Removes the note StartFloating wrote, as it describes a piece that no longer floats.
    if (!floating) status_.ShowNote(QString());
    // The item tells how the floating piece will go down, or else how the next paste will.
    CollageTransparent->setChecked(floating ? transparent : pasteMode_ == TPutMode::Transparent);
  }
  if (change.moved && floating) {
    view_.MoveFloating(floating->at);
    // A piece moved by the keys stays in sight; one the mouse holds goes where it is taken.
    if (!selection_.Grabbed()) place_.KeepInView(floating->Area());
  }
  if (change.selection || change.piece) UpdateActions();
}

void TEditController::Undo() {
  // A floating piece is the last thing done: it goes first.
  workspace_.EndGestures();
  selection_.Undo();
}

void TEditController::Redo() {
  workspace_.EndGestures();
  document_.Redo();
}

void TEditController::Copy() {
  const std::optional<TRegion> target = Target();
  if (!document_.IsOpen() || !target || selection_.Floating()) return;
  // The pixels are taken out as a bitmap of their own, which also gives the size for the note.
  // Qt's clipboard takes ownership of the mime data, so nothing is deleted here.
  const TBitmap piece = document_.Piece(*target);
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
  status_.ShowNote(QString::fromStdString(text::CopiedText(piece.Width(), piece.Height())));
}

void TEditController::Cut() {
  const std::optional<TRegion> target = Target();
  if (!document_.IsOpen() || !target || selection_.Floating()) return;
  workspace_.EndGestures();
  // Copying comes before clearing, or the clipboard would receive the emptied pixels. If the copy
  // throws, the strip has not been cleared.
  Copy();
  document_.Transform(*target, TTransform::Clear);
}

void TEditController::Clear() {
  const std::optional<TRegion> target = Target();
  if (!document_.IsOpen() || !target || selection_.Floating()) return;
  workspace_.EndGestures();
  document_.Transform(*target, TTransform::Clear);
}

void TEditController::Apply(TTransform transform) {
  if (!document_.IsOpen()) return;
  workspace_.EndGestures();
  // A floating piece takes the transform and the strip beneath stays as it is. The target is
  // looked up after the gestures have ended; with no selection and no cell under the mouse nothing
  // happens.
  if (selection_.Floating()) {
    selection_.TransformPiece(transform);
  } else if (const std::optional<TRegion> target = Target()) {
    document_.Transform(*target, transform);
  }
}

void TEditController::ChooseTransparent(bool transparent) {
  const TPutMode mode = transparent ? TPutMode::Transparent : TPutMode::Opaque;
  // Stored before SetMode, because SelectionChanged reads pasteMode_ for the check mark when
  // nothing floats.
  pasteMode_ = mode;
  selection_.SetMode(mode);
}

void TEditController::Paste() { Paste(pasteMode_); }

// The mode given here holds for this piece alone: pasteMode_ is left as it was, so Ctrl+Shift+V
// does not change how the next plain paste goes down.
void TEditController::Paste(TPutMode mode) {
  if (!document_.IsOpen()) return;
  std::optional<TBitmap> piece = PieceFromMimeData(QGuiApplication::clipboard()->mimeData());
  // An unusable clipboard ends here, before StartFloating, so a gesture or piece under way is left
  // alone.
  if (!piece || piece->Empty()) {
    status_.ShowNote(QString::fromUtf8(text::kNoPictureOnClipboard));
    return;
  }
  const std::optional<TRegion>& selected = selection_.Region();
  // A selection with its corner at (120, 8) puts the piece there; without one, and with column 300
  // at the left edge, it starts at (300, 0). The corner is copied before StartFloating ends the
  // gestures.
  const TPoint at = selected ? TPoint{selected->x, selected->y} : TPoint{view_.FirstColumn(), 0};
  StartFloating(std::move(*piece), at, mode, text::kPasted);
}

void TEditController::StartFloating(TBitmap piece, TPoint at, TPutMode mode, const char* what) {
  workspace_.EndGestures();
  // The size is read before the piece is moved away, since the note below still needs it.
  const int width = piece.Width(), height = piece.Height();
  selection_.Float(std::move(piece), at, mode);
  // The note follows Float, because SelectionChanged clears the status note whenever it is told of
  // a change that leaves no piece.
  status_.ShowNote(QString::fromStdString(text::FloatingText(what, width, height)), 0);
}

void TEditController::PutDown() { selection_.PutDown(); }

void TEditController::InsertText() {
  if (!document_.IsOpen()) return;
  // Where it goes is where the mouse is now, before the dialog takes it.
  // A text is as high as the strip: it goes in at row 0.
  TPoint at{view_.FirstColumn(), 0};
  if (const std::optional<TRegion>& selected = selection_.Region()) {
    // Only the selection's column counts; its row is ignored.
    at = {selected->x, 0};
  } else if (const std::optional<TPoint> p = view_.HoveredPoint()) {
    at = {CellStart(p->x), 0};
  }
  // A cancelled dialog leaves the strip, the selection and any gesture as they were. The request
  // lives in a member, so it is still there the next time.
  if (!ui_.AskText(text_, view_.Zoom(), &window_)) return;
  TBitmap piece = RenderText(text_);
  if (piece.Empty()) return;
  // The place under the mouse is a cell's start already; this aligns a selection or a left edge
  // that lies inside a cell.
  if (text_.letterPerCell) at.x = CellStart(at.x);
  // Letters go down on what is there: a text beside a word leaves the word whole.
  StartFloating(std::move(piece), at, TPutMode::Transparent, text::kTextPiece);
}

void TEditController::SelectShownCells() {
  if (!document_.IsOpen() || selection_.Floating()) return;
  const int first = view_.FirstColumn();
  // The last visible column is first + shown - 1: with 50 columns from 100 it is 149. Cells cut by
  // either edge of the view are selected whole.
  selection_.Select(
      RegionOfCells({CellOfColumn(first), CellOfColumn(first + view_.ColumnsShown() - 1)}));
}

void TEditController::Deselect() {
  // Each Escape gives up one thing, in the order piece, gesture, selection, so clearing all of
  // them can take several presses.
  if (selection_.Floating()) {
    selection_.Drop();
    return;
  }
  // A line or a rectangle under way is given up first; the selection stays for the next Escape.
  if (workspace_.GestureUnderWay()) {
    workspace_.EndGestures();
    return;
  }
  selection_.Select(std::nullopt);
  // Refreshed directly, without relying on a notification from Select.
  UpdateActions();
}

}  // namespace vk
