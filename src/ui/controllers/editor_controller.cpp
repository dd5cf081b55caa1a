#include "controllers/editor_controller.h"

#include <QDir>
#include <QMainWindow>
#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "core_path.h"
#include "document/messages.h"
#include "messages.h"

namespace vk {

TEditorController::TEditorController(TWindowContext& context)
    : TController(context),
      ModifierEditeur1(AddAction(text::kModifierEditeur, {QKeySequence(Qt::CTRL | Qt::Key_E)},
                                 [this] { EditInEditor(); })),
      ExternalEditor(new TExternalEdit(this)) {
  connect(ExternalEditor, &TExternalEdit::Written, this, &TEditorController::EditorWrote);
  ctx_.document.AddListener(*this);
}

TEditorController::~TEditorController() {
  ctx_.document.RemoveListener(*this);
  ExternalEditor->disconnect(this);
}

void TEditorController::UpdateActions() { ModifierEditeur1->setEnabled(ctx_.document.IsOpen()); }

void TEditorController::DocumentChanged(const TDocumentChange& change) {
  // The picture in the editor belongs to the strip that is gone.
  if (change.opened) ExternalEditor->Stop();
}

void TEditorController::EditInEditor() {
  if (!ctx_.document.IsOpen()) return;
  ctx_.selection.PutDown();
  ctx_.EndGestures();
  editedCells_.reset();
  if (const std::optional<TRegion>& selected = ctx_.selection.Region()) {
    editedCells_ = CellsOf(*selected);
  }
  QString path;
  try {
    path = ExternalEditor->Prepare(editedCells_ ? QStringLiteral("cellules-%1-%2.png")
                                                      .arg(editedCells_->first)
                                                      .arg(editedCells_->last)
                                                : QStringLiteral("image.png"));
  } catch (const FileFailure& failure) {
    throw EFCreateError(VisiblePath(CorePath(QDir::tempPath())), failure.code);
  }
  try {
    if (editedCells_) {
      ctx_.document.ExportCells(editedCells_->first, editedCells_->last, CorePath(path));
    } else {
      ctx_.document.ExportPicture(CorePath(path));
    }
  } catch (...) {
    ExternalEditor->Stop();
    throw;
  }
  const std::string shown = VisiblePath(CorePath(path));
  switch (ExternalEditor->Start()) {
    case TExternalEdit::TStart::Opened:
      ctx_.ShowNote(text::EditorOpenedText(shown));
      break;
    case TExternalEdit::TStart::NoProgram:
      ctx_.ShowNote(text::NoPngEditorText(shown));
      break;
    case TExternalEdit::TStart::NotOpened:
      ctx_.ShowNote(text::NoEditorText(shown));
      break;
  }
}

void TEditorController::EditorWrote() {
  // Told in the status bar, never in a box: the editor is in front, and its next save is
  // tried again.
  try {
    if (!ctx_.document.IsOpen() || !ExternalEditor->Watching()) return;
    ctx_.EndGestures();
    const TBitmap before = ctx_.document.StripBitmap();
    const std::string path = CorePath(ExternalEditor->Path());
    // A save that changes no point is no change.
    const TImportResult taken =
        editedCells_ ? ctx_.document.PutCells(path, editedCells_->first, editedCells_->Count(),
                                              TSamePoints::Nothing)
                     : ctx_.document.ImportPicture(path, TSamePoints::Nothing);
    if (taken.outcome == TImportOutcome::WrongSize) {
      ctx_.ShowNote(text::EditorNotTakenText(std::string(kWrongPictureSizeText)));
      return;
    }
    if (taken.outcome == TImportOutcome::Unchanged) {
      ctx_.ShowNote(text::kEditorNoChange);
      return;
    }
    long changed = 0;
    const TBitmap& after = ctx_.document.StripBitmap();
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = 0; x < kStripWidth; ++x) changed += before.Row(y)[x] != after.Row(y)[x];
    }
    // A piece not put down belongs to the strip that is gone.
    ctx_.selection.Drop();
    std::string note = text::EditorTakenText(changed);
    if (taken.pointsSavedAsWhite > 0) note += " ; " + SavedAsWhiteText(taken.pointsSavedAsWhite);
    ctx_.ShowNote(note);
  } catch (...) {
    ctx_.ShowNote(text::EditorNotTakenText(CurrentErrorText()));
  }
}

}  // namespace vk
