// "Sélection": the rectangle from the press to the mouse is the selection; a click that does not
// move deselects.
#include "tools/tools.h"

namespace vk {

class TSelectTool : public TTool {
 public:
  using TTool::TTool;

  void Press(TPoint at, TColor, Qt::KeyboardModifiers) override {
    from_ = at;
    moved_ = false;
  }
  void Drag(TPoint at, Qt::KeyboardModifiers) override {
    if (!from_) return;
    moved_ = moved_ || !(at == *from_);
    if (moved_) host_.SelectRegion(RegionBetween(*from_, at));
  }
  void Release() override {
    if (from_ && !moved_) host_.SelectRegion(std::nullopt);
    from_.reset();
  }
  void Cancel() override { from_.reset(); }

 private:
  std::optional<TPoint> from_;
  bool moved_ = false;
};

std::unique_ptr<TTool> MakeSelectTool(TToolHost& host) {
  return std::make_unique<TSelectTool>(host);
}

}  // namespace vk
