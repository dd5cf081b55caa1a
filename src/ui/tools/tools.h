// The tools of the menu "Outils": each turns the mouse's gestures on the view into edits of the
// document, one change of its history a gesture. The document tells the view of what they
// changed; the tools' controller only switches tools and shows what they ask for.
//
// A new tool is one file, defining its factory, and one row of the table in tools.cpp.
#pragma once

#include <Qt>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/strip_document.h"
#include "picture/region.h"

namespace vk {

enum class TToolKind { Pencil, Line, Rectangle, Fill, Select };

// What a tool asks of the window.
class TToolHost {
 public:
  virtual ~TToolHost() = default;
  virtual TStripDocument& EditedDocument() = 0;
  // The shape the gesture will draw, shown over the strip until it is drawn; none when empty.
  virtual void ShowShape(const std::vector<TPoint>& points, TColor colour) = 0;
  // The selection, or none.
  virtual void SelectRegion(std::optional<TRegion> region) = 0;
};

class TTool {
 public:
  explicit TTool(TToolHost& host) : host_(host) {}
  virtual ~TTool() = default;

  // A button went down on `at`: the left one paints `colour` black, the right one white.
  virtual void Press(TPoint at, TColor colour, Qt::KeyboardModifiers modifiers) = 0;
  // The mouse moved with the button held, to `at`, the nearest strip pixel.
  virtual void Drag(TPoint at, Qt::KeyboardModifiers modifiers) = 0;
  // The button went up: the gesture ends.
  virtual void Release() = 0;
  // The gesture under way is given up, nothing of it drawn: Escape, another tool.
  virtual void Cancel() {}

 protected:
  TToolHost& host_;
};

// A row of the tools' table: the menu "Outils" lists the rows in their order.
struct TToolRow {
  TToolKind kind;
  const char* caption;  // the menu item's, with its access letter
  const char* buttons;  // what the mouse's buttons do, in the status bar
  Qt::Key key;          // chooses the tool, alone
  std::unique_ptr<TTool> (*make)(TToolHost& host);
  bool apart;  // a separator before it in the menu
};

std::span<const TToolRow> ToolTable();
// The row of a kind.
const TToolRow& ToolRow(TToolKind kind);
// "Crayon — gauche : noir, droit : blanc": the tool and what the buttons do with it.
std::string ToolText(const TToolRow& row);

}  // namespace vk
