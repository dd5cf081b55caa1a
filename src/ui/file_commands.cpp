// The commands of the menu "Fichier": each shows its dialog, runs the document's command,
// refreshes the view and tells the user.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStringList>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/messages.h"
#include "core_path.h"
#include "document/messages.h"
#include "document/strip_diff.h"
#include "firmware/hex_record.h"
#include "main_window.h"
#include "messages.h"

namespace vk {
namespace {

QString FromCore(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The picture dialogs' filters, BMP first; the core tells the kinds apart by the name.
QString PictureFilters() {
  return QString::fromUtf8(text::kBmpFilter) + QStringLiteral(";;") +
         QString::fromUtf8(text::kPngFilter);
}

}  // namespace

void TForm1::Ouvrirfirmware1Click() {
  Guarded([this] {
    if (!ChangesMayGo()) return;
    OpenDialog1.Filter = QString::fromUtf8(text::kFirmwareFilter);
    if (!ui_.Execute(OpenDialog1, this)) return;
    OpenFirmwareFile(OpenDialog1.FileName);
  });
}

void TForm1::OpenGivenFirmware(const QString& path) {
  Guarded([&] {
    if (!ChangesMayGo()) return;
    // As if chosen in the open dialog, which offers it next.
    OpenDialog1.FileName = QFileInfo(path).absoluteFilePath();
    OpenFirmwareFile(OpenDialog1.FileName);
  });
}

void TForm1::OpenFirmwareFile(const QString& path) {
  // All or nothing: a file that fails to load or decode leaves the document, the view and the
  // menu as they were.
  Document.Open(CorePath(path));
  // Nothing of the strip before stays in hand, nor a comparison with it, nor its picture in an
  // editor.
  EndComparison();
  Edit->Stop();
  DropFloating();
  Deselectionner1Click();
  addresses_ = LinearAddresses(*Document.Firm(), LastLine(StripBands.back()));
  // A new firmware is shown from its first column.
  {
    const QSignalBlocker quiet(ScrollBar1);
    ScrollBar1->setValue(0);
  }
  StripReplaced();
  // What a save would drop of this file is told before any save.
  if (const std::vector<std::string> losses = SaveLossTexts(Document.SaveLosses());
      !losses.empty()) {
    QStringList lines;
    for (const std::string& line : losses) lines << QString::fromStdString(line);
    ui_.ShowMessage(lines.join(u'\n'), this);
  }
}

void TForm1::ExporterFirmware1Click() {
  Guarded([this] {
    SaveDialog1.Filter = PictureFilters();
    if (!ui_.Execute(SaveDialog1, this)) return;
    // What is written is what is seen.
    PutDownFloating();
    Document.ExportBmp(CorePath(SaveDialog1.FileName));
  });
}

void TForm1::ImporterBmp1Click() {
  Guarded([this] {
    OpenDialog1.Filter = PictureFilters();
    if (!ui_.Execute(OpenDialog1, this)) return;
    ImportBmpFile(OpenDialog1.FileName);
  });
}

void TForm1::ImportBmpFile(const QString& path) {
  EndGestures();
  const TImportResult imported = Document.ImportBmp(CorePath(path));
  if (imported.outcome == TImportOutcome::WrongSize) {
    ui_.ShowMessage(FromCore(kWrongPictureSizeText), this);
    return;
  }
  // A piece not put down belongs to the strip that is gone.
  DropFloating();
  StripReplaced();
  // Colours that a save writes as white are told once, after the import.
  if (imported.pointsSavedAsWhite > 0) {
    ui_.ShowMessage(QString::fromStdString(SavedAsWhiteText(imported.pointsSavedAsWhite)), this);
  }
}

void TForm1::SauverFirmware1Click() { SaveFirmware(); }

void TForm1::Enregistrer1Click() { SaveInPlace(); }

bool TForm1::SaveFirmware() {
  bool saved = false;
  Guarded([&] {
    if (!Document.IsOpen()) return;
    SaveDialog1.Filter = QString::fromUtf8(text::kFirmwareFilter);
    if (!ui_.Execute(SaveDialog1, this)) return;
    PutDownFloating();
    Document.Save(CorePath(SaveDialog1.FileName));
    saved = true;
    StripReplaced();  // the overview's marks of changes go
  });
  return saved;
}

bool TForm1::SaveInPlace() {
  bool saved = false;
  Guarded([&] {
    if (!Document.IsOpen()) return;
    PutDownFloating();
    Document.Save(Document.FileName());
    saved = true;
    StripReplaced();
  });
  return saved;
}

void TForm1::Comparer1Click() {
  Guarded([this] {
    if (!Document.IsOpen()) return;
    OpenDialog1.Filter = QString::fromUtf8(text::kFirmwareFilter);
    if (!ui_.Execute(OpenDialog1, this)) return;
    // Read as "Ouvrir Firmware" reads, and never written.
    auto other = std::make_unique<TStripDocument>();
    other->Open(CorePath(OpenDialog1.FileName));
    EndComparison();
    otherLines_ = CompareFirmwares(*other, Document).otherLines.size();
    other_ = std::move(other);
    differs_.assign(kStripCells, false);
    Image->SetComparison(&other_->StripBitmap());
    Overview->SetComparison(&other_->StripBitmap());
    CompareCells(0, kStripCells - 1);
    updateActions();
  });
}

void TForm1::ModifierEditeur1Click() {
  Guarded([this] {
    if (!Document.IsOpen()) return;
    PutDownFloating();
    EndGestures();
    editedCells_.reset();
    if (selection_) {
      const int first = selection_->x / kCellWidth;
      editedCells_ = {first, selection_->Right() / kCellWidth - first + 1};
    }
    QString path;
    try {
      path = Edit->Prepare(
        editedCells_ ? QStringLiteral("cellules-%1-%2.png")
                           .arg(editedCells_->first)
                           .arg(editedCells_->first + editedCells_->second - 1)
                     : QStringLiteral("image.png"));
    } catch (const FileFailure& failure) {
      throw EFCreateError(VisiblePath(CorePath(QDir::tempPath())), failure.code);
    }
    try {
      if (editedCells_) {
        Document.ExportCells(editedCells_->first, editedCells_->first + editedCells_->second - 1,
                             CorePath(path));
      } else {
        Document.ExportBmp(CorePath(path));
      }
    } catch (...) {
      Edit->Stop();
      throw;
    }
    const std::string shown = VisiblePath(CorePath(path));
    ShowNote(Edit->Start() ? text::EditorOpenedText(shown) : text::NoEditorText(shown));
  });
}

void TForm1::EditorWrote() {
  // Told in the status bar, never in a box: the editor is in front, and its next save is
  // tried again.
  try {
    if (!Document.IsOpen() || !Edit->Watching()) return;
    EndGestures();
    const TBitmap before = Document.StripBitmap();
    const std::string path = CorePath(Edit->Path());
    const TImportResult taken = editedCells_
                                    ? Document.PutCells(path, editedCells_->first,
                                                        editedCells_->second)
                                    : Document.ImportBmp(path);
    if (taken.outcome == TImportOutcome::WrongSize) {
      ShowNote(text::EditorNotTakenText(std::string(kWrongPictureSizeText)));
      return;
    }
    long changed = 0;
    const TBitmap& after = Document.StripBitmap();
    for (int y = 0; y < kStripHeight; ++y) {
      for (int x = 0; x < kStripWidth; ++x) changed += before.Row(y)[x] != after.Row(y)[x];
    }
    // A piece not put down belongs to the strip that is gone.
    DropFloating();
    StripReplaced();
    std::string note = text::EditorTakenText(changed);
    if (taken.pointsSavedAsWhite > 0) note += " ; " + SavedAsWhiteText(taken.pointsSavedAsWhite);
    ShowNote(note);
  } catch (...) {
    ShowNote(text::EditorNotTakenText(CurrentErrorText()));
  }
}

bool TForm1::ChangesMayGo() {
  // A floating piece is a change too: saved or dropped with the others, kept on a cancel.
  if (!Document.Modified() && !floating_) return true;
  switch (ui_.AskSave(QString::fromUtf8(text::kModifiedQuestion), this)) {
    case TSaveAnswer::Save:
      return SaveInPlace();
    case TSaveAnswer::Discard:
      DropFloating();
      return true;
    case TSaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace vk
