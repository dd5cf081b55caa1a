#include "controllers/compare_controller.h"

#include <QMainWindow>

#include "core_path.h"
#include "messages.h"

namespace vk {

TCompareController::TCompareController(TWindowContext& context)
    : TController(context),
      Comparer1(AddAction(text::kComparer, {}, [this] { Compare(); })),
      DifferenceSuivante1(AddAction(text::kDifferenceSuivante, {QKeySequence(Qt::Key_F8)},
                                    [this] { GoToDifference(true); })),
      DifferencePrecedente1(AddAction(text::kDifferencePrecedente,
                                      {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                                      [this] { GoToDifference(false); })),
      ReprendreCellule1(AddAction(text::kReprendreCellule, {QKeySequence(Qt::CTRL | Qt::Key_R)},
                                  [this] { TakeBack(); })),
      ArreterComparaison1(AddAction(text::kArreterComparaison, {}, [this] { End(); })) {
  ctx_.document.AddListener(*this);
}

TCompareController::~TCompareController() { ctx_.document.RemoveListener(*this); }

void TCompareController::UpdateActions() {
  const bool comparing = comparison_ != nullptr;
  Comparer1->setEnabled(ctx_.document.IsOpen());
  for (QAction* action : {DifferenceSuivante1, DifferencePrecedente1, ArreterComparaison1}) {
    action->setEnabled(comparing);
  }
  ReprendreCellule1->setEnabled(comparing && !ctx_.selection.Floating() &&
                                ctx_.selection.Target(ctx_.view.HoveredPoint()));
}

void TCompareController::DocumentChanged(const TDocumentChange& change) {
  if (!comparison_) return;
  if (change.opened) {
    // Nothing of the strip before stays compared.
    End();
  } else if (!change.pixels.Empty()) {
    comparison_->Recount(CellsOf(change.pixels));
    ShowCount();
  }
}

void TCompareController::ShowCount() {
  ctx_.status.ShowComparison(QString::fromStdString(
      text::ComparisonText(comparison_->DifferentCells(), comparison_->OtherLines().size())));
}

void TCompareController::Compare() {
  if (!ctx_.document.IsOpen()) return;
  ctx_.openDialog.Filter = FilterFor(TContent::Firmware, TUse::Read);
  if (!ctx_.ui.Execute(ctx_.openDialog, &ctx_.window)) return;
  // Read as "Ouvrir Firmware" reads, and never written.
  TStripDocument other;
  other.Open(CorePath(ctx_.openDialog.FileName));
  End();
  comparison_ = std::make_unique<TComparison>(std::move(other), ctx_.document);
  ctx_.view.SetComparison(&comparison_->First().StripBitmap());
  ctx_.overview.SetComparison(&comparison_->First().StripBitmap());
  ShowCount();
  ctx_.UpdateActions();
}

void TCompareController::End() {
  if (!comparison_) return;
  ctx_.view.SetComparison(nullptr);
  ctx_.overview.SetComparison(nullptr);
  comparison_.reset();
  ctx_.status.ShowComparison(QString());
  ctx_.UpdateActions();
}

void TCompareController::GoToDifference(bool forward) {
  if (!comparison_) return;
  // From the cell it went to last, while the view shows it as it left it: the view cannot bring
  // the last cells to its left edge.
  const int first = ctx_.view.FirstColumn();
  const int from = first == differenceShown_ ? differenceCell_ : CellOfColumn(first);
  const std::optional<int> cell = comparison_->NextDifference(from, forward);
  if (!cell) {
    ctx_.ShowNote(text::kNoDifference);
    return;
  }
  ctx_.ShowColumn(FirstColumnOfCell(*cell));
  differenceCell_ = *cell;
  differenceShown_ = ctx_.view.FirstColumn();
}

void TCompareController::TakeBack() {
  const std::optional<TRegion> target = ctx_.selection.Target(ctx_.view.HoveredPoint());
  if (!comparison_ || !target || ctx_.selection.Floating()) return;
  ctx_.EndGestures();
  ctx_.document.Put(comparison_->First().Piece(*target), {target->x, target->y});
}

}  // namespace vk
