// The main window: the zoomed strip view, its scroll bar, the text preview, the overview of the
// cells and the status bar, under the menus "Fichier", "Édition", "Affichage" and "Outils". It
// builds the workspace (what is edited), the widgets that show it and the controllers, each of
// which owns one concern (see controllers/); it lays the widgets out and orders the menus, and
// does no work of its own.
#pragma once

#include <QMainWindow>
#include <memory>

#include "controllers/compare_controller.h"
#include "controllers/edit_controller.h"
#include "controllers/editor_controller.h"
#include "controllers/file_controller.h"
#include "controllers/font_controller.h"
#include "controllers/tool_controller.h"
#include "controllers/version_controller.h"
#include "controllers/view_controller.h"
#include "dialogs.h"
#include "document/workspace.h"
#include "later.h"
#include "widgets/cell_overview.h"
#include "widgets/overview_pane.h"
#include "widgets/scroll_bar.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"
#include "widgets/text_preview.h"

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QToolBar;
class QVBoxLayout;

namespace vk {

inline constexpr int kClientWidth = kViewWidth + 1;                   // the scroll bar's width
inline constexpr int kClientHeight = kViewHeight + kScrollBarHeight;  // 96

// The window's parts, as the program's tests and benchmarks reach them.
struct TWindowParts {
  TWorkspace& workspace;
  TStripView& view;
  TScrollBar& scrollBar;
  TCellOverview& overview;
  TOverviewPane& overviewPane;
  TTextPreview& preview;
  TStatusLine& status;
  QToolBar& toolBar;
  // The described dialogs, which keep their names between uses.
  TFileDialog& openDialog;
  TFileDialog& saveDialog;
  TFileController& files;
  TVersionController& versions;
  TEditController& edits;
  TViewController& views;
  TCompareController& comparing;
  TEditorController& editor;
  TToolController& tools;
  TFontController& fonts;
  // The menus in their order, and the separators of "Fichier" after the described items' pairs.
  QMenu& fichier;
  QMenu& edition;
  QMenu& affichage;
  QMenu& outils;
  QAction& n1;
  QAction& n2;
};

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
  // The four file commands.
  void Ouvrirfirmware1Click();
  void ExporterFirmware1Click();
  void ImporterBmp1Click();
  void SauverFirmware1Click();
  // Opens a firmware given from outside (the command line, a dropped file) as "Ouvrir Firmware"
  // opens the file chosen in its dialog: the question over unsaved changes first.
  void OpenGivenFirmware(const QString& path);

  TWindowParts Parts();

 protected:
  // With unsaved changes to the firmware or the table, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;
  // A .hex file dropped on the window opens; a .bmp or .png file is imported.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The controllers, built in this order once the widgets are; the view's first, whose place in
  // the strip the others move.
  struct TControllers;

  // The menus' titles, in their order.
  void createMenus();
  // Their items, the controllers' actions; the menus are filled once.
  void FillMenus();
  // The view's first paint: the menus are filled after it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The parts made when first shown, in their places, hidden.
  TOverviewPane* MakeOverviewPane();
  TTextPreview* MakePreview();
  QToolBar* MakeToolBar();

  // What the window edits; it outlives the widgets that show it.
  const std::unique_ptr<TWorkspace> workspace_;
  // The described components, owned by the window.
  TFileDialog OpenDialog1{TDialogKind::Open};
  TFileDialog SaveDialog1{TDialogKind::Save};
  TStripView* const Image;
  TScrollBar* const ScrollBar1;
  TCellOverview* const Overview;
  TStatusLine* const Status;
  // The client area's column: the view's row, the scroll bar, then the parts under it.
  QVBoxLayout* column_ = nullptr;
  // "Aperçu des cellules", made when first shown, and "Aperçu du texte", likewise.
  TLater<TOverviewPane> OverviewPane;
  TLater<TTextPreview> Preview;
  // The tools and the colours of the mouse's buttons, made when first shown.
  TLater<QToolBar> ToolBar1;
  QMenu* Fichier1 = nullptr;
  QMenu* Edition1 = nullptr;
  QMenu* Affichage1 = nullptr;
  QMenu* Outils1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
  std::unique_ptr<TControllers> controllers_;
};

}  // namespace vk
