/*
 * Loads a second strip, gives it to the workspace to compare with the open one, and lets the user
 * walk through the differences or copy the other strip's pixels back. Commands go into the
 * workspace; what they change comes back through the listener methods, where WorkspaceChanged
 * passes the other bitmap to both widgets and the counts to the status bar. The constructor
 * registers with document, selection and workspace and the destructor unregisters, so all three
 * must outlive the controller. The member shown_ keeps the comparison last given to the widgets,
 * and two more remember where the last jump ended.
 */
#include "controllers/compare_controller.h"

#include <QFileInfo>

#include "core_path.h"
#include "document/versions.h"
#include "widgets/cell_overview.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"
#include "window_texts.h"

namespace vk {

TCompareController::TCompareController(TWorkspace& workspace, TStripView& view,
                                       TCellOverview& overview, TViewPlace& place,
                                       TStatusLine& status, TFileDialog& open, TFormUi& ui,
                                       QWidget& window)
    : TController(ui, window),
      Comparer1(AddAction(text::kComparer, {}, [this] { Compare(); })),
      DifferenceSuivante1(AddAction(text::kDifferenceSuivante, {QKeySequence(Qt::Key_F8)},
                                    [this] { GoToDifference(true); })),
      DifferencePrecedente1(AddAction(text::kDifferencePrecedente,
                                      {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                                      [this] { GoToDifference(false); })),
      ReprendreCellule1(AddAction(text::kReprendreCellule, {QKeySequence(Qt::CTRL | Qt::Key_R)},
                                  [this] { TakeBack(); })),
      ArreterComparaison1(AddAction(text::kArreterComparaison, {}, [this] { End(); })),
      workspace_(workspace),
      view_(view),
      overview_(overview),
      place_(place),
      status_(status),
      openDialog_(open) {
  workspace_.Document().AddListener(*this);
  workspace_.Selection().AddListener(*this);
  workspace_.AddListener(*this);
  // "Reprendre la cellule" works on the cell under the mouse, without a selection.
  const auto hover = [this] { Guarded([this] { UpdateActions(); }); };
  connect(&view_, &TStripView::Hovered, this, hover);
  connect(&view_, &TStripView::Unhovered, this, hover);
  // Nothing has notified the controller yet, so the first enabling is set by hand.
  UpdateActions();
}

TCompareController::~TCompareController() {
  // Registrations are undone in reverse order. The hover lambdas are cut here too, because
  // QObject's own destructor would cut them after this class's members are already gone.
  workspace_.RemoveListener(*this);
  workspace_.Selection().RemoveListener(*this);
  workspace_.Document().RemoveListener(*this);
  view_.disconnect(this);
}

void TCompareController::UpdateActions() {
  const TComparison* comparison = workspace_.Comparison();
  const TSelection& selection = workspace_.Selection();
  Comparer1->setEnabled(workspace_.Document().IsOpen());
  for (QAction* action : {DifferenceSuivante1, DifferencePrecedente1, ArreterComparaison1}) {
    action->setEnabled(comparison != nullptr);
  }
  ReprendreCellule1->setEnabled(comparison != nullptr && !selection.Floating() &&
                                selection.Target(view_.HoveredPoint()));
}

void TCompareController::DocumentChanged(const TDocumentChange& change) {
  if (change.file) UpdateActions();
}

void TCompareController::SelectionChanged(const TSelectionChange& change) {
  if (change.selection || change.piece) UpdateActions();
}

void TCompareController::WorkspaceChanged(const TWorkspaceChange& change) {
  if (!change.comparison) return;
  const TComparison* comparison = workspace_.Comparison();
  // The same pointer means that a running comparison has new counts: the widgets keep their bitmap
  // and the status text alone is rewritten. At the end they receive null, so they do not hold on
  // to the bitmap of a comparison that is over.
  if (comparison != shown_) {
    // Started or ended: the view and the overview draw the differences, or no more.
    const TBitmap* other = comparison != nullptr ? &comparison->First().StripBitmap() : nullptr;
    view_.SetComparison(other);
    overview_.SetComparison(other);
    shown_ = comparison;
    UpdateActions();
  }
  // Without line comparison the second count is nullopt, which keeps "not compared" apart from a
  // count of zero. An empty string clears the text once no comparison runs.
  status_.ShowComparison(comparison == nullptr
                             ? QString()
                             : QString::fromStdString(text::ComparisonText(
                                   comparison->DifferentCells(),
                                   comparison->LinesCompared()
                                       ? std::optional<std::size_t>(comparison->OtherLines().size())
                                       : std::nullopt)));
}

void TCompareController::Compare() {
  if (!workspace_.Document().IsOpen()) return;
  openDialog_.Filter = FilterFor(TContent::Firmware, TUse::Read);
  if (!ui_.Execute(openDialog_, &window_)) return;
  // Read as "Ouvrir Firmware" reads, and never written; beside a firmware whose strip was found
  // by address, as another version of it.
  const TStripDocument& open = workspace_.Document();
  // The other strip is read into a local first: a cancelled dialog or a failed read leaves a
  // running comparison as it was.
  TStripDocument other;
  if (open.Place()) {
    other = OpenVersion(CorePath(openDialog_.FileName), open.StripBitmap(),
                        QFileInfo(FromCorePath(open.FileName())).fileName().toStdString());
  } else {
    other.Open(CorePath(openDialog_.FileName));
  }
  workspace_.Compare(std::move(other));
}

void TCompareController::End() { workspace_.EndComparison(); }

void TCompareController::GoToDifference(bool forward) {
  const TComparison* comparison = workspace_.Comparison();
  if (comparison == nullptr) return;
  // From the cell it went to last, while the view shows it as it left it: the view cannot bring
  // the last cells to its left edge.
  const int first = view_.FirstColumn();
  // Say the left edge can go no further than column 900 and the last jump found a cell starting at
  // 960. The edge is still 900 at the next F8, so the search goes on from that cell; from the cell
  // of column 900 it could find the same one again. After any scrolling the first visible cell
  // counts.
  const int from = first == differenceShown_ ? differenceCell_ : CellOfColumn(first);
  const std::optional<int> cell = comparison->NextDifference(from, forward);
  if (!cell) {
    status_.ShowNote(QString::fromUtf8(text::kNoDifference));
    return;
  }
  place_.ShowColumn(FirstColumnOfCell(*cell));
  differenceCell_ = *cell;
  // Read back after the move, since ShowColumn may stop short of the column asked for.
  differenceShown_ = view_.FirstColumn();
}

void TCompareController::TakeBack() {
  const TComparison* comparison = workspace_.Comparison();
  TSelection& selection = workspace_.Selection();
  // The region is held by value, so it stays the same when EndGestures runs below. The key can
  // arrive with nothing to take back, hence the test of all three conditions again.
  const std::optional<TRegion> target = selection.Target(view_.HoveredPoint());
  if (comparison == nullptr || !target || selection.Floating()) return;
  workspace_.EndGestures();
  // The same region is read from the other strip and put at its own corner, so the pixels keep
  // their position.
  workspace_.Document().Put(comparison->First().Piece(*target), {target->x, target->y});
}

}  // namespace vk
