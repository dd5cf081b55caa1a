// The comparison with a second firmware, read only: its differences drawn in the view and the
// overview in the colours of vornakelpid-cli diff's picture, counted in the status bar as the
// strip changes, visited by F8, and taken back a cell at a time; until it ends or another
// firmware opens.
#pragma once

#include <memory>

#include "controllers/window_context.h"
#include "document/strip_diff.h"

namespace vk {

class TCompareController : public TController, private TDocumentListener {
 public:
  explicit TCompareController(TWindowContext& context);
  ~TCompareController() override;

  void UpdateActions() override;

  void Compare();
  void End();
  // The first cell that differs after (`forward`) or before the view's first cell, round the
  // strip's end.
  void GoToDifference(bool forward);
  // The other firmware's pixels of the selection, or of the cell under the mouse: one change.
  void TakeBack();

  // The comparison under way; none.
  const TComparison* Comparison() const { return comparison_.get(); }

  QAction* const Comparer1;
  QAction* const DifferenceSuivante1;
  QAction* const DifferencePrecedente1;
  QAction* const ReprendreCellule1;
  QAction* const ArreterComparaison1;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void ShowCount();

  std::unique_ptr<TComparison> comparison_;
  int differenceCell_ = -1;   // the cell F8 went to last
  int differenceShown_ = -1;  // the first column shown then
};

}  // namespace vk
