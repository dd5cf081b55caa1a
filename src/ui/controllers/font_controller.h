// The strip as a font: the character of a cell, fonts out and in, and the cells drawn again from
// a system font. The character table's file is the files' controller's.
#pragma once

#include <QString>

#include "controllers/controller.h"
#include "document/workspace.h"
#include "text_render.h"

namespace vk {

class TStatusLine;
class TStripView;

class TFontController : public TController, private TDocumentListener {
 public:
  // `view` tells the cell under the mouse, the first shown and the zoom.
  TFontController(TWorkspace& workspace, TStripView& view, TStatusLine& status, TFormUi& ui,
                  QWidget& window);
  ~TFontController() override;

  // "Caractère de la cellule…": of the cell under the mouse, or else the selection's first
  // cell, or else the first cell shown.
  void SetCellCharacter();
  void ExportFont();
  void ImportFont();
  void FillFromSystemFont();
  // The cell "Caractère de la cellule…" would name now.
  int CellInHand() const;

  QAction* const ExporterPolice;
  QAction* const ImporterPolice;
  QAction* const RemplirPolice;
  QAction* const CaractereCellule;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void UpdateActions();
  // What a command did, in the status bar.
  void ShowNote(const std::string& text);

  TWorkspace& workspace_;
  TStripView& view_;
  TStatusLine& status_;
  TFileDialog exportFont_{TDialogKind::Save};
  TFileDialog importFont_{TDialogKind::Open};
  int ascent_;  // the last chosen for an export
  TTextRequest fillFont_;
};

}  // namespace vk
