#include "tools/tools.h"

#include <array>
#include <stdexcept>


namespace vk {

// One file a tool, defining its factory; one row a tool below, in the menu's order.
std::unique_ptr<TTool> MakePencilTool(TToolHost& host);
std::unique_ptr<TTool> MakeLineTool(TToolHost& host);
std::unique_ptr<TTool> MakeRectangleTool(TToolHost& host);
std::unique_ptr<TTool> MakeFillTool(TToolHost& host);
std::unique_ptr<TTool> MakeSelectTool(TToolHost& host);

namespace {

// What the buttons of most tools do, in the status bar.
constexpr char kPaintsBlackAndWhite[] = "gauche : noir, droit : blanc";

// The caption with its access letter (a letter every keyboard types, once in the menu), what
// the buttons do, the key that chooses the tool alone.
const std::array kTools{
    TToolRow{TToolKind::Pencil, "&Crayon", kPaintsBlackAndWhite, Qt::Key_B, MakePencilTool, false},
    TToolRow{TToolKind::Line, "&Ligne", kPaintsBlackAndWhite, Qt::Key_L, MakeLineTool, false},
    TToolRow{TToolKind::Rectangle, "&Rectangle", "gauche : noir, droit : blanc, Maj : plein",
             Qt::Key_U, MakeRectangleTool, false},
    TToolRow{TToolKind::Fill, "Re&mplissage", kPaintsBlackAndWhite, Qt::Key_G, MakeFillTool,
             false},
    TToolRow{TToolKind::Select, "&Sélection", "glisser : sélectionner, clic : désélectionner",
             Qt::Key_M, MakeSelectTool, true},
};

}  // namespace

std::span<const TToolRow> ToolTable() { return kTools; }

const TToolRow& ToolRow(TToolKind kind) {
  for (const TToolRow& row : kTools) {
    if (row.kind == kind) return row;
  }
  throw std::logic_error("a tool kind without a row");
}

std::string ToolText(const TToolRow& row) {
  std::string caption = row.caption;
  std::erase(caption, '&');
  return caption + " — " + row.buttons;
}

}  // namespace vk
