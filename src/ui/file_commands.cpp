// The four commands of the menu "Fichier": each shows its dialog, runs the document's command,
// refreshes the view and tells the user.
#include <QFile>
#include <QSignalBlocker>
#include <QStringList>
#include <string>
#include <vector>

#include "document/messages.h"
#include "main_window.h"
#include "messages.h"

namespace vk {
namespace {

// The core takes file names as the bytes of the local file system.
std::string CorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TForm1::Ouvrirfirmware1Click() {
  Guarded([this] {
    if (!ChangesMayGo()) return;
    OpenDialog1.Filter = QString::fromUtf8(text::kFirmwareFilter);
    if (!ui_.Execute(OpenDialog1, this)) return;
    // All or nothing: a file that fails to load or decode leaves the document, the view and the
    // menu as they were.
    Document.Open(CorePath(OpenDialog1.FileName));
    // A new firmware is shown from its first column.
    {
      const QSignalBlocker quiet(ScrollBar1);
      ScrollBar1->setValue(0);
    }
    ScrollBar1Change();
    updateActions();
    // What a save would drop of this file is told before any save.
    if (const std::vector<std::string> losses = SaveLossTexts(Document.SaveLosses());
        !losses.empty()) {
      QStringList lines;
      for (const std::string& line : losses) lines << QString::fromStdString(line);
      ui_.ShowMessage(lines.join(u'\n'), this);
    }
  });
}

void TForm1::ExporterFirmware1Click() {
  Guarded([this] {
    SaveDialog1.Filter = QString::fromUtf8(text::kBmpFilter);
    if (!ui_.Execute(SaveDialog1, this)) return;
    Document.ExportBmp(CorePath(SaveDialog1.FileName));
  });
}

void TForm1::ImporterBmp1Click() {
  Guarded([this] {
    OpenDialog1.Filter = QString::fromUtf8(text::kBmpFilter);
    if (!ui_.Execute(OpenDialog1, this)) return;
    const TImportResult imported = Document.ImportBmp(CorePath(OpenDialog1.FileName));
    if (imported.outcome == TImportOutcome::WrongSize) {
      ui_.ShowMessage(QString::fromUtf8(kWrongPictureSizeText.data(),
                                        static_cast<qsizetype>(kWrongPictureSizeText.size())),
                      this);
      return;
    }
    ScrollBar1Change();
    updateActions();
    // Colours that a save writes as white are told once, after the import.
    if (imported.pointsSavedAsWhite > 0) {
      ui_.ShowMessage(QString::fromStdString(SavedAsWhiteText(imported.pointsSavedAsWhite)), this);
    }
  });
}

void TForm1::SauverFirmware1Click() { SaveFirmware(); }

bool TForm1::SaveFirmware() {
  bool saved = false;
  Guarded([&] {
    if (!Document.IsOpen()) return;
    SaveDialog1.Filter = QString::fromUtf8(text::kFirmwareFilter);
    if (!ui_.Execute(SaveDialog1, this)) return;
    Document.Save(CorePath(SaveDialog1.FileName));
    saved = true;
  });
  return saved;
}

bool TForm1::ChangesMayGo() {
  if (!Document.Modified()) return true;
  switch (ui_.AskSave(QString::fromUtf8(text::kModifiedQuestion), this)) {
    case TSaveAnswer::Save:
      return SaveFirmware();
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace vk
