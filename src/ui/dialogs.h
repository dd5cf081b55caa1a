// The file dialogs and the two boxes of the window, behind an interface that tests replace.
#pragma once

#include <QFileIconProvider>
#include <QString>
#include <functional>
#include <optional>

#include "base/formats.h"
#include "firmware/hex_space.h"
#include "strip/strip_place.h"
#include "text_render.h"

class QCoreApplication;
class QFileInfo;
class QWidget;

namespace vk {

enum class TDialogKind { Open, Save };

// What a one-line entry dialog shows: its title, the text above the entry, and the entry at
// start.
struct TEntryRequest {
  QString title;
  QString prompt;
  QString entry;
};

// The answers to the offer to look for the strip of another version: from another firmware, by
// eye, the firmware opened in the known lines as it is, or nothing.
enum class TLocateAnswer { LikeOther, ByEye, AsIs, Cancel };

// The answers to "Enregistrer les modifications ?": Oui, Non, Annuler.
enum class TSaveAnswer { Save, Discard, Cancel };

// The filter of a file dialog for files of `content` read or written (base/formats).
QString FilterFor(TContent content, TUse use);

// A file dialog as the window keeps it between uses: the commands set Filter before every use,
// and FileName is the full path last chosen in this dialog (empty before the first choice).
class TFileDialog {
 public:
  explicit TFileDialog(TDialogKind kind) : kind_(kind) {}

  TDialogKind Kind() const { return kind_; }

  // The name the name box opens with. A save dialog offers FileName with the extension of its
  // first filter entry in place of one no entry has ("x.hex" becomes "x.bmp" under
  // "Bmp (*.bmp);;Png (*.png)", "x.png" stays), so that Enter never replaces a file of another
  // kind; a name without extension, and the open dialog's name, are offered as they are.
  QString OfferedName() const;

  // Entries in Qt's form, ";;" between them: "Firmware (*.hex)", "Bmp (*.bmp);;Png (*.png)".
  // The dialog opens on the entry of the offered name's extension, or else on the first.
  QString Filter;
  QString FileName;  // fills the name box when the dialog opens
  QString Title;     // the dialog's title; Qt's own when empty
  // Where the dialog opens while it offers no name: the folder of the firmware open, for the
  // save dialogs, until a name is chosen in them. The folder the program started in when empty.
  QString Folder;

 private:
  TDialogKind kind_;
};

// The name a save dialog gave, without the extension the system's dialog adds after a typed one:
// under "Bmp (*.bmp);;Png (*.png)" with Bmp chosen, Windows' dialog makes "bande.png" typed
// "bande.png.bmp". A name that ends in a kind of the filter keeps it, whatever entry is chosen;
// a file of the whole name that exists stays as chosen.
QString KeepTypedKind(const QString& chosen, const QString& filter);

// Everything modal the window shows: file dialogs, the error box and the message box.
class TFormUi {
 public:
  virtual ~TFormUi() = default;

  // Shows `dialog` with its Filter and OfferedName(). On confirmation stores the chosen full path
  // in dialog.FileName and answers true; on cancel changes nothing and answers false.
  virtual bool Execute(TFileDialog& dialog, QWidget* parent) = 0;
  // The error box: stop icon, one OK button; `text` is shown as given.
  virtual void ShowError(const QString& text, QWidget* parent) = 0;
  // The message box: no icon, one OK button; `text` is shown as given.
  virtual void ShowMessage(const QString& text, QWidget* parent) = 0;
  // The question before changes are dropped: "Oui", "Non" and "Annuler".
  virtual TSaveAnswer AskSave(const QString& text, QWidget* parent) = 0;
  // A save in place that failed: the error box's `error` with the offer to save under another
  // name, "Enregistrer sous…" or "Annuler"; true for the first.
  virtual bool AskOtherName(const QString& error, QWidget* parent) = 0;
  // The offer to look for the strip of what may be another version: `note` (what makes it look
  // like one; empty after a refusal, which the error box told), then "Chercher la bande d'après
  // un autre firmware…", "Chercher la bande à l'œil…", "Ouvrir tel quel" when `asIs`, and
  // "Annuler".
  virtual TLocateAnswer AskLocate(const QString& note, bool asIs, QWidget* parent) = 0;
  // "Chercher la bande à l'œil": the data of `space` drawn as the strip from the addresses the
  // user types or scrolls through, at `zoom`, from `start`. The place taken with "Utiliser cette
  // adresse", where the strip can be read (PlaceProblem), or nothing when the user cancels.
  virtual std::optional<TStripPlace> AskStripPlace(const THexSpace& space, const TStripPlace& start,
                                                   int zoom, QWidget* parent) = 0;
  // A one-line entry ("Aller à la cellule…", "Caractère de la cellule…"): an entry that
  // `problemWith` answers with no problem, or nothing when the user cancels. A problem is shown
  // in the dialog, which stays open.
  virtual std::optional<QString> AskEntry(const TEntryRequest& request,
                                          const std::function<QString(const QString&)>& problemWith,
                                          QWidget* parent) = 0;
  // The rows above the baseline of a font's glyphs, 0 to 16, for an export or an import; the
  // dialog opens with `ascent`. Nothing when the user cancels.
  virtual std::optional<int> AskAscent(const QString& title, int ascent, QWidget* parent) = 0;
  // "Insérer du texte…": the dialog opens with `request` (the last text asked) and a preview at
  // `zoom`; on OK stores the answers in `request` and answers true.
  virtual bool AskText(TTextRequest& request, int zoom, QWidget* parent) = 0;
  // "Remplir depuis une police du système…": the text dialog for the font only, its text the
  // table's characters, a letter a cell; on OK stores the answers in `request`.
  virtual bool AskFillFont(TTextRequest& request, int zoom, QWidget* parent) = 0;
};

// The program's own: Qt's widget file dialogs (not the desktop's), Qt's own question before a
// save replaces a file, no suffix added to a typed name, and an open dialog that accepts a
// missing file.
class TQtFormUi : public TFormUi {
 public:
  bool Execute(TFileDialog& dialog, QWidget* parent) override;
  void ShowError(const QString& text, QWidget* parent) override;
  void ShowMessage(const QString& text, QWidget* parent) override;
  TSaveAnswer AskSave(const QString& text, QWidget* parent) override;
  bool AskOtherName(const QString& error, QWidget* parent) override;
  TLocateAnswer AskLocate(const QString& note, bool asIs, QWidget* parent) override;
  std::optional<TStripPlace> AskStripPlace(const THexSpace& space, const TStripPlace& start,
                                           int zoom, QWidget* parent) override;
  std::optional<QString> AskEntry(const TEntryRequest& request,
                                  const std::function<QString(const QString&)>& problemWith,
                                  QWidget* parent) override;
  std::optional<int> AskAscent(const QString& title, int ascent, QWidget* parent) override;
  bool AskText(TTextRequest& request, int zoom, QWidget* parent) override;
  bool AskFillFont(TTextRequest& request, int zoom, QWidget* parent) override;
};

// What the file dialogs show of a file, from its name alone: they never read a file's content to
// list it (a content type guessed from /proc/kmsg would wait for ever). The type column reads
// "Dossier", "Fichier HEX", "Image BMP", "Image PNG" or "Fichier".
class TFileTypes : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
  using QFileIconProvider::icon;
};

// Called before the application object exists: French becomes the default locale, and Qt then
// writes sizes and dates (in the file dialogs) the French way, whatever the system language.
void UseFrenchLocale();

// The program's settings on the application object: its name and desktop file (no display name,
// which Qt would append to the caption), Qt's own French translation, whatever the system
// language, a font for menus and dialogs that is there (on Windows), and no settings file read or
// written. Answers false when the translation file is missing.
bool SetUpApplication(QCoreApplication& app);

}  // namespace vk
