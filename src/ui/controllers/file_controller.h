// "Fichier": open a firmware, export and import the strip as a picture, save the firmware, save
// it in place, quit; a file dropped on the window; the question over unsaved changes.
#pragma once

#include <QString>

#include "controllers/window_context.h"

namespace vk {

class TFileController : public TController {
 public:
  explicit TFileController(TWindowContext& context);

  void UpdateActions() override;

  // The four described commands, and those after them.
  void Open();
  void ExportPicture();
  void ImportPicture();
  void SaveAs();
  // The firmware written where it was opened or last saved; true once it is.
  bool SaveInPlace();
  // Opens a firmware given from outside (the command line, a dropped file) as "Ouvrir Firmware"
  // opens the file chosen in its dialog: the question over unsaved changes first.
  void OpenGiven(const QString& path);
  // A dropped file: a .hex opens, a .bmp or .png is imported into an open firmware.
  bool TakesDrop(const QString& path) const;
  void Dropped(const QString& path);
  // With unsaved changes, asks whether to save them; true when the caller may go on: the
  // changes were saved in place, or are to be dropped.
  bool ChangesMayGo();

  QAction* const Ouvrirfirmware1;
  QAction* const ExporterFirmware1;
  QAction* const ImporterBmp1;
  QAction* const SauverFirmware1;
  QAction* const Enregistrer1;
  QAction* const Quitter1;

 private:
  // The firmware file `path` opened, as "Ouvrir Firmware" does once its dialog is confirmed.
  void OpenFile(const QString& path);
  // The picture file `path` imported, as "Importer Bmp" does once its dialog is confirmed.
  void ImportFile(const QString& path);
  bool Save(const std::string& path);
};

}  // namespace vk
