// "Outils" and the mouse: the menu built from the tools' table, the tool in use, the gestures
// of the mouse on the view (a floating piece held and dragged, or the tool's, which the
// workspace knows is under way), and the cells chosen in the overview.
#pragma once

#include <QActionGroup>
#include <memory>

#include "controllers/controller.h"
#include "document/workspace.h"
#include "tools/tools.h"

namespace vk {

class TCellOverview;
class TStatusLine;
class TStripView;

class TToolController : public TController, private TToolHost, private TGesture {
 public:
  TToolController(TWorkspace& workspace, TStripView& view, TCellOverview& overview,
                  TViewPlace& place, TStatusLine& status, TFormUi& ui, QWidget& window);
  ~TToolController() override;

  void Choose(TToolKind kind);
  TToolKind Kind() const { return kind_; }
  // The menu item of a tool.
  QAction* Action(TToolKind kind) const;

  // Checkable, one checked: the table's rows in their order.
  QActionGroup* const Tools;

 private:
  // The mouse on the view: a gesture while a button is down.
  void Pressed(TPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void Dragged(TPoint point, Qt::KeyboardModifiers modifiers);
  void Released();
  // A cell of the overview clicked or dragged on: brought into view, and with "Sélection"
  // selected, Shift extending the selection to a range of cells.
  void OverviewChosen(int cell, bool pressed, Qt::KeyboardModifiers modifiers);
  // TGesture: the gesture under way is given up.
  void EndGesture() override;

  // TToolHost
  TStripDocument& EditedDocument() override { return workspace_.Document(); }
  void ShowShape(const std::vector<TPoint>& points, TColor colour) override;
  void SelectRegion(std::optional<TRegion> region) override;

  TWorkspace& workspace_;
  TStripView& view_;
  TCellOverview& overview_;
  TViewPlace& place_;
  TStatusLine& status_;
  TToolKind kind_ = TToolKind::Pencil;
  std::unique_ptr<TTool> tool_;
  int overviewAnchor_ = -1;  // the cell a range chosen in the overview starts from
  std::optional<TRegion> overviewSelection_;  // the selection the overview made last
};

}  // namespace vk
