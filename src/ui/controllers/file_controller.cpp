#include "controllers/file_controller.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QStringList>
#include <string>
#include <vector>

#include "base/error_texts.h"
#include "base/errors.h"
#include "base/formats.h"
#include "core_path.h"
#include "document/document_texts.h"
#include "strip/strip_codec.h"
#include "widgets/status_line.h"
#include "window_texts.h"

namespace vk {
namespace {

QString FromCore(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FileNameOf(const QString& path) { return QFileInfo(path).fileName().toStdString(); }

// What makes a firmware that has records where the strip is known to lie look like another
// version: lines after the last one, or fewer lines; empty when it has the firmware's lines.
QString OtherVersionNote(const TFirm& firm, const QString& path) {
  if (const TUnheldText unheld = firm.Unheld(); unheld.linesAfterLast > 0) {
    return QString::fromStdString(SaveLossTexts({{0, unheld.linesAfterLast}, 0})[0]);
  }
  if (const int lines = firm.LinesInFile(); lines < TFirm::kLineCount) {
    return QString::fromStdString(FewLinesText(VisiblePath(FileNameOf(path)), lines));
  }
  return {};
}

// Whether the strip decodes from the known lines of `firm`.
bool Decodes(const TFirm& firm) {
  TBitmap strip(kStripWidth, kStripHeight);
  try {
    DecodeStrip(firm, strip);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// Whether a dropped file is of `content` by its name.
bool Holds(const QString& path, TContent content) {
  return FormatOf(QFileInfo(path).fileName().toStdString(), content, TUse::Read).has_value();
}

}  // namespace

TFileController::TFileController(TWorkspace& workspace, TViewPlace& place, TStatusLine& status,
                                 TFileDialog& open, TFileDialog& save, TVersionController& versions,
                                 TFormUi& ui, QWidget& window)
    : TController(ui, window),
      Ouvrirfirmware1(AddAction(text::kOuvrirFirmware, {}, [this] { Open(); })),
      ExporterFirmware1(AddAction(text::kExporterEnBmp, {}, [this] { ExportPicture(); })),
      ImporterBmp1(AddAction(text::kImporterBmp, {}, [this] { ImportPicture(); })),
      SauverFirmware1(AddAction(text::kSauverFirmware, {}, [this] { SaveAs(); })),
      // Beyond the described items, with the usual shortcuts.
      Enregistrer1(AddAction(text::kEnregistrer, {QKeySequence::Save}, [this] { SaveInPlace(); })),
      ChercherBande(AddAction(text::kChercherBande, {},
                              [this] {
                                if (!workspace_.Document().IsOpen() || !FirmwareMayGo()) return;
                                versions_.Offer(FromCorePath(workspace_.Document().FileName()), {},
                                                false);
                              })),
      OuvrirTable(AddAction(text::kOuvrirTable, {}, [this] { OpenTable(); })),
      EnregistrerTable(AddAction(text::kEnregistrerTable, {}, [this] { SaveTable(); })),
      Quitter1(AddAction(text::kQuitter, {QKeySequence(Qt::CTRL | Qt::Key_Q)},
                         [this] { window_.close(); })),
      workspace_(workspace),
      place_(place),
      status_(status),
      openDialog_(open),
      saveDialog_(save),
      versions_(versions) {
  openTable_.Filter = FilterFor(TContent::Table, TUse::Read);
  saveTable_.Filter = FilterFor(TContent::Table, TUse::Write);
  workspace_.Document().AddListener(*this);
  UpdateActions();
}

TFileController::~TFileController() { workspace_.Document().RemoveListener(*this); }

void TFileController::DocumentChanged(const TDocumentChange& change) {
  if (change.file) UpdateActions();
  // A picture or a firmware saved, before a name is chosen, goes beside the firmware opened.
  if (change.opened) {
    const QString folder = QFileInfo(FromCorePath(workspace_.Document().FileName())).absolutePath();
    saveDialog_.Folder = folder;
    saveTable_.Folder = folder;
  }
}

void TFileController::UpdateActions() {
  // Everything that works on a firmware needs one; once one is held it stays held. The table
  // can be opened and saved alone.
  const bool held = workspace_.Document().IsOpen();
  for (QAction* action :
       {ExporterFirmware1, ImporterBmp1, SauverFirmware1, Enregistrer1, ChercherBande}) {
    action->setEnabled(held);
  }
}

void TFileController::Open() {
  if (!FirmwareMayGo()) return;
  openDialog_.Filter = FilterFor(TContent::Firmware, TUse::Read);
  if (!ui_.Execute(openDialog_, &window_)) return;
  OpenFile(openDialog_.FileName);
}

void TFileController::OpenGiven(const QString& path) {
  Guarded([&] {
    if (!FirmwareMayGo()) return;
    // As if chosen in the open dialog, which offers it next.
    openDialog_.FileName = QFileInfo(path).absoluteFilePath();
    OpenFile(openDialog_.FileName);
  });
}

void TFileController::OpenFile(const QString& path) {
  // All or nothing: a file that fails to load or decode leaves the document, the view and the
  // menu as they were. Once open, the document tells the others: nothing of the strip before
  // stays in hand, compared or in an editor.
  // Another number of lines than the firmware has is the usual sign of another version: when
  // the file still decodes in the known lines, the strip is looked for, the file opened as it
  // is, or not at all. A file that does not decode is refused, then offered the same.
  TFirm firm = LoadFirm(CorePath(path));
  if (const QString note = OtherVersionNote(firm, path); !note.isEmpty() && Decodes(firm)) {
    if (!versions_.Offer(path, note, true)) return;
  }
  try {
    workspace_.Document().Open(CorePath(path), std::move(firm));
  } catch (const ENotAFirmware&) {
    throw;
  } catch (const EConvertError&) {
    // Records, but not where the strip is known to lie: perhaps another version.
    ui_.ShowError(QString::fromStdString(ErrorBoxText(CurrentErrorText())), &window_);
    versions_.Offer(path, {}, false);
    return;
  }
  workspace_.EndGestures();
  // A new firmware is shown from its first column.
  place_.ShowColumn(0);
  // What a save would drop of this file is told before any save.
  if (const std::vector<std::string> losses = SaveLossTexts(workspace_.Document().SaveLosses());
      !losses.empty()) {
    QStringList lines;
    for (const std::string& line : losses) lines << QString::fromStdString(line);
    ui_.ShowMessage(lines.join(u'\n'), &window_);
  }
}

void TFileController::ExportPicture() {
  saveDialog_.Filter = FilterFor(TContent::Picture, TUse::Write);
  if (!ui_.Execute(saveDialog_, &window_)) return;
  // What is written is what is seen.
  workspace_.Selection().PutDown();
  workspace_.Document().ExportPicture(CorePath(saveDialog_.FileName));
}

void TFileController::ImportPicture() {
  openDialog_.Filter = FilterFor(TContent::Picture, TUse::Read);
  if (!ui_.Execute(openDialog_, &window_)) return;
  ImportFile(openDialog_.FileName);
}

void TFileController::ImportFile(const QString& path) {
  workspace_.EndGestures();
  const TImportResult imported = workspace_.Document().ImportPicture(CorePath(path));
  if (imported.outcome == TImportOutcome::WrongSize) {
    ui_.ShowMessage(FromCore(kWrongPictureSizeText), &window_);
    return;
  }
  // A piece not put down belongs to the strip that is gone.
  workspace_.Selection().Drop();
  // Colours that a save writes as white are told once, after the import.
  if (imported.pointsSavedAsWhite > 0) {
    ui_.ShowMessage(QString::fromStdString(SavedAsWhiteText(imported.pointsSavedAsWhite)),
                    &window_);
  }
}

void TFileController::SaveAs() {
  if (!workspace_.Document().IsOpen()) return;
  saveDialog_.Filter = FilterFor(TContent::Firmware, TUse::Write);
  if (!ui_.Execute(saveDialog_, &window_)) return;
  Save(CorePath(saveDialog_.FileName));
}

bool TFileController::SaveInPlace() {
  if (!workspace_.Document().IsOpen()) return false;
  std::string path = workspace_.Document().FileName();
  for (;;) {
    try {
      workspace_.Selection().PutDown();
      workspace_.Document().Save(path);
      return true;
    } catch (const EInOutError&) {
      // The file cannot be written there (read only, in use, its disk full): the error, and the
      // save dialog if the user wants it. The changes stay either way.
      const QString error = QString::fromStdString(ErrorBoxText(CurrentErrorText()));
      if (!ui_.AskOtherName(error, &window_)) return false;
      saveDialog_.Filter = FilterFor(TContent::Firmware, TUse::Write);
      saveDialog_.FileName = FromCorePath(path);
      if (!ui_.Execute(saveDialog_, &window_)) return false;
      path = CorePath(saveDialog_.FileName);
    } catch (...) {
      ShowCurrentError();
      return false;
    }
  }
}

bool TFileController::Save(const std::string& path) {
  bool saved = false;
  Guarded([&] {
    workspace_.Selection().PutDown();
    workspace_.Document().Save(path);
    saved = true;
  });
  return saved;
}

bool TFileController::TakesDrop(const QString& path) const {
  // A picture is imported into an open firmware only.
  return Holds(path, TContent::Firmware) ||
         (Holds(path, TContent::Picture) && workspace_.Document().IsOpen());
}

void TFileController::Dropped(const QString& path) {
  if (Holds(path, TContent::Firmware)) {
    OpenGiven(path);
    return;
  }
  Guarded([&] {
    if (!workspace_.Document().IsOpen()) return;
    openDialog_.FileName = QFileInfo(path).absoluteFilePath();
    ImportFile(path);
  });
}

void TFileController::OpenTable() {
  if (!TableMayGo()) return;
  if (!ui_.Execute(openTable_, &window_)) return;
  TCellCharacters& characters = workspace_.Characters();
  characters.Open(CorePath(openTable_.FileName));
  saveTable_.FileName = openTable_.FileName;
  status_.ShowNote(QString::fromStdString(
      text::TableOpenedText(FileNameOf(openTable_.FileName), characters.Table().Count())));
}

bool TFileController::SaveTable() {
  if (!ui_.Execute(saveTable_, &window_)) return false;
  return SaveTableTo(CorePath(saveTable_.FileName));
}

bool TFileController::SaveTableTo(const std::string& path) {
  bool saved = false;
  Guarded([&] {
    workspace_.Characters().Save(path);
    saved = true;
  });
  if (saved) {
    status_.ShowNote(QString::fromStdString(text::TableSavedText(FileNameOf(FromCorePath(path)))));
  }
  return saved;
}

bool TFileController::MayGo(TUnsaved which) {
  const TUnsaved unsaved = workspace_.Unsaved();
  const bool firmware = which.firmware && unsaved.firmware;
  const bool table = which.table && unsaved.table;
  if (!firmware && !table) return true;
  const char* question = firmware && table ? text::kBothModifiedQuestion
                         : firmware        ? text::kModifiedQuestion
                                           : text::kTableModifiedQuestion;
  switch (ui_.AskSave(QString::fromUtf8(question), &window_)) {
    case TSaveAnswer::Save: {
      // Each where it was opened or last saved; a table never saved, where the user says.
      if (firmware && !SaveInPlace()) return false;
      if (!table) return true;
      const std::string& tableFile = workspace_.Characters().FileName();
      return tableFile.empty() ? SaveTable() : SaveTableTo(tableFile);
    }
    case TSaveAnswer::Discard:
      // A floating piece is a change too: dropped with the others, kept on a cancel.
      if (firmware) workspace_.Selection().Drop();
      return true;
    case TSaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace vk
