#include "controllers/edit_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>

#include "clipboard.h"
#include "messages.h"

namespace vk {

TEditController::TEditController(TWindowContext& context)
    : TController(context),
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
      Decaler1(new QMenu(QString::fromUtf8(text::kDecaler), &context.window)),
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
                              [this] { InsertText(); })) {
  Decaler1->addActions({DecalerGauche1, DecalerDroite1, DecalerHaut1, DecalerBas1});
  CollageTransparent->setCheckable(true);
  connect(CollageTransparent, &QAction::triggered, this,
          [this](bool checked) { ctx_.Guarded([&] { ChooseTransparent(checked); }); });
  const struct {
    Qt::Key key;
    int dx, dy;
  } moves[] = {{Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
  for (const auto& move : moves) {
    for (const int step : {1, kCellWidth}) {
      MovePiece.push_back(AddAction(
          "", {step == 1 ? QKeySequence(move.key) : QKeySequence(Qt::SHIFT | move.key)},
          [this, move, step] { ctx_.selection.MoveBy(step * move.dx, step * move.dy); }));
    }
  }
  ctx_.selection.AddListener(*this);
  // The commands that act on the cell under the mouse are greyed while it is elsewhere, in
  // every controller (the comparison's "Reprendre la cellule" too).
  connect(&ctx_.view, &TStripView::Hovered, this, [this] {
    ctx_.Guarded([this] {
      if (ctx_.document.IsOpen() && !ctx_.selection.Region() && !ctx_.selection.Floating() &&
          !Copier1->isEnabled()) {
        ctx_.UpdateActions();
      }
    });
  });
  connect(&ctx_.view, &TStripView::Unhovered, this, [this] {
    ctx_.Guarded([this] {
      if (ctx_.document.IsOpen() && !ctx_.selection.Region()) ctx_.UpdateActions();
    });
  });
}

TEditController::~TEditController() {
  ctx_.selection.RemoveListener(*this);
  ctx_.view.disconnect(this);
}

QAction* TEditController::AddTransform(const char* caption, TTransform transform,
                                       QKeySequence key) {
  return AddAction(caption, {key}, [this, transform] { Apply(transform); });
}

std::optional<TRegion> TEditController::Target() const {
  return ctx_.selection.Target(ctx_.view.HoveredPoint());
}

void TEditController::UpdateActions() {
  const bool held = ctx_.document.IsOpen();
  const bool floating = ctx_.selection.Floating().has_value();
  const bool target = held && !floating && Target();
  Annuler1->setEnabled(ctx_.selection.CanUndo());
  Retablir1->setEnabled(ctx_.document.CanRedo());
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
  Deselectionner1->setEnabled(ctx_.selection.Region() || floating || ctx_.gesture);
  PoserPiece1->setEnabled(floating);
  InsererTexte1->setEnabled(held);
  for (QAction* action : MovePiece) action->setEnabled(floating);
}

void TEditController::SelectionChanged(const TSelectionChange& change) {
  const std::optional<TFloatingPiece>& floating = ctx_.selection.Floating();
  if (change.selection) {
    ctx_.view.SetSelection(ctx_.selection.Region());
    ctx_.overview.SetSelection(ctx_.selection.Region());
  }
  if (change.piece) {
    const bool transparent = floating && floating->mode == TPutMode::Transparent;
    ctx_.view.SetFloating(floating ? &floating->piece : nullptr, floating ? floating->at : TPoint{},
                          transparent);
    if (!floating) ctx_.status.ShowNote(QString());
    // The item tells how the floating piece will go down, or else how the next paste will.
    CollageTransparent->setChecked(floating ? transparent : pasteMode_ == TPutMode::Transparent);
  }
  if (change.moved && floating) {
    ctx_.view.MoveFloating(floating->at);
    // A piece moved by the keys stays in sight; one the mouse holds goes where it is taken.
    if (!ctx_.selection.Grabbed()) ctx_.KeepInView(floating->Area());
  }
  if (change.selection || change.piece) ctx_.UpdateActions();
}

void TEditController::Undo() {
  // A floating piece is the last thing done: it goes first.
  ctx_.EndGestures();
  ctx_.selection.Undo();
}

void TEditController::Redo() {
  ctx_.EndGestures();
  ctx_.document.Redo();
}

void TEditController::Copy() {
  const std::optional<TRegion> target = Target();
  if (!ctx_.document.IsOpen() || !target || ctx_.selection.Floating()) return;
  const TBitmap piece = ctx_.document.Piece(*target);
  QGuiApplication::clipboard()->setMimeData(PieceMimeData(piece));
  ctx_.ShowNote(text::CopiedText(piece.Width(), piece.Height()));
}

void TEditController::Cut() {
  const std::optional<TRegion> target = Target();
  if (!ctx_.document.IsOpen() || !target || ctx_.selection.Floating()) return;
  ctx_.EndGestures();
  Copy();
  ctx_.document.Transform(*target, TTransform::Clear);
}

void TEditController::Clear() {
  const std::optional<TRegion> target = Target();
  if (!ctx_.document.IsOpen() || !target || ctx_.selection.Floating()) return;
  ctx_.EndGestures();
  ctx_.document.Transform(*target, TTransform::Clear);
}

void TEditController::Apply(TTransform transform) {
  if (!ctx_.document.IsOpen()) return;
  ctx_.EndGestures();
  if (ctx_.selection.Floating()) {
    ctx_.selection.TransformPiece(transform);
  } else if (const std::optional<TRegion> target = Target()) {
    ctx_.document.Transform(*target, transform);
  }
}

void TEditController::ChooseTransparent(bool transparent) {
  const TPutMode mode = transparent ? TPutMode::Transparent : TPutMode::Opaque;
  pasteMode_ = mode;
  ctx_.selection.SetMode(mode);
}

void TEditController::Paste() { Paste(pasteMode_); }

void TEditController::Paste(TPutMode mode) {
  if (!ctx_.document.IsOpen()) return;
  std::optional<TBitmap> piece = PieceFromMimeData(QGuiApplication::clipboard()->mimeData());
  if (!piece || piece->Empty()) {
    ctx_.ShowNote(text::kNoPictureOnClipboard);
    return;
  }
  const std::optional<TRegion>& selected = ctx_.selection.Region();
  const TPoint at = selected ? TPoint{selected->x, selected->y} : TPoint{ctx_.view.FirstColumn(), 0};
  StartFloating(std::move(*piece), at, mode, text::kPasted);
}

void TEditController::StartFloating(TBitmap piece, TPoint at, TPutMode mode, const char* what) {
  ctx_.EndGestures();
  const int width = piece.Width(), height = piece.Height();
  ctx_.selection.Float(std::move(piece), at, mode);
  ctx_.status.ShowNote(QString::fromStdString(text::FloatingText(what, width, height)), 0);
}

void TEditController::PutDown() { ctx_.selection.PutDown(); }

void TEditController::InsertText() {
  if (!ctx_.document.IsOpen()) return;
  // Where it goes is where the mouse is now, before the dialog takes it.
  // A text is as high as the strip: it goes in at row 0.
  TPoint at{ctx_.view.FirstColumn(), 0};
  if (const std::optional<TRegion>& selected = ctx_.selection.Region()) {
    at = {selected->x, 0};
  } else if (const std::optional<TPoint> p = ctx_.view.HoveredPoint()) {
    at = {CellStart(p->x), 0};
  }
  if (!ctx_.ui.AskText(text_, ctx_.view.Zoom(), &ctx_.window)) return;
  TBitmap piece = RenderText(text_);
  if (piece.Empty()) return;
  if (text_.letterPerCell) at.x = CellStart(at.x);
  // Letters go down on what is there: a text beside a word leaves the word whole.
  StartFloating(std::move(piece), at, TPutMode::Transparent, text::kTextPiece);
}

void TEditController::SelectShownCells() {
  if (!ctx_.document.IsOpen() || ctx_.selection.Floating()) return;
  const int first = ctx_.view.FirstColumn();
  ctx_.selection.Select(
      RegionOfCells({CellOfColumn(first), CellOfColumn(first + ctx_.view.ColumnsShown() - 1)}));
}

void TEditController::Deselect() {
  if (ctx_.selection.Floating()) {
    ctx_.selection.Drop();
    return;
  }
  // A line or a rectangle under way is given up first; the selection stays for the next Escape.
  if (ctx_.gesture) {
    ctx_.EndGestures();
    ctx_.UpdateActions();
    return;
  }
  ctx_.selection.Select(std::nullopt);
  ctx_.UpdateActions();
}

}  // namespace vk
