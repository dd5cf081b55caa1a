// Other versions of the firmware: the strip looked for where the known lines do not hold it (from
// a firmware whose strip is known, or by eye), and the cells a user changed in one version
// carried into the firmware open ("Reporter les modifications d'un autre firmware…").
#pragma once

#include <QString>
#include <string>

#include "controllers/controller.h"
#include "document/workspace.h"

namespace vk {

class TStatusLine;
class TStripView;

class TVersionController : public TController, private TDocumentListener {
 public:
  // `open` is the window's open dialog, which the reference's choice shares; `view` gives the
  // zoom the data is looked at by eye.
  TVersionController(TWorkspace& workspace, const TStripView& view, TViewPlace& place,
                     TStatusLine& status, TFileDialog& open, TFormUi& ui, QWidget& window);
  ~TVersionController() override;

  // The offer for the firmware `path`, which looks like another version for what `note` says (or
  // was refused, with `note` empty), and what the user answers: the strip looked for and the
  // firmware opened where it lies, or not. True when the firmware is to be opened as it is, in
  // the known lines, which `asIs` offers.
  bool Offer(QString path, const QString& note, bool asIs);

  // The cells that differ between a firmware the user edited and its original, both picked in
  // turn, put into the open strip as one change; a cell the open firmware changed itself stays
  // as it is, and the first of them is selected.
  void Carry();

  QAction* const Reporter;

 private:
  void DocumentChanged(const TDocumentChange& change) override;
  // The strip of `path` looked for from a firmware the user picks.
  void LocateFrom(const QString& path);
  // The strip of `path` looked for by eye.
  void LocateByEye(const QString& path);
  void OpenAt(const QString& path, THexSpace space, const TStripPlace& place);
  // The firmware `path` picked to carry cells from: read in the known lines when it follows
  // them, else where the strip of `reference` (of the file `referenceName`) is found in it.
  static TStripDocument OpenVersion(const QString& path, const TBitmap& reference,
                                    const std::string& referenceName);

  TWorkspace& workspace_;
  const TStripView& view_;
  TViewPlace& place_;
  TStatusLine& status_;
  TFileDialog& openDialog_;
  TFileDialog carryDialog_{TDialogKind::Open};
};

}  // namespace vk
