// The tools of the menu "Outils": each turns the mouse's gestures on the view into edits of the
// document, one change of its history a gesture; the window only switches tools and shows what
// they ask for.
#pragma once

#include <Qt>
#include <memory>
#include <optional>
#include <vector>

#include "document/strip_document.h"
#include "edit/region.h"

namespace vk {

enum class TToolKind { Pencil, Line, Rectangle, Fill, Select };

// What a tool asks of the window.
class TToolHost {
 public:
  virtual ~TToolHost() = default;
  virtual TStripDocument& EditedDocument() = 0;
  // Strip pixels changed by a stroke under way.
  virtual void PointsChanged(const std::vector<TStripPoint>& points) = 0;
  // An edit was recorded: the pixels of `region` may have changed.
  virtual void RegionChanged(TRegion region) = 0;
  // The shape the gesture will draw, shown over the strip until it is drawn; none when empty.
  virtual void ShowShape(const std::vector<TStripPoint>& points, TColor colour) = 0;
  // The selection, or none.
  virtual void SelectRegion(std::optional<TRegion> region) = 0;
};

class TTool {
 public:
  explicit TTool(TToolHost& host) : host_(host) {}
  virtual ~TTool() = default;

  // A button went down on `at`: the left one paints `colour` black, the right one white.
  virtual void Press(TStripPoint at, TColor colour, Qt::KeyboardModifiers modifiers) = 0;
  // The mouse moved with the button held, to `at`, the nearest strip pixel.
  virtual void Drag(TStripPoint at, Qt::KeyboardModifiers modifiers) = 0;
  // The button went up: the gesture ends.
  virtual void Release() = 0;
  // The gesture under way is given up, nothing of it drawn: Escape, another tool.
  virtual void Cancel() {}

 protected:
  TToolHost& host_;
};

std::unique_ptr<TTool> MakeTool(TToolKind kind, TToolHost& host);

}  // namespace vk
