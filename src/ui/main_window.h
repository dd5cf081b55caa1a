// The main window: the zoomed strip view, its scroll bar, the text preview, the overview of the
// cells and the status bar, under the menus "Fichier", "Édition", "Affichage" and "Outils". It
// holds the editing state (the document, the selection and its floating piece, the character
// table), lays the widgets out,
// orders the menus and wires the controllers, each of which owns one concern: its actions,
// their enabling and their handlers (see controllers/).
#pragma once

#include <QMainWindow>
#include <memory>

#include "controllers/compare_controller.h"
#include "controllers/edit_controller.h"
#include "controllers/editor_controller.h"
#include "controllers/file_controller.h"
#include "controllers/font_controller.h"
#include "controllers/tool_controller.h"
#include "controllers/view_controller.h"
#include "controllers/window_context.h"
#include "dialogs.h"
#include "document/selection.h"
#include "document/strip_document.h"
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
class QMenuBar;
class QToolBar;

namespace vk {

inline constexpr int kClientWidth = kViewWidth + 1;                   // the scroll bar's width
inline constexpr int kClientHeight = kViewHeight + kScrollBarHeight;  // 96

class TForm1 : public QMainWindow, private TDocumentListener {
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

  // Runs `command`; an error escaping it goes to the error box.
  template <class F>
  void Guarded(F&& command) noexcept {
    context_.Guarded(std::forward<F>(command));
  }

  // The editing state, which the widgets show and the controllers change.
  TStripDocument Document;
  TSelection Selection{Document};
  TCellCharacters Characters;

  // The components, owned by the window.
  TFileDialog OpenDialog1{TDialogKind::Open};
  TFileDialog SaveDialog1{TDialogKind::Save};
  TStripView* const Image;
  TScrollBar* const ScrollBar1;
  TCellOverview* const Overview;
  TOverviewPane* const OverviewPane;  // "Aperçu des cellules", hidden at start
  TTextPreview* const Preview;  // "Aperçu du texte", hidden at start
  TStatusLine* const Status;
  // The tools and the colours of the mouse's buttons, hidden at start.
  QToolBar* const ToolBar1;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* Fichier1 = nullptr;
  QMenu* Edition1 = nullptr;
  QMenu* Affichage1 = nullptr;
  QMenu* Outils1 = nullptr;
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;

 private:
  // Before the controllers, which it is handed to.
  TWindowContext context_;

 public:
  // The controllers, one a concern.
  TFileController& Files;
  TEditController& Edits;
  TViewController& Views;
  TCompareController& Comparing;
  TEditorController& Editor;
  TToolController& ToolBox;
  TFontController& Fonts;

  // The described items of "Fichier", held by the files' controller.
  QAction* const Ouvrirfirmware1;
  QAction* const ExporterFirmware1;
  QAction* const ImporterBmp1;
  QAction* const SauverFirmware1;

 protected:
  // With unsaved changes to the firmware or the table, asks whether to save them first.
  void closeEvent(QCloseEvent* event) override;
  // A .hex file dropped on the window opens; a .bmp or .png file is imported.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The menus, in their order, of the controllers' actions.
  void createMenus();
  // Every controller greys or enables its actions.
  void updateActions();
  // The document's history and file change what the commands may do.
  void DocumentChanged(const TDocumentChange& change) override;
};

}  // namespace vk
