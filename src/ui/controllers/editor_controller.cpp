/*
 * Exports the selected cells, or the whole picture, to a PNG for an external editor and takes each
 * save of that file back into the strip. EditInEditor prepares the file, exports into it and
 * starts the editor; the Written signal then leads to EditorWrote, which imports and reports in
 * the status bar. The two share editedCells_, which fixes the place the pixels return to. Opening
 * another document stops the exchange.
 */
#include "controllers/editor_controller.h"

#include <QDir>
#include <QMainWindow>
#include <string>

#include "base/errors.h"
#include "base/error_texts.h"
#include "core_path.h"
#include "document/document_texts.h"
#include "window_texts.h"
#include "widgets/status_line.h"

namespace vk {

TEditorController::TEditorController(TWorkspace& workspace, TStatusLine& status, TFormUi& ui,
                                     QWidget& window)
    : TController(ui, window),
      ModifierEditeur1(AddAction(text::kModifierEditeur, {QKeySequence(Qt::CTRL | Qt::Key_E)},
                                 [this] { EditInEditor(); })),
      ExternalEditor(new TExternalEdit(this)),
      workspace_(workspace),
      status_(status) {
  // This slot runs outside Guarded, so EditorWrote catches its own exceptions.
  connect(ExternalEditor, &TExternalEdit::Written, this, &TEditorController::EditorWrote);
  workspace_.Document().AddListener(*this);
  UpdateActions();
}

TEditorController::~TEditorController() {
  workspace_.Document().RemoveListener(*this);
  // The child object is deleted by QObject's destructor, after this class's members are gone; a
  // signal in between must not reach EditorWrote.
  ExternalEditor->disconnect(this);
}

void TEditorController::UpdateActions() {
  ModifierEditeur1->setEnabled(workspace_.Document().IsOpen());
}

void TEditorController::DocumentChanged(const TDocumentChange& change) {
  // The picture in the editor belongs to the strip that is gone.
  if (change.opened) ExternalEditor->Stop();
  if (change.file) UpdateActions();
}

void TEditorController::ShowNote(const std::string& text) {
  status_.ShowNote(QString::fromStdString(text));
}

void TEditorController::EditInEditor() {
  if (!workspace_.Document().IsOpen()) return;
  // A floating piece is put down first, so that the exported picture contains it.
  workspace_.Selection().PutDown();
  workspace_.EndGestures();
  editedCells_.reset();
  if (const std::optional<TRegion>& selected = workspace_.Selection().Region()) {
    // Remembered for the saves to come, whatever is selected by then. A selection over cells 12 to
    // 15 gives cellules-12-15.png, and its pixels go back from cell 12 on.
    editedCells_ = CellsOf(*selected);
  }
  QString path;
  try {
    path = ExternalEditor->Prepare(editedCells_ ? QStringLiteral("cellules-%1-%2.png")
                                                      .arg(editedCells_->first)
                                                      .arg(editedCells_->last)
                                                : QStringLiteral("image.png"));
  } catch (const FileFailure& failure) {
    // The failure is rethrown as an error that names the temporary folder and keeps the system's
    // code.
    throw EFCreateError(VisiblePath(CorePath(QDir::tempPath())), failure.code);
  }
  try {
    if (editedCells_) {
      workspace_.Document().ExportCells(editedCells_->first, editedCells_->last, CorePath(path));
    } else {
      workspace_.Document().ExportPicture(CorePath(path));
    }
  } catch (...) {
    // A failed export ends the exchange, so a half-written picture is not taken back; the error
    // goes on to the caller.
    ExternalEditor->Stop();
    throw;
  }
  const std::string shown = VisiblePath(CorePath(path));
  switch (ExternalEditor->Start()) {
    case TExternalEdit::TStart::Opened:
      ShowNote(text::EditorOpenedText(shown));
      break;
    case TExternalEdit::TStart::NoProgram:
      ShowNote(text::NoPngEditorText(shown));
      break;
    case TExternalEdit::TStart::NotOpened:
      ShowNote(text::NoEditorText(shown));
      break;
  }
}

void TEditorController::EditorWrote() {
  // Told in the status bar, never in a box: the editor is in front, and its next save is
  // tried again.
  try {
    if (!workspace_.Document().IsOpen() || !ExternalEditor->Watching()) return;
    workspace_.EndGestures();
    // A copy, because the import changes the document's bitmap: a reference would compare the new
    // strip with itself.
    const TBitmap before = workspace_.Document().StripBitmap();
    const std::string path = CorePath(ExternalEditor->Path());
    // A save that changes no point is no change.
    const TImportResult taken =
        editedCells_ ? workspace_.Document().PutCells(path, editedCells_->first, editedCells_->Count(),
                                              TSamePoints::Nothing)
                     : workspace_.Document().ImportPicture(path, TSamePoints::Nothing);
    // A picture of the wrong size or without changes returns before Drop below, so a floating
    // piece survives such a save.
    if (taken.outcome == TImportOutcome::WrongSize) {
      ShowNote(text::EditorNotTakenText(std::string(kWrongPictureSizeText)));
      return;
    }
    if (taken.outcome == TImportOutcome::Unchanged) {
      ShowNote(text::kEditorNoChange);
      return;
    }
    long changed = 0;
    const TBitmap& after = workspace_.Document().StripBitmap();
    for (int y = 0; y < kStripHeight; ++y) {
      // Each differing pixel adds 1, so three repainted pixels are reported as 3, however large
      // the exported area was.
      for (int x = 0; x < kStripWidth; ++x) changed += before.Row(y)[x] != after.Row(y)[x];
    }
    // A piece not put down belongs to the strip that is gone.
    workspace_.Selection().Drop();
    std::string note = text::EditorTakenText(changed);
    if (taken.pointsSavedAsWhite > 0) note += " ; " + SavedAsWhiteText(taken.pointsSavedAsWhite);
    ShowNote(note);
  } catch (...) {
    ShowNote(text::EditorNotTakenText(CurrentErrorText()));
  }
}

}  // namespace vk
