#include "window_fit.h"

#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>

namespace vk {

int KeptOnScreen(int place, int length, int first, int end) {
  return std::max(first, std::min(place, end - length));
}

void TWindowFit::Start() {
  // Where the screen is too small for the window at its place (a laptop at 150 %: 801 of its
  // 910 points wide), moved left and up as far as it asks, so that it starts whole on it.
  if (const QScreen* screen = window_.screen(); screen != nullptr) {
    const QRect room = screen->availableGeometry();
    const QSize frame = window_.frameGeometry().size();
    const QPoint place(
        KeptOnScreen(window_.x(), frame.width(), room.left(), room.right() + 1),
        KeptOnScreen(window_.y(), frame.height(), room.top(), room.bottom() + 1));
    if (place != window_.pos()) window_.move(place);
  }
  set_ = window_.size();
  startWidth_ = set_.width();
  home_ = placed_ = window_.pos();
}

void TWindowFit::Settle() {
  if (QWidget* client = window_.centralWidget(); client != nullptr && client->layout() != nullptr) {
    client->layout()->activate();
  }
  window_.layout()->activate();
}

void TWindowFit::Notice() {
  if (window_.isMaximized() || window_.isFullScreen()) return;
  // A size that Fit did not give, and that the parts' least size did not force, is the user's.
  const QSize least = window_.minimumSizeHint();
  const QSize now = window_.size();
  if (now.width() != set_.width() && now.width() != least.width()) userWidth_ = now.width();
  if (now.height() != set_.height() && now.height() != least.height()) userHeight_ = now.height();
  if (window_.pos() != placed_) home_ = window_.pos();
}

void TWindowFit::Fit() {
  Settle();
  if (window_.isMaximized() || window_.isFullScreen()) return;
  // The least size the parts let the window have: the view exactly as high as the strip's rows.
  const QSize least = window_.minimumSizeHint();
  const QSize wanted(std::max(userWidth_.value_or(startWidth_), least.width()),
                     std::max(userHeight_.value_or(least.height()), least.height()));
  if (wanted != window_.size()) window_.resize(wanted);
  set_ = window_.size();

  // Where the user left it, moved up and left as far as the screen asks, its top left corner
  // kept on the screen.
  QPoint place = home_;
  if (const QScreen* screen = window_.screen(); screen != nullptr) {
    const QRect room = screen->availableGeometry();
    const QSize frame = window_.frameGeometry().size() - window_.size() + set_;
    place.setY(KeptOnScreen(place.y(), frame.height(), room.top(), room.bottom() + 1));
    // Only where a part made it wider than the room right of where it stood.
    if (place.x() + frame.width() > room.right() + 1 && set_.width() > startWidth_) {
      place.setX(KeptOnScreen(place.x(), frame.width(), room.left(), room.right() + 1));
    }
  }
  if (place != window_.pos()) window_.move(place);
  placed_ = window_.pos();
}

}  // namespace vk
