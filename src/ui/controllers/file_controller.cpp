#include "controllers/file_controller.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStringList>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/formats.h"
#include "base/messages.h"
#include "core_path.h"
#include "document/messages.h"
#include "messages.h"

namespace vk {
namespace {

QString FromCore(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Whether a dropped file is of `content` by its name.
bool Holds(const QString& path, TContent content) {
  return FormatOf(QFileInfo(path).fileName().toStdString(), content, TUse::Read).has_value();
}

}  // namespace

TFileController::TFileController(TWindowContext& context)
    : TController(context),
      Ouvrirfirmware1(AddAction(text::kOuvrirFirmware, {}, [this] { Open(); })),
      ExporterFirmware1(AddAction(text::kExporterEnBmp, {}, [this] { ExportPicture(); })),
      ImporterBmp1(AddAction(text::kImporterBmp, {}, [this] { ImportPicture(); })),
      SauverFirmware1(AddAction(text::kSauverFirmware, {}, [this] { SaveAs(); })),
      // Beyond the described items, with the usual shortcuts.
      Enregistrer1(AddAction(text::kEnregistrer, {QKeySequence::Save}, [this] { SaveInPlace(); })),
      Quitter1(AddAction(text::kQuitter, {QKeySequence(Qt::CTRL | Qt::Key_Q)},
                         [this] { ctx_.window.close(); })) {}

void TFileController::UpdateActions() {
  // Everything that works on a firmware needs one; once one is held it stays held.
  const bool held = ctx_.document.IsOpen();
  for (QAction* action : {ExporterFirmware1, ImporterBmp1, SauverFirmware1, Enregistrer1}) {
    action->setEnabled(held);
  }
}

void TFileController::Open() {
  if (!ChangesMayGo()) return;
  ctx_.openDialog.Filter = FilterFor(TContent::Firmware, TUse::Read);
  if (!ctx_.ui.Execute(ctx_.openDialog, &ctx_.window)) return;
  OpenFile(ctx_.openDialog.FileName);
}

void TFileController::OpenGiven(const QString& path) {
  ctx_.Guarded([&] {
    if (!ChangesMayGo()) return;
    // As if chosen in the open dialog, which offers it next.
    ctx_.openDialog.FileName = QFileInfo(path).absoluteFilePath();
    OpenFile(ctx_.openDialog.FileName);
  });
}

void TFileController::OpenFile(const QString& path) {
  // All or nothing: a file that fails to load or decode leaves the document, the view and the
  // menu as they were. Once open, the document tells the others: nothing of the strip before
  // stays in hand, compared or in an editor.
  ctx_.document.Open(CorePath(path));
  ctx_.EndGestures();
  // A new firmware is shown from its first column.
  {
    const QSignalBlocker quiet(ctx_.scrollBar);
    ctx_.scrollBar.setValue(0);
  }
  ctx_.ShowFromScrollBar();
  // What a save would drop of this file is told before any save.
  if (const std::vector<std::string> losses = SaveLossTexts(ctx_.document.SaveLosses());
      !losses.empty()) {
    QStringList lines;
    for (const std::string& line : losses) lines << QString::fromStdString(line);
    ctx_.ui.ShowMessage(lines.join(u'\n'), &ctx_.window);
  }
}

void TFileController::ExportPicture() {
  ctx_.saveDialog.Filter = FilterFor(TContent::Picture, TUse::Write);
  if (!ctx_.ui.Execute(ctx_.saveDialog, &ctx_.window)) return;
  // What is written is what is seen.
  ctx_.selection.PutDown();
  ctx_.document.ExportPicture(CorePath(ctx_.saveDialog.FileName));
}

void TFileController::ImportPicture() {
  ctx_.openDialog.Filter = FilterFor(TContent::Picture, TUse::Read);
  if (!ctx_.ui.Execute(ctx_.openDialog, &ctx_.window)) return;
  ImportFile(ctx_.openDialog.FileName);
}

void TFileController::ImportFile(const QString& path) {
  ctx_.EndGestures();
  const TImportResult imported = ctx_.document.ImportPicture(CorePath(path));
  if (imported.outcome == TImportOutcome::WrongSize) {
    ctx_.ui.ShowMessage(FromCore(kWrongPictureSizeText), &ctx_.window);
    return;
  }
  // A piece not put down belongs to the strip that is gone.
  ctx_.selection.Drop();
  // Colours that a save writes as white are told once, after the import.
  if (imported.pointsSavedAsWhite > 0) {
    ctx_.ui.ShowMessage(QString::fromStdString(SavedAsWhiteText(imported.pointsSavedAsWhite)),
                        &ctx_.window);
  }
}

void TFileController::SaveAs() {
  if (!ctx_.document.IsOpen()) return;
  ctx_.saveDialog.Filter = FilterFor(TContent::Firmware, TUse::Write);
  if (!ctx_.ui.Execute(ctx_.saveDialog, &ctx_.window)) return;
  Save(CorePath(ctx_.saveDialog.FileName));
}

bool TFileController::SaveInPlace() {
  if (!ctx_.document.IsOpen()) return false;
  std::string path = ctx_.document.FileName();
  for (;;) {
    try {
      ctx_.selection.PutDown();
      ctx_.document.Save(path);
      return true;
    } catch (const EInOutError&) {
      // The file cannot be written there (read only, in use, its disk full): the error, and the
      // save dialog if the user wants it. The changes stay either way.
      const QString error = QString::fromStdString(ErrorBoxText(CurrentErrorText()));
      if (!ctx_.ui.AskOtherName(error, &ctx_.window)) return false;
      ctx_.saveDialog.Filter = FilterFor(TContent::Firmware, TUse::Write);
      ctx_.saveDialog.FileName = FromCorePath(path);
      if (!ctx_.ui.Execute(ctx_.saveDialog, &ctx_.window)) return false;
      path = CorePath(ctx_.saveDialog.FileName);
    } catch (...) {
      ctx_.ShowCurrentError();
      return false;
    }
  }
}

bool TFileController::Save(const std::string& path) {
  bool saved = false;
  ctx_.Guarded([&] {
    ctx_.selection.PutDown();
    ctx_.document.Save(path);
    saved = true;
  });
  return saved;
}

bool TFileController::TakesDrop(const QString& path) const {
  // A picture is imported into an open firmware only.
  return Holds(path, TContent::Firmware) ||
         (Holds(path, TContent::Picture) && ctx_.document.IsOpen());
}

void TFileController::Dropped(const QString& path) {
  if (Holds(path, TContent::Firmware)) {
    OpenGiven(path);
    return;
  }
  ctx_.Guarded([&] {
    if (!ctx_.document.IsOpen()) return;
    ctx_.openDialog.FileName = QFileInfo(path).absoluteFilePath();
    ImportFile(path);
  });
}

bool TFileController::ChangesMayGo() {
  // A floating piece is a change too: saved or dropped with the others, kept on a cancel.
  if (!ctx_.document.Modified() && !ctx_.selection.Floating()) return true;
  switch (ctx_.ui.AskSave(QString::fromUtf8(text::kModifiedQuestion), &ctx_.window)) {
    case TSaveAnswer::Save:
      return SaveInPlace();
    case TSaveAnswer::Discard:
      ctx_.selection.Drop();
      return true;
    case TSaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace vk
