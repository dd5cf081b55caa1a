/*
 * Maps a tool kind to a newly made tool bound to the host; lines and rectangles share one factory,
 * told apart by its flag.
 */
#include "tools.h"

namespace vk {

// One file a tool.
std::unique_ptr<TTool> MakeSelectTool(TToolHost& host);
std::unique_ptr<TTool> MakePencilTool(TToolHost& host);
std::unique_ptr<TTool> MakeShapeTool(TToolHost& host, bool rectangle);
std::unique_ptr<TTool> MakeFillTool(TToolHost& host);

std::unique_ptr<TTool> MakeTool(TToolKind kind, TToolHost& host) {
  switch (kind) {
    case TToolKind::Pencil:
      return MakePencilTool(host);
    case TToolKind::Line:
      return MakeShapeTool(host, false);
    case TToolKind::Rectangle:
      return MakeShapeTool(host, true);
    case TToolKind::Fill:
      return MakeFillTool(host);
    case TToolKind::Select:
      return MakeSelectTool(host);
  }
  // Each case returns, so this is reached by a value outside the enumerators: it gets a pencil.
  return MakePencilTool(host);
}

}  // namespace vk
