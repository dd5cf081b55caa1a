// The window's size and place as its parts ask: as small as they let it be (the view exactly as
// high as the strip's rows), as wide as it started or its parts need, and moved up where its
// bottom would leave its screen. A dimension the user resized keeps the user's size, grown
// where the parts need more; a window the user moved comes back where the user put it. So a
// part, a zoom or a row of the text preview that goes gives back the room it took.
#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

class QMainWindow;

namespace vk {

// Where a window of `length` placed at `place` along one axis of a screen whose room runs from
// `first` to before `end` stands so that it stays on it: moved back as far as the room asks,
// its start kept on the screen.
int KeptOnScreen(int place, int length, int first, int end);

class TWindowFit {
 public:
  // `window` must outlive the fit.
  explicit TWindowFit(QMainWindow& window) : window_(window) {}

  // Takes the window as it stands, sized and placed at start, for the size and place it
  // comes back to; moved first as far as its screen asks to hold it whole.
  void Start();
  // Takes note of what the user did to the window since the last fit: a size or a place of the
  // user's. Before the parts change.
  void Notice();
  // Lets the window's layouts take the sizes their widgets ask for at once.
  void Settle();
  // Sizes and places the window for the parts it shows now. A maximised or full-screen window
  // stays as it is.
  void Fit();

 private:
  QMainWindow& window_;
  int startWidth_ = 0;
  QSize set_;  // the size Fit last gave, or the start's
  // The size the user gave a dimension, once the user resized it.
  std::optional<int> userWidth_;
  std::optional<int> userHeight_;
  QPoint home_;    // where the window stands when nothing moves it up
  QPoint placed_;  // where Fit last put it
};

}  // namespace vk
