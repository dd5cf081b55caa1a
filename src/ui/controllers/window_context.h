// What the window's controllers share: the editing state (the document, the selection, the
// character table), the widgets that show it, the boxes and file dialogs, and the few moves
// that every room makes (bringing strip columns into view, a note in the status bar, ending the
// mouse's gesture, a command guarded against errors).
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QToolBar>
#include <functional>
#include <string>

#include "dialogs.h"
#include "document/cell_characters.h"
#include "document/selection.h"
#include "document/strip_document.h"
#include "widgets/cell_overview.h"
#include "widgets/overview_pane.h"
#include "widgets/scroll_bar.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"
#include "widgets/text_preview.h"

namespace vk {

class TWindowContext {
 public:
  TStripDocument& document;
  TSelection& selection;
  TCellCharacters& characters;
  TStripView& view;
  TScrollBar& scrollBar;
  TCellOverview& overview;
  TOverviewPane& overviewPane;  // the overview's pane, which scrolls where the screen is short
  TTextPreview& preview;
  TStatusLine& status;
  QToolBar& toolBar;
  TFormUi& ui;
  QMainWindow& window;  // the boxes' and dialogs' parent
  TFileDialog& openDialog;
  TFileDialog& saveDialog;

  // A button went down on the view for a tool, and is not up yet.
  bool gesture = false;
  // Ends a tool's gesture under way: set by the tools' controller.
  std::function<void()> endToolGesture;
  // Asks every controller to grey or enable its actions as the state now asks: set by the
  // window.
  std::function<void()> updateActions;

  // The view refresh: the strip from the scroll position, the overview's outline with it.
  void ShowFromScrollBar() const;
  // Brings strip column `column` to the view's left edge, as far as the range allows.
  void ShowColumn(int column) const;
  // Brings the columns of `r` into view, as few columns as it takes.
  void KeepInView(const TRegion& r) const;
  // What a command did, in the status bar for a while.
  void ShowNote(const std::string& text) const;
  // Ends what the mouse is doing, a tool's gesture (a shape not drawn is given up, a stroke
  // ends where it is) or a piece held: before any command that changes the strip.
  void EndGestures() const;
  void UpdateActions() const {
    if (updateActions) updateActions();
  }
  // Shows the exception being handled in the error box; called from a catch block only.
  void ShowCurrentError() const noexcept;

  // Runs `command`; an error escaping it ends it and goes to the error box, so that no
  // exception reaches Qt's event loop.
  template <class F>
  void Guarded(F&& command) const noexcept {
    try {
      command();
    } catch (...) {
      ShowCurrentError();
    }
  }
};

// A controller: one concern of the window, owning its actions, their enabling and their
// handlers. The window places the actions in its menus.
class TController : public QObject {
 public:
  explicit TController(TWindowContext& context) : QObject(&context.window), ctx_(context) {}
  // Greys or enables the actions as the state now asks.
  virtual void UpdateActions() = 0;

 protected:
  // An action of this controller, `caption` from the program's texts, running `handler`
  // guarded.
  QAction* AddAction(const char* caption, QList<QKeySequence> keys, std::function<void()> handler);

  TWindowContext& ctx_;
};

}  // namespace vk
