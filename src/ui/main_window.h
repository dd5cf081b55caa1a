// The program's one window: the zoomed strip view, its scroll bar, the overview of the cells and
// the status bar, and the menus "Fichier", "Édition" and "Affichage". It holds the menus, the
// dialogs and the command handlers, and connects the widgets, which know nothing of each other.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>
#include <vector>

#include "cell_overview.h"
#include "dialogs.h"
#include "document/strip_document.h"
#include "scroll_bar.h"
#include "status_line.h"
#include "strip_view.h"

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMenuBar;

namespace vk {

inline constexpr int kClientWidth = kViewWidth + 1;                   // the scroll bar's width
inline constexpr int kClientHeight = kViewHeight + kScrollBarHeight;  // 96

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `ui` shows the dialogs and boxes; it must outlive the window.
  explicit TForm1(TFormUi& ui, QWidget* parent = nullptr);
  ~TForm1() override;

  // Greys the commands that need a firmware and draws the blank view.
  void FormCreate();
  // The view refresh: the strip from column P, P the scroll position, at the view's zoom.
  void ScrollBar1Change();
  // The four file commands (file_commands.cpp).
  void Ouvrirfirmware1Click();
  void ExporterFirmware1Click();
  void ImporterBmp1Click();
  void SauverFirmware1Click();
  // After them: the firmware written where it was opened or last saved; closing the window.
  void Enregistrer1Click();
  void Quitter1Click();
  // The menu "Édition".
  void Annuler1Click();
  void Retablir1Click();
  void Grilledescellules1Click();
  // The menu "Affichage".
  void ZoomAvant1Click();
  void ZoomArriere1Click();
  void TailleNormale1Click();
  void Apercudescellules1Click();
  void Allerlacellule1Click();

  // Opens a firmware given from outside (the command line, a dropped file) as "Ouvrir Firmware"
  // opens the file chosen in its dialog: the question over unsaved changes first.
  void OpenGivenFirmware(const QString& path);
  // What the status bar says of a strip pixel.
  QString PointText(TStripPoint p) const;

  // Runs `command`; an error escaping it ends it and goes to the error box, so that no
  // exception reaches Qt's event loop.
  template <class F>
  void Guarded(F&& command) noexcept {
    try {
      command();
    } catch (...) {
      ShowCurrentError();
    }
  }

  // The components, owned by the window.
  TFileDialog OpenDialog1{TDialogKind::Open};
  TStripView* Image = nullptr;
  TScrollBar* ScrollBar1 = nullptr;
  TCellOverview* Overview = nullptr;
  TStatusLine* Status = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Fichier1 = nullptr;
  QAction* Ouvrirfirmware1 = nullptr;
  QAction* ImporterBmp1 = nullptr;
  QAction* ExporterFirmware1 = nullptr;
  QAction* SauverFirmware1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  QAction* Enregistrer1 = nullptr;
  QAction* Quitter1 = nullptr;
  QMenu* Edition1 = nullptr;
  QAction* Annuler1 = nullptr;
  QAction* Retablir1 = nullptr;
  QAction* Grilledescellules1 = nullptr;
  QMenu* Affichage1 = nullptr;
  QAction* ZoomAvant1 = nullptr;
  QAction* ZoomArriere1 = nullptr;
  QAction* TailleNormale1 = nullptr;
  QAction* Apercudescellules1 = nullptr;
  QAction* Allerlacellule1 = nullptr;
  QAction* CellulePrecedente1 = nullptr;
  QAction* CelluleSuivante1 = nullptr;
  QAction* PagePrecedente1 = nullptr;
  QAction* PageSuivante1 = nullptr;
  TFileDialog SaveDialog1{TDialogKind::Save};

  // The open firmware and its strip, which the commands work on.
  TStripDocument Document;

 protected:
  // With unsaved changes, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;
  // A .hex file dropped on the window opens; a .bmp file is imported.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void createActions();
  void updateActions();
  // The status bar's file name and changes.
  void updateStatus();
  // After a change of the whole strip (an open, an import, an undo): the view, the overview,
  // the menu and the status bar.
  void StripReplaced();
  // The firmware file `path` opened, as "Ouvrir Firmware" does once its dialog is confirmed.
  void OpenFirmwareFile(const QString& path);
  // The picture file `path` imported, as "Importer Bmp" does once its dialog is confirmed.
  void ImportBmpFile(const QString& path);
  // "Sauver Firmware" and "Enregistrer"; true once the firmware is saved.
  bool SaveFirmware();
  bool SaveInPlace();
  // With unsaved changes, asks whether to save them; true when the caller may go on: the
  // changes were saved in place, or are to be dropped.
  bool ChangesMayGo();
  // The scroll range for the columns the view shows, then the view refresh.
  void ViewResized();
  // Brings strip column `column` to the view's left edge, as far as the range allows.
  void ShowColumn(int column);
  // Another zoom, keeping the strip column at `anchor` (a point of the view) where it is; no
  // larger than the screen holds.
  void ZoomTo(int zoom, double anchor);
  // The largest zoom at which the window, with the parts it shows now, fits on its screen's
  // height.
  int LargestZoomThatFits() const;
  // Moves the window up where its bottom would leave its screen.
  void KeepOnScreen();
  // Lets the window take the size its layouts ask for at once.
  void SettleLayout();
  // The mouse on the view: a stroke while a button is down, the status bar as it moves.
  void ViewPressed(TStripPoint point, Qt::MouseButton button);
  void ViewDragged(TStripPoint point);
  void ViewReleased();
  void ViewWheeled(int notches, bool fast);
  void ViewZoomWheeled(int notches, QPointF at);
  // Strip pixels a stroke changed: drawn again in the view and the overview.
  void PointsChanged(const std::vector<TStripPoint>& points);
  // Shows the exception being handled in the error box; called from a catch block only.
  void ShowCurrentError() noexcept;

  TFormUi& ui_;
  // The linear address of each band record's line, read at each open.
  std::vector<std::optional<std::uint32_t>> addresses_;
  // The window's size before the overview was shown, and once it had grown to hold it.
  QSize beforeOverview_;
  QSize grownForOverview_;
};

}  // namespace vk
