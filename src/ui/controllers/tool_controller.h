// "Outils" and the mouse: the menu built from the tools' table, the tool in use, the gestures
// of the mouse on the view (a floating piece held and dragged, or the tool's), and the cells
// chosen in the overview.
#pragma once

#include <QActionGroup>
#include <memory>

#include "controllers/window_context.h"
#include "tools/tools.h"

namespace vk {

class TToolController : public TController, private TToolHost {
 public:
  explicit TToolController(TWindowContext& context);
  ~TToolController() override;

  void UpdateActions() override {}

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
  // The gesture under way is given up, or ended where it is.
  void EndGesture();

  // TToolHost
  TStripDocument& EditedDocument() override { return ctx_.document; }
  void ShowShape(const std::vector<TPoint>& points, TColor colour) override;
  void SelectRegion(std::optional<TRegion> region) override;

  TToolKind kind_ = TToolKind::Pencil;
  std::unique_ptr<TTool> tool_;
  int overviewAnchor_ = -1;  // the cell a range chosen in the overview starts from
  std::optional<TRegion> overviewSelection_;  // the selection the overview made last
};

}  // namespace vk
