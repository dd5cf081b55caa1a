/*
 * Moves the view through the scroll bar and gives controllers their guarded actions. KeepInView
 * works out a column and ShowColumn clamps it to the scroll range; ShowFromScrollBar then reads
 * the position back into the strip and overview. Errors escaping a handler end in
 * ShowCurrentError.
 */
#include "controllers/window_context.h"

#include <algorithm>

#include "base/messages.h"

namespace vk {

void TWindowContext::ShowFromScrollBar() const {
  Guarded([this] {
    view.ShowFrom(scrollBar.value());
    overview.SetShown(view.FirstColumn(), view.ColumnsShown());
    overviewPane.KeepInSight(overview.CellRect(CellOfColumn(view.FirstColumn())));
  });
}

void TWindowContext::ShowColumn(int column) const {
  scrollBar.setValue(std::clamp(column, 0, scrollBar.maximum()));
}

void TWindowContext::KeepInView(const TRegion& r) const {
  const int first = view.FirstColumn(), shown = view.ColumnsShown();
  if (r.x < first) {
    ShowColumn(r.x);
  } else if (r.x + std::min(r.width, shown) > first + shown) {
    // Scrolls just far enough: with first 100, shown 50 and a region at 140 of width 20, column
    // 110 comes first. A region wider than the view is aligned on its left edge.
    ShowColumn(r.x + std::min(r.width, shown) - shown);
  }
}

void TWindowContext::ShowNote(const std::string& text) const {
  status.ShowNote(QString::fromStdString(text));
}

void TWindowContext::EndGestures() const {
  if (endToolGesture) endToolGesture();
  selection.Release();
}

void TWindowContext::ShowCurrentError() const noexcept {
  try {
    // A failure while showing the error is swallowed, as leaving a noexcept function would
    // terminate the program.
    ui.ShowError(QString::fromStdString(ErrorBoxText(CurrentErrorText())), &window);
  } catch (...) {
  }
}

QAction* TController::AddAction(const char* caption, QList<QKeySequence> keys,
                                std::function<void()> handler) {
  auto* action = new QAction(QString::fromUtf8(caption), &ctx_.window);
  action->setShortcuts(keys);
  if (handler) {
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { ctx_.Guarded(handler); });
  }
  return action;
}

}  // namespace vk
