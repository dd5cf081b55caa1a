// "Édition": undo and redo, the clipboard, the transforms, the selection's commands, the floating
// piece (paste, opaque or transparent, inserted text, put down, moved by the arrows). It shows the
// selection and the piece in the view and the overview as the selection tells of them.
#pragma once

#include <QMenu>
#include <optional>
#include <vector>

#include "controllers/controller.h"
#include "document/workspace.h"
#include "text_render.h"

namespace vk {

class TCellOverview;
class TStatusLine;
class TStripView;

class TEditController : public TController,
                        private TDocumentListener,
                        private TSelectionListener,
                        private TWorkspaceListener {
 public:
  // Shows the selection and the floating piece in `view` and `overview`.
  TEditController(TWorkspace& workspace, TStripView& view, TCellOverview& overview,
                  TViewPlace& place, TStatusLine& status, TFormUi& ui, QWidget& window);
  ~TEditController() override;

  void Undo();
  void Redo();
  // On the selection, or with none on the cell under the mouse (greyed when it is elsewhere).
  void Cut();
  void Copy();
  void Clear();
  void Apply(TTransform transform);
  // A piece from the clipboard floats at the selection, or at the view's left edge, until it is
  // put down: as "Collage transparent" says, or in `mode`.
  void Paste();
  void Paste(TPutMode mode);
  // "Collage transparent" checked or not: the floating piece goes down so, and the next pastes.
  void ChooseTransparent(bool transparent);
  void SelectShownCells();
  // Escape: drops a floating piece, or else deselects.
  void Deselect();
  void PutDown();
  // "Insérer du texte…": the text asked for floats as a paste does, at the selection, or the
  // cell under the mouse, or the view's left edge; a letter a cell from a cell's start.
  void InsertText();
  // A piece starts floating at `at`, to go down in `mode`, told in the status bar as `what`.
  void StartFloating(TBitmap piece, TPoint at, TPutMode mode, const char* what);

  QAction* const Annuler1;
  QAction* const Retablir1;
  QAction* const Couper1;
  QAction* const Copier1;
  QAction* const Coller1;
  QAction* const CollageTransparent;
  // Not in a menu: Ctrl+Shift+V pastes transparent at once.
  QAction* const CollerTransparent;
  QAction* const Effacer1;
  QAction* const Inverser1;
  QAction* const RetournerH1;
  QAction* const RetournerV1;
  QMenu* const Decaler1;
  QAction* const DecalerGauche1;
  QAction* const DecalerDroite1;
  QAction* const DecalerHaut1;
  QAction* const DecalerBas1;
  QAction* const SelectionnerCellules1;
  QAction* const Deselectionner1;
  QAction* const PoserPiece1;
  QAction* const InsererTexte1;
  // Not in a menu: the arrows move a floating piece a pixel, with Shift a cell: left, right, up,
  // down; only while there is one.
  std::vector<QAction*> MovePiece;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void SelectionChanged(const TSelectionChange& change) override;
  void WorkspaceChanged(const TWorkspaceChange& change) override;
  // Greys or enables the actions as the strip, the selection, the gesture and the mouse ask.
  void UpdateActions();
  QAction* AddTransform(const char* caption, TTransform transform, QKeySequence key);
  // What the commands work on: the selection, or the cell under the mouse.
  std::optional<TRegion> Target() const;

  TWorkspace& workspace_;
  TStripDocument& document_;
  TSelection& selection_;
  TStripView& view_;
  TCellOverview& overview_;
  TViewPlace& place_;
  TStatusLine& status_;
  TTextRequest text_;  // the text last asked for
  TPutMode pasteMode_ = TPutMode::Opaque;
};

}  // namespace vk
