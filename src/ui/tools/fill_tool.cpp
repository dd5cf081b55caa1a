// "Remplissage": the area under the press, filled at once.
#include "tools/tools.h"

namespace vk {

class TFillTool : public TTool {
 public:
  using TTool::TTool;

  void Press(TPoint at, TColor colour, Qt::KeyboardModifiers) override {
    host_.EditedDocument().Fill(at, colour);
  }
  void Drag(TPoint, Qt::KeyboardModifiers) override {}
  void Release() override {}
};

std::unique_ptr<TTool> MakeFillTool(TToolHost& host) { return std::make_unique<TFillTool>(host); }

}  // namespace vk
