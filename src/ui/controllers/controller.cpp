/*
 * Creates the actions of the controllers, with handlers that run guarded, and shows a caught
 * exception in the error box.
 */
#include "controllers/controller.h"

#include <QWidget>
#include <utility>

#include "base/error_texts.h"

namespace vk {

void TController::ShowCurrentError() const noexcept {
  try {
    // A failure while showing the box is dropped: leaving a noexcept function by exception would
    // end the program.
    ui_.ShowError(QString::fromStdString(ErrorBoxText(CurrentErrorText())), &window_);
  } catch (...) {
  }
}

QAction* TController::AddAction(const char* caption, QList<QKeySequence> keys,
                                std::function<void()> handler) {
  auto* action = new QAction(QString::fromUtf8(caption), &window_);
  action->setShortcuts(keys);
  // Its keys act in the window, in a menu or not.
  window_.addAction(action);
  // Without a handler the caller connects the action itself.
  if (handler) {
    connect(action, &QAction::triggered, this,
            [this, handler = std::move(handler)] { Guarded(handler); });
  }
  return action;
}

}  // namespace vk
