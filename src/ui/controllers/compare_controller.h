// The comparison with a second firmware, read only: its differences drawn in the view and the
// overview in the colours of vornakelpid-cli diff's picture, counted in the status bar as the
// strip changes (the workspace counts them), visited by F8, and taken back a cell at a time;
// until it ends or another firmware opens.
#pragma once

#include "controllers/controller.h"
#include "document/workspace.h"

namespace vk {

class TCellOverview;
class TStatusLine;
class TStripView;

class TCompareController : public TController,
                           private TDocumentListener,
                           private TSelectionListener,
                           private TWorkspaceListener {
 public:
  // `open` is the window's open dialog, whose name it shares.
  TCompareController(TWorkspace& workspace, TStripView& view, TCellOverview& overview,
                     TViewPlace& place, TStatusLine& status, TFileDialog& open, TFormUi& ui,
                     QWidget& window);
  ~TCompareController() override;

  void Compare();
  void End();
  // The first cell that differs after (`forward`) or before the view's first cell, round the
  // strip's end.
  void GoToDifference(bool forward);
  // The other firmware's pixels of the selection, or of the cell under the mouse: one change.
  void TakeBack();

  QAction* const Comparer1;
  QAction* const DifferenceSuivante1;
  QAction* const DifferencePrecedente1;
  QAction* const ReprendreCellule1;
  QAction* const ArreterComparaison1;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void SelectionChanged(const TSelectionChange& change) override;
  void WorkspaceChanged(const TWorkspaceChange& change) override;
  void UpdateActions();

  TWorkspace& workspace_;
  TStripView& view_;
  TCellOverview& overview_;
  TViewPlace& place_;
  TStatusLine& status_;
  TFileDialog& openDialog_;
  const TComparison* shown_ = nullptr;  // the comparison the view and the overview draw
  int differenceCell_ = -1;             // the cell F8 went to last
  int differenceShown_ = -1;            // the first column shown then
};

}  // namespace vk
