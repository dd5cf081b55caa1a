// "Fichier": the firmware (open, export and import the strip as a picture, save under a name,
// save in place), the character table (open, save), quit; a file dropped on the window; the
// question over what the workspace says is unsaved, before the window closes or another firmware
// or table opens.
#pragma once

#include <QString>
#include <string>

#include "controllers/controller.h"
#include "controllers/version_controller.h"
#include "document/workspace.h"

namespace vk {

class TStatusLine;

class TFileController : public TController, private TDocumentListener {
 public:
  // `open` and `save` are the window's two file dialogs, which keep their names between uses;
  // `versions` makes the offer for a file that looks like another version.
  TFileController(TWorkspace& workspace, TViewPlace& place, TStatusLine& status, TFileDialog& open,
                  TFileDialog& save, TVersionController& versions, TFormUi& ui, QWidget& window);
  ~TFileController() override;

  // The four described commands, and those after them.
  void Open();
  void ExportPicture();
  void ImportPicture();
  void SaveAs();
  // The firmware written where it was opened or last saved; true once it is. Where it cannot be
  // written there, another name is offered.
  bool SaveInPlace();
  // Opens a firmware given from outside (the command line, a dropped file) as "Ouvrir Firmware"
  // opens the file chosen in its dialog: the question over unsaved changes first.
  void OpenGiven(const QString& path);
  // A dropped file: a .hex opens, a .bmp or .png is imported into an open firmware.
  bool TakesDrop(const QString& path) const;
  void Dropped(const QString& path);
  // The character table's file.
  void OpenTable();
  // Asks where to save the table; true once it is saved.
  bool SaveTable();

  // With changes not saved, one question lists them; true when the caller may go on: they were
  // saved (where they were opened or last saved, or where the user says), or are to be dropped.
  // Before the window closes, all of them; before another firmware, the firmware's; before
  // another table, the table's.
  bool MayClose() { return MayGo({true, true}); }
  bool FirmwareMayGo() { return MayGo({true, false}); }
  bool TableMayGo() { return MayGo({false, true}); }

  QAction* const Ouvrirfirmware1;
  QAction* const ExporterFirmware1;
  QAction* const ImporterBmp1;
  QAction* const SauverFirmware1;
  QAction* const Enregistrer1;
  QAction* const ChercherBande;
  QAction* const OuvrirTable;
  QAction* const EnregistrerTable;
  QAction* const Quitter1;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  void UpdateActions();
  // The firmware file `path` opened, as "Ouvrir Firmware" does once its dialog is confirmed.
  void OpenFile(const QString& path);
  // The picture file `path` imported, as "Importer Bmp" does once its dialog is confirmed.
  void ImportFile(const QString& path);
  bool Save(const std::string& path);
  // Writes the table to `path`; true once it is, else the error box has told why.
  bool SaveTableTo(const std::string& path);
  // The question over what of `which` is unsaved.
  bool MayGo(TUnsaved which);

  TWorkspace& workspace_;
  TViewPlace& place_;
  TStatusLine& status_;
  TFileDialog& openDialog_;
  TFileDialog& saveDialog_;
  TVersionController& versions_;
  TFileDialog openTable_{TDialogKind::Open};
  TFileDialog saveTable_{TDialogKind::Save};
};

}  // namespace vk
