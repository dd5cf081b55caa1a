// The strip as a font: the character table (open, save, the character of a cell, the question
// over its unsaved changes), fonts out and in, and the cells drawn again from a system font.
#pragma once

#include <QString>

#include "controllers/window_context.h"
#include "text_render.h"

namespace vk {

class TFontController : public TController {
 public:
  explicit TFontController(TWindowContext& context);

  void UpdateActions() override;

  void OpenTable();
  // Asks where to save the table; true once it is saved.
  bool SaveTable();
  // "Caractère de la cellule…": of the cell under the mouse, or else the selection's first
  // cell, or else the first cell shown.
  void SetCellCharacter();
  void ExportFont();
  void ImportFont();
  void FillFromSystemFont();
  // With table changes not saved, asks whether to save them; true when the caller may go on:
  // they were saved (where the table was opened or last saved, or else where the user says),
  // or are to be dropped.
  bool TableMayGo();
  // The cell "Caractère de la cellule…" would name now.
  int CellInHand() const;

  QAction* const OuvrirTable;
  QAction* const EnregistrerTable;
  QAction* const ExporterPolice;
  QAction* const ImporterPolice;
  QAction* const RemplirPolice;
  QAction* const CaractereCellule;

 private:
  // Writes the table to `path`; true once it is, else the error box has told why.
  bool SaveTableTo(const std::string& path);

  TFileDialog openTable_{TDialogKind::Open};
  TFileDialog saveTable_{TDialogKind::Save};
  TFileDialog exportFont_{TDialogKind::Save};
  TFileDialog importFont_{TDialogKind::Open};
  int ascent_;  // the last chosen for an export
  TTextRequest fillFont_;
};

}  // namespace vk
