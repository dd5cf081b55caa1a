#include "controllers/tool_controller.h"

#include <algorithm>

#include "widgets/cell_overview.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"

namespace vk {

TToolController::TToolController(TWorkspace& workspace, TStripView& view, TCellOverview& overview,
                                 TViewPlace& place, TStatusLine& status, TFormUi& ui,
                                 QWidget& window)
    : TController(ui, window),
      Tools(new QActionGroup(this)),
      workspace_(workspace),
      view_(view),
      overview_(overview),
      place_(place),
      status_(status) {
  for (const TToolRow& row : ToolTable()) {
    auto* action = new QAction(QString::fromUtf8(row.caption), Tools);
    action->setCheckable(true);
    // A key alone: Qt takes it from the key, upper or lower case alike.
    action->setShortcut(QKeySequence(row.key));
    window.addAction(action);
    connect(action, &QAction::triggered, this, [this, kind = row.kind] { Choose(kind); });
  }
  connect(&view_, &TStripView::Pressed, this, &TToolController::Pressed);
  connect(&view_, &TStripView::Dragged, this, &TToolController::Dragged);
  connect(&view_, &TStripView::Released, this, &TToolController::Released);
  connect(&overview_, &TCellOverview::CellChosen, this, &TToolController::OverviewChosen);
  Choose(TToolKind::Pencil);
}

TToolController::~TToolController() {
  workspace_.GestureEnded();
  view_.disconnect(this);
  overview_.disconnect(this);
}

QAction* TToolController::Action(TToolKind kind) const {
  const auto rows = ToolTable();
  const auto row =
      std::find_if(rows.begin(), rows.end(), [kind](const TToolRow& r) { return r.kind == kind; });
  return Tools->actions().at(static_cast<int>(row - rows.begin()));
}

void TToolController::Choose(TToolKind kind) {
  Guarded([&] {
    // No gesture left for Escape to give up.
    workspace_.EndGestures();
    tool_ = ToolRow(kind).make(*this);
    kind_ = kind;
    QAction* chosen = Action(kind);
    if (!chosen->isChecked()) chosen->setChecked(true);
    // A tool key pressed by mistake is seen at once.
    status_.ShowTool(QString::fromStdString(ToolText(ToolRow(kind))));
  });
}

void TToolController::EndGesture() {
  if (tool_) tool_->Cancel();
}

void TToolController::Pressed(TPoint point, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
  Guarded([&] {
    TSelection& selection = workspace_.Selection();
    if (!workspace_.Document().IsOpen()) return;
    if (selection.Floating()) {
      // The piece is dragged where it is held; a press elsewhere puts it down, and does nothing
      // else.
      if (button != Qt::LeftButton || !selection.Grab(point)) selection.PutDown();
      return;
    }
    // Escape gives the gesture up.
    workspace_.BeginGesture(*this);
    tool_->Press(point, button == Qt::LeftButton ? kBlack : kWhite, modifiers);
  });
}

void TToolController::Dragged(TPoint point, Qt::KeyboardModifiers modifiers) {
  Guarded([&] {
    TSelection& selection = workspace_.Selection();
    if (selection.Grabbed()) {
      selection.DragTo(point);
    } else if (workspace_.GestureUnderWay()) {
      tool_->Drag(point, modifiers);
    }
  });
}

void TToolController::Released() {
  Guarded([&] {
    workspace_.Selection().Release();
    if (workspace_.GestureUnderWay()) {
      workspace_.GestureEnded();
      tool_->Release();
    }
  });
}

void TToolController::OverviewChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers) {
  Guarded([&] {
    place_.ShowColumn(FirstColumnOfCell(cell));
    TSelection& selection = workspace_.Selection();
    // A floating piece takes the selection's place until it is put down.
    if (kind_ != TToolKind::Select || !workspace_.Document().IsOpen() || selection.Floating()) {
      return;
    }
    const std::optional<TRegion>& selected = selection.Region();
    if (pressed) {
      // Shift extends from the cell clicked last, while the selection is still the one those
      // clicks made; else from the selection's first cell.
      if (!(modifiers & Qt::ShiftModifier) || !selected) {
        overviewAnchor_ = cell;
      } else if (overviewAnchor_ < 0 || selected != overviewSelection_) {
        overviewAnchor_ = CellOfColumn(selected->x);
      }
    }
    if (overviewAnchor_ < 0) return;
    selection.Select(
        RegionOfCells({std::min(overviewAnchor_, cell), std::max(overviewAnchor_, cell)}));
    overviewSelection_ = selection.Region();
  });
}

void TToolController::ShowShape(const std::vector<TPoint>& points, TColor colour) {
  view_.SetShape(points, colour);
}

void TToolController::SelectRegion(std::optional<TRegion> region) {
  workspace_.Selection().Select(region);
}

}  // namespace vk
