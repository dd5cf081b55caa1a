// What every controller of the window is: one concern, owning its actions, keeping their
// enabling in step with the models and widgets it is given, and running its handlers guarded,
// so that no exception reaches Qt's event loop. Each controller's constructor names all it
// depends on; the window builds it and places its actions in the menus.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

#include "dialogs.h"
#include "picture/region.h"

class QWidget;

namespace vk {

// Brings strip columns into the view: what the controllers that move the strip ask of the
// view's controller.
class TViewPlace {
 public:
  // Brings strip column `column` to the view's left edge, as far as the range allows.
  virtual void ShowColumn(int column) = 0;
  // Brings the columns of `r` into view, as few columns as it takes.
  virtual void KeepInView(const TRegion& r) = 0;

 protected:
  ~TViewPlace() = default;
};

class TController : public QObject {
 public:
  // `ui` shows the boxes and dialogs, over `window`; both outlive the controller.
  TController(TFormUi& ui, QWidget& window) : ui_(ui), window_(window) {}

  // Runs `command`; an error escaping it ends it and goes to the error box.
  template <class F>
  void Guarded(F&& command) const noexcept {
    try {
      command();
    } catch (...) {
      ShowCurrentError();
    }
  }

 protected:
  // An action of this controller, `caption` from the program's texts, running `handler`
  // guarded; owned by the window, whose menus hold it.
  QAction* AddAction(const char* caption, QList<QKeySequence> keys, std::function<void()> handler);
  // Shows the exception being handled in the error box; called from a catch block only.
  void ShowCurrentError() const noexcept;

  TFormUi& ui_;
  QWidget& window_;
};

}  // namespace vk
