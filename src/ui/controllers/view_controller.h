// "Affichage" and the view: the scroll position, the zoom (keys, menu, Ctrl and the wheel), the
// steps by cell and by page, the wheel, the strip moving under a gesture past an edge, the
// cells' and the pixels' grids, the overview and the tool bar shown or hidden, "Aller à la
// cellule…", the window's size and place as the zoom, the overview and the tool bar ask (and
// given back after them), and the place under the mouse in the status bar.
#pragma once

#include <QPointF>
#include <QPoint>
#include <QSize>
#include <utility>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/window_context.h"

namespace vk {

class TViewController : public TController, private TDocumentListener {
 public:
  explicit TViewController(TWindowContext& context);
  ~TViewController() override;

  void UpdateActions() override;

  void ZoomIn();
  void ZoomOut();
  void NormalSize();
  // Another zoom, keeping the strip column at `anchor` (a point of the view) where it is; no
  // larger than the screen holds.
  void ZoomTo(int zoom, double anchor);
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
  void DocumentChanged(const TDocumentChange& change) override;
  // The preview's characters without a cell, in the status bar while it shows.
  void ShowMissing();
  // The preview took `change` pixels more or less: a window as the preview left it follows.
  void PreviewResized(int change);
  // An action that brings another column to the view's left edge: `step` from the first column
  // shown and the number shown.
  QAction* AddStep(const char* caption, QKeySequence key, int (*step)(int first, int shown));
  // The scroll range for the columns the view shows, then the view refresh.
  void ViewResized();
  void Wheeled(int notches, bool fast);
  void ZoomWheeled(int notches, QPointF at);
  // The largest zoom at which the window, with the parts it shows now, fits on its screen's
  // height.
  int LargestZoomThatFits() const;
  // Moves the window up where its bottom would leave its screen.
  void KeepOnScreen();
  // Lets the window take the size its layouts ask for at once.
  void SettleLayout();
  // The window's size and place before a part grew it, and once it had.
  struct TGrowth {
    QSize size;
    QPoint place;
    QSize grown;
    QPoint grownPlace;
  };
  // Shows or hides a part under or above the view: shown, the window grows to hold it; hidden,
  // the room it took is given back where the user has not resized the window since.
  void ShowPart(QWidget& part, bool shown, TGrowth& growth);
  // The window as it stands now.
  TGrowth Now() const;
  // Gives the window its size and place of `growth` back, unless it was resized meanwhile.
  void GiveBack(const TGrowth& growth);

  // The linear address of each band record's line, read at each open.
  std::vector<std::optional<std::uint32_t>> addresses_;
  TGrowth overviewGrowth_;
  TGrowth toolBarGrowth_;
  TGrowth previewGrowth_;
  bool zooming_ = false;  // the preview follows a zoom
  // The zooms that grew the window, from the least: each one's zoom before, and the growth;
  // a zoom back down to it gives the room back.
  std::vector<std::pair<int, TGrowth>> zoomGrowths_;
};

}  // namespace vk
