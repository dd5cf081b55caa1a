// What the window edits, below the window: the firmware's strip document, the selection and its
// floating piece, the character table, the comparison with another firmware and the mouse's
// gesture under way; and which of them hold changes not saved. The window's parts listen to it
// and ask it; none of them decides alone what is unsaved.
#pragma once

#include <memory>
#include <vector>

#include "document/cell_characters.h"
#include "document/selection.h"
#include "document/strip_diff.h"
#include "document/strip_document.h"

namespace vk {

// What holds changes not saved.
struct TUnsaved {
  bool firmware = false;  // the strip, a floating piece included
  bool table = false;     // the character table
  bool Any() const { return firmware || table; }
  friend bool operator==(const TUnsaved&, const TUnsaved&) = default;
};

// What one change of a workspace touched, besides what its document, selection and table tell.
struct TWorkspaceChange {
  bool unsaved = false;     // what holds changes not saved
  bool comparison = false;  // a comparison started, ended, or counted again
  bool gesture = false;     // a gesture started or ended
};

class TWorkspaceListener {
 public:
  virtual void WorkspaceChanged(const TWorkspaceChange& change) = 0;

 protected:
  ~TWorkspaceListener() = default;
};

// What the mouse is doing to the strip (a line, a rectangle being drawn), which a command that
// changes the strip ends first.
class TGesture {
 public:
  // Ends the gesture: a shape not drawn is given up, a stroke ends where it is.
  virtual void EndGesture() = 0;

 protected:
  ~TGesture() = default;
};

class TWorkspace : private TDocumentListener, private TSelectionListener,
                   private TCharactersListener {
 public:
  TWorkspace();
  ~TWorkspace();
  TWorkspace(const TWorkspace&) = delete;
  TWorkspace& operator=(const TWorkspace&) = delete;

  // Told of each change from now on, until removed; a listener must be removed before it goes.
  void AddListener(TWorkspaceListener& listener) const;
  void RemoveListener(TWorkspaceListener& listener) const;

  TStripDocument& Document() { return document_; }
  const TStripDocument& Document() const { return document_; }
  TSelection& Selection() { return selection_; }
  const TSelection& Selection() const { return selection_; }
  TCellCharacters& Characters() { return characters_; }
  const TCellCharacters& Characters() const { return characters_; }

  // What holds changes not saved: the firmware when its strip changed since it was opened or
  // saved or a piece floats over it, the table when it changed since it was opened or saved.
  TUnsaved Unsaved() const;

  // The strip compared with `other`, a firmware read for it and never written: its cells are
  // counted again as the strip changes, until EndComparison or another open.
  void Compare(TStripDocument other);
  void EndComparison();
  // The comparison under way; none.
  const TComparison* Comparison() const { return comparison_.get(); }

  // `gesture` is under way, until it ends or EndGestures ends it.
  void BeginGesture(TGesture& gesture);
  void GestureEnded();
  bool GestureUnderWay() const { return gesture_ != nullptr; }
  // Ends what the mouse is doing: a gesture under way, and a piece held. Before any command that
  // changes the strip.
  void EndGestures();

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void SelectionChanged(const TSelectionChange& change) override;
  void CharactersChanged(const TCharactersChange& change) override;
  void Tell(const TWorkspaceChange& change) const;

  TStripDocument document_;
  TSelection selection_{document_};
  TCellCharacters characters_;
  std::unique_ptr<TComparison> comparison_;
  TGesture* gesture_ = nullptr;
  mutable std::vector<TWorkspaceListener*> listeners_;
};

}  // namespace vk
