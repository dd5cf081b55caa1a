// The four commands of the menu "Fichier".
#include <QFile>
#include <string>
#include <utility>

#include "main_window.h"
#include "picture/bmp_file.h"

namespace vk {

using namespace Qt::StringLiterals;

namespace {

const QString kFirmwareFilter = u"Firmware (*.hex)"_s;
const QString kBmpFilter = u"Bmp (*.bmp)"_s;

// The core takes file names as the bytes of the local file system.
std::string CorePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TForm1::Ouvrirfirmware1Click() {
  Guarded([this] {
    OpenDialog1.Filter = kFirmwareFilter;
    if (!ui_.Execute(OpenDialog1, this)) return;
    // All or nothing: a file that fails to load or decode leaves the held lines, the strip,
    // the view and the menu as they were.
    TFirm firm = LoadFirm(CorePath(OpenDialog1.FileName));
    TBitmap strip(kStripWidth, kStripHeight);
    DecodeStrip(firm, strip);
    Firm = std::move(firm);
    StripBitmap = std::move(strip);
    ScrollBar1Change();
    updateActions();
  });
}

void TForm1::ExporterFirmware1Click() {
  Guarded([this] {
    SaveDialog1.Filter = kBmpFilter;
    if (!ui_.Execute(SaveDialog1, this)) return;
    SaveBmpFile(StripBitmap, CorePath(SaveDialog1.FileName));
  });
}

void TForm1::ImporterBmp1Click() {
  Guarded([this] {
    OpenDialog1.Filter = kBmpFilter;
    if (!ui_.Execute(OpenDialog1, this)) return;
    ImportBitmap = LoadBmpFile(CorePath(OpenDialog1.FileName));
    if (ImportBitmap.Width() != kStripWidth || ImportBitmap.Height() != kStripHeight) {
      ui_.ShowMessage(u"Taille de l'image incorrecte"_s, this);
      return;
    }
    StripBitmap = std::move(ImportBitmap);
    ImportBitmap = TBitmap();
    ScrollBar1Change();
  });
}

void TForm1::SauverFirmware1Click() {
  Guarded([this] {
    if (!Firm) return;
    SaveDialog1.Filter = kFirmwareFilter;
    if (!ui_.Execute(SaveDialog1, this)) return;
    // Encode into a copy: the held lines take it only once the file is written, so a failed
    // encode or save leaves them as they were.
    TFirm encoded = *Firm;
    EncodeStrip(encoded, StripBitmap);
    SaveFirm(encoded, CorePath(SaveDialog1.FileName));
    Firm = std::move(encoded);
  });
}

}  // namespace vk
