// "Ligne" and "Rectangle": the shape from the press to the mouse is shown while the button is
// held, and drawn at the release. A rectangle is filled while Shift is held.
#include "edit/shapes.h"
#include "tools/tools.h"

namespace vk {

class TShapeTool : public TTool {
 public:
  TShapeTool(TToolHost& host, bool rectangle) : TTool(host), rectangle_(rectangle) {}

  void Press(TPoint at, TColor colour, Qt::KeyboardModifiers modifiers) override {
    from_ = at;
    colour_ = colour;
    Drag(at, modifiers);
  }
  void Drag(TPoint at, Qt::KeyboardModifiers modifiers) override {
    if (!from_) return;
    to_ = at;
    filled_ = (modifiers & Qt::ShiftModifier) != 0;
    host_.ShowShape(Points(), colour_);
  }
  void Release() override {
    if (!from_) return;
    const std::vector<TPoint> points = Points();
    Cancel();
    host_.EditedDocument().Draw(points, colour_);
  }
  void Cancel() override {
    from_.reset();
    host_.ShowShape({}, colour_);
  }

 private:
  std::vector<TPoint> Points() const {
    return rectangle_ ? RectanglePoints(*from_, to_, filled_) : LinePoints(*from_, to_);
  }

  const bool rectangle_;
  std::optional<TPoint> from_;
  TPoint to_;
  TColor colour_ = kBlack;
  bool filled_ = false;
};

std::unique_ptr<TTool> MakeLineTool(TToolHost& host) {
  return std::make_unique<TShapeTool>(host, false);
}

std::unique_ptr<TTool> MakeRectangleTool(TToolHost& host) {
  return std::make_unique<TShapeTool>(host, true);
}

}  // namespace vk
