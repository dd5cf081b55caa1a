// "Affichage" and the view: the scroll position, the zoom (keys, menu, Ctrl and the wheel), the
// steps by cell and by page, the wheel, the strip moving under a gesture past an edge, the
// cells' and the pixels' grids, the overview, the characters, the text preview and the tool bar
// shown or hidden, "Aller à la cellule…", the window's size and place as the zoom and the parts
// ask (never past the screen, and given back after them), and the place under the mouse in the
// status bar.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "controllers/controller.h"
#include "document/workspace.h"
#include "later.h"
#include "widgets/cell_overview.h"
#include "widgets/overview_pane.h"
#include "widgets/scroll_bar.h"
#include "widgets/status_line.h"
#include "widgets/strip_view.h"
#include "widgets/text_preview.h"
#include "window_fit.h"

class QMainWindow;
class QToolBar;

namespace vk {

class TViewController : public TController, public TViewPlace {
 public:
  // The parts it shows and hides, `window` sized and placed for them.
  TViewController(TWorkspace& workspace, TStripView& view, TScrollBar& scrollBar,
                  TCellOverview& overview, TLater<TOverviewPane>& overviewPane,
                  TLater<TTextPreview>& preview, TStatusLine& status, TLater<QToolBar>& toolBar,
                  QMainWindow& window, TFormUi& ui);
  ~TViewController() override;

  // The view refresh: the strip from the scroll position, the overview's outline with it.
  void ShowFromScrollBar();
  void ShowColumn(int column) override;
  void KeepInView(const TRegion& r) override;

  void ZoomIn();
  void ZoomOut();
  void NormalSize();
  // The user's zoom, keeping the strip column at `anchor` (a point of the view) where it is; no
  // larger than the screen holds.
  void ZoomTo(int zoom, double anchor);
  // Takes the window as it stands at start for the size and place it comes back to.
  void StartFit() { fit_.Start(); }
  void ToggleOverview();
  void ToggleToolBar();
  void ToggleCharacters();
  void TogglePreview();
  void GoToCell();
  void ToggleGrid();
  void TogglePointGrid();
  // What the status bar says of a strip pixel.
  QString PointText(TPoint p) const;

  QAction* const ZoomAvant1;
  QAction* const ZoomArriere1;
  QAction* const TailleNormale1;
  QAction* const Apercudescellules1;
  QAction* const Allerlacellule1;
  QAction* const CellulePrecedente1;
  QAction* const CelluleSuivante1;
  QAction* const PagePrecedente1;
  QAction* const PageSuivante1;
  QAction* const Grilledescellules1;
  QAction* const GrilleDesPoints;
  QAction* const BarreDOutils;
  QAction* const CaracteresDesCellules;
  QAction* const ApercuDuTexte;

 private:
  // The zoom's items as the zoom and the room on the screen ask.
  void UpdateActions();
  // The preview's characters without a cell, in the status bar while it shows.
  void ShowMissing();
  // An action that brings another column to the view's left edge: `step` from the first column
  // shown and the number shown.
  QAction* AddStep(const char* caption, QKeySequence key, int (*step)(int first, int shown));
  // The scroll range for the columns the view shows, then the view refresh.
  void ViewResized();
  void Wheeled(int notches, bool fast);
  void ZoomWheeled(int notches, QPointF at);
  // The largest zoom at which the window, with the parts it shows now, fits on its screen's
  // height: the text preview with one row, the overview whole where the screen can hold it at
  // some zoom, or else with its least rows.
  int LargestZoomThatFits() const;
  // The height the view, the preview's rows and the overview may take together on the screen.
  int Room() const;
  // Another zoom, keeping the strip column at `anchor` (a point of the view) where it is.
  void SetZoom(int zoom, double anchor);
  // The parts shown or their heights changed: the zoom, where `zoomMayChange`, comes down to
  // what the screen holds or back up to the one chosen; the preview's rows and the overview take
  // the room left, the preview giving way first; the window fits them.
  void Refit(bool zoomMayChange);
  // Shows or hides a part under or above the view, then refits.
  void ShowPart(QWidget& part, bool shown);

  TWorkspace& workspace_;
  TStripView& view_;
  TScrollBar& scrollBar_;
  TCellOverview& overview_;
  TLater<TOverviewPane>& overviewPane_;  // made when first shown
  TLater<TTextPreview>& preview_;        // made when first shown
  TStatusLine& status_;
  TLater<QToolBar>& toolBar_;  // made when first shown
  QMainWindow& mainWindow_;
  TWindowFit fit_;
  // The zoom the user chose last: a part that took the zoom down gives it back when it goes.
  int chosenZoom_ = kDefaultZoom;
  bool fitting_ = false;  // a refit under way, which the parts' changes it makes do not repeat
};

}  // namespace vk
