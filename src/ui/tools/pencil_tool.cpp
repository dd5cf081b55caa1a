// "Crayon": a stroke along the mouse, from the press to the release.
#include "tools/tools.h"

namespace vk {

class TPencilTool : public TTool {
 public:
  using TTool::TTool;

  void Press(TPoint at, TColor colour, Qt::KeyboardModifiers) override {
    host_.EditedDocument().BeginStroke(colour);
    host_.EditedDocument().StrokeTo(at);
  }
  void Drag(TPoint at, Qt::KeyboardModifiers) override { host_.EditedDocument().StrokeTo(at); }
  void Release() override { host_.EditedDocument().EndStroke(); }
  // What a stroke drew stays: it is already on the strip.
  void Cancel() override { Release(); }
};

std::unique_ptr<TTool> MakePencilTool(TToolHost& host) {
  return std::make_unique<TPencilTool>(host);
}

}  // namespace vk
