/*
 * Steps a horizontal bar itself on left and right, leaving other keys to QScrollBar.
 */
#include "widgets/scroll_bar.h"

#include <QKeyEvent>

namespace vk {

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
    // In a right-to-left layout the left key adds a step.
    const bool forwards = (key == Qt::Key_Right) != isRightToLeft();
    triggerAction(forwards ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
    return;
  }
  QScrollBar::keyPressEvent(event);
}

}  // namespace vk
