// "Modifier dans un éditeur d'images": the strip, or the selected cells, as a PNG picture opened
// in the desktop's editor; each of its saves is taken back as one change, until another
// firmware opens, another picture is edited, or the window closes.
#pragma once

#include <optional>
#include <string>

#include "controllers/controller.h"
#include "document/workspace.h"
#include "external_edit.h"

namespace vk {

class TStatusLine;

class TEditorController : public TController, private TDocumentListener {
 public:
  TEditorController(TWorkspace& workspace, TStatusLine& status, TFormUi& ui, QWidget& window);
  ~TEditorController() override;

  void EditInEditor();
  // Ends the watch: the window closes.
  void Stop() { ExternalEditor->Stop(); }

  QAction* const ModifierEditeur1;
  // The picture being edited in another program.
  TExternalEdit* const ExternalEditor;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  // The editor wrote its picture again: taken into the strip, or into the cells it was made of.
  void EditorWrote();

  void UpdateActions();
  // What the editor did, in the status bar.
  void ShowNote(const std::string& text);

  TWorkspace& workspace_;
  TStatusLine& status_;
  // The cells being edited in another program; none for the strip.
  std::optional<TCellRange> editedCells_;
};

}  // namespace vk
