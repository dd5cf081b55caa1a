#include "tools/tools.h"

#include <array>
#include <stdexcept>

#include "window_texts.h"

namespace vk {

// One file a tool.
std::unique_ptr<TTool> MakePencilTool(TToolHost& host);
std::unique_ptr<TTool> MakeLineTool(TToolHost& host);
std::unique_ptr<TTool> MakeRectangleTool(TToolHost& host);
std::unique_ptr<TTool> MakeFillTool(TToolHost& host);
std::unique_ptr<TTool> MakeSelectTool(TToolHost& host);

namespace {

const std::array kTools{
    TToolRow{TToolKind::Pencil, text::kCrayon, text::kPaintsBlackAndWhite, Qt::Key_B,
             MakePencilTool, false},
    TToolRow{TToolKind::Line, text::kLigne, text::kPaintsBlackAndWhite, Qt::Key_L, MakeLineTool,
             false},
    TToolRow{TToolKind::Rectangle, text::kRectangle, text::kRectangleButtons, Qt::Key_U,
             MakeRectangleTool, false},
    TToolRow{TToolKind::Fill, text::kRemplissage, text::kPaintsBlackAndWhite, Qt::Key_G,
             MakeFillTool, false},
    TToolRow{TToolKind::Select, text::kSelection, text::kSelectionButtons, Qt::Key_M,
             MakeSelectTool, true},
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
