#include "controllers/tool_controller.h"

#include <QMainWindow>
#include <algorithm>

namespace vk {

TToolController::TToolController(TWindowContext& context)
    : TController(context), Tools(new QActionGroup(this)) {
  for (const TToolRow& row : ToolTable()) {
    auto* action = new QAction(QString::fromUtf8(row.caption), Tools);
    action->setCheckable(true);
    // A key alone: Qt takes it from the key, upper or lower case alike.
    action->setShortcut(QKeySequence(row.key));
    connect(action, &QAction::triggered, this, [this, kind = row.kind] { Choose(kind); });
  }
  ctx_.endToolGesture = [this] { EndGesture(); };
  connect(&ctx_.view, &TStripView::Pressed, this, &TToolController::Pressed);
  connect(&ctx_.view, &TStripView::Dragged, this, &TToolController::Dragged);
  connect(&ctx_.view, &TStripView::Released, this, &TToolController::Released);
  connect(&ctx_.overview, &TCellOverview::CellChosen, this, &TToolController::OverviewChosen);
  Choose(TToolKind::Pencil);
}

TToolController::~TToolController() {
  ctx_.endToolGesture = nullptr;
  ctx_.view.disconnect(this);
  ctx_.overview.disconnect(this);
}

QAction* TToolController::Action(TToolKind kind) const {
  const auto rows = ToolTable();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [kind](const TToolRow& r) { return r.kind == kind; });
  return Tools->actions().at(static_cast<int>(row - rows.begin()));
}

void TToolController::Choose(TToolKind kind) {
  ctx_.Guarded([&] {
    EndGesture();
    ctx_.UpdateActions();  // no gesture left for Escape to give up
    tool_ = ToolRow(kind).make(*this);
    kind_ = kind;
    QAction* chosen = Action(kind);
    if (!chosen->isChecked()) chosen->setChecked(true);
    // A tool key pressed by mistake is seen at once.
    ctx_.status.ShowTool(QString::fromStdString(ToolText(ToolRow(kind))));
  });
}

void TToolController::EndGesture() {
  if (tool_) tool_->Cancel();
  ctx_.gesture = false;
}

void TToolController::Pressed(TPoint point, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
  ctx_.Guarded([&] {
    if (!ctx_.document.IsOpen()) return;
    if (ctx_.selection.Floating()) {
      // The piece is dragged where it is held; a press elsewhere puts it down, and does nothing
      // else.
      if (button != Qt::LeftButton || !ctx_.selection.Grab(point)) ctx_.selection.PutDown();
      return;
    }
    ctx_.gesture = true;
    tool_->Press(point, button == Qt::LeftButton ? kBlack : kWhite, modifiers);
    ctx_.UpdateActions();  // Escape gives the gesture up
  });
}

void TToolController::Dragged(TPoint point, Qt::KeyboardModifiers modifiers) {
  ctx_.Guarded([&] {
    if (ctx_.selection.Grabbed()) {
      ctx_.selection.DragTo(point);
    } else if (ctx_.gesture) {
      tool_->Drag(point, modifiers);
    }
  });
}

void TToolController::Released() {
  ctx_.Guarded([&] {
    ctx_.selection.Release();
    if (ctx_.gesture) {
      ctx_.gesture = false;
      tool_->Release();
    }
    ctx_.UpdateActions();
  });
}

void TToolController::OverviewChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers) {
  ctx_.Guarded([&] {
    ctx_.ShowColumn(FirstColumnOfCell(cell));
    // A floating piece takes the selection's place until it is put down.
    if (kind_ != TToolKind::Select || !ctx_.document.IsOpen() || ctx_.selection.Floating()) return;
    const std::optional<TRegion>& selected = ctx_.selection.Region();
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
    ctx_.selection.Select(
        RegionOfCells({std::min(overviewAnchor_, cell), std::max(overviewAnchor_, cell)}));
    overviewSelection_ = ctx_.selection.Region();
  });
}

void TToolController::ShowShape(const std::vector<TPoint>& points, TColor colour) {
  ctx_.view.SetShape(points, colour);
}

void TToolController::SelectRegion(std::optional<TRegion> region) { ctx_.selection.Select(region); }

}  // namespace vk
