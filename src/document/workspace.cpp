/*
 * Turns the separate notices of the document, the selection and the character table into one kind
 * of notice for the workspace's own listeners. Each arrives through a private callback, which
 * brings a running comparison up to date where needed and then calls Tell. Starting or ending a
 * comparison or a gesture changes the held pointer first and calls Tell after, so a listener that
 * asks back finds the new state.
 */
#include "document/workspace.h"

#include <algorithm>
#include <utility>

namespace vk {

TWorkspace::TWorkspace() {
  // After the selection, which the document told first.
  document_.AddListener(*this);
  selection_.AddListener(*this);
  characters_.AddListener(*this);
}

TWorkspace::~TWorkspace() {
  // The three members still exist here, as they are destroyed only after this body.
  characters_.RemoveListener(*this);
  selection_.RemoveListener(*this);
  document_.RemoveListener(*this);
}

void TWorkspace::AddListener(TWorkspaceListener& listener) const { listeners_.push_back(&listener); }

void TWorkspace::RemoveListener(TWorkspaceListener& listener) const {
  std::erase(listeners_, &listener);
}

void TWorkspace::Tell(const TWorkspaceChange& change) const {
  // A copy: a listener told may remove itself.
  for (TWorkspaceListener* listener : std::vector(listeners_)) listener->WorkspaceChanged(change);
}

TUnsaved TWorkspace::Unsaved() const {
  return {document_.Modified() || selection_.Floating().has_value(), characters_.Modified()};
}

void TWorkspace::Compare(TStripDocument other) {
  // The comparison before ends first: its listeners let its strip go.
  EndComparison();
  comparison_ = std::make_unique<TComparison>(std::move(other), document_);
  Tell({.comparison = true});
}

void TWorkspace::EndComparison() {
  if (!comparison_) return;
  comparison_.reset();
  Tell({.comparison = true});
}

void TWorkspace::BeginGesture(TGesture& gesture) {
  gesture_ = &gesture;
  Tell({.gesture = true});
}

void TWorkspace::GestureEnded() {
  if (gesture_ == nullptr) return;
  gesture_ = nullptr;
  Tell({.gesture = true});
}

void TWorkspace::EndGestures() {
  // Cleared before the call, so that GestureEnded, if the gesture calls it from EndGesture,
  // returns at once and listeners are told once.
  if (TGesture* gesture = std::exchange(gesture_, nullptr)) {
    gesture->EndGesture();
    Tell({.gesture = true});
  }
  selection_.Release();
}

void TWorkspace::DocumentChanged(const TDocumentChange& change) {
  if (comparison_ && change.opened) {
    // Nothing of the strip before stays compared.
    EndComparison();
  } else if (comparison_ && !change.pixels.Empty()) {
    comparison_->Recount(CellsOf(change.pixels));
    Tell({.comparison = true});
  }
  if (change.modified || change.file) Tell({.unsaved = true});
}

void TWorkspace::SelectionChanged(const TSelectionChange& change) {
  // A floating piece alone makes the firmware unsaved, so Unsaved may change here with Modified
  // unchanged.
  if (change.piece) Tell({.unsaved = true});
}

void TWorkspace::CharactersChanged(const TCharactersChange& change) {
  if (change.modified || change.file) Tell({.unsaved = true});
}

}  // namespace vk
