// The view's horizontal scroll bar, whose left and right arrow keys move the way they point.
// QScrollBar inverts its controls so that the wheel and the down key move forwards, and on a
// horizontal bar that also swaps the left and right keys.
#pragma once

#include <QScrollBar>

class QKeyEvent;

namespace vk {

inline constexpr int kScrollBarHeight = 16;

class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vk
