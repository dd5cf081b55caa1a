// A bare Qt program with a window of the program's shape (the three menu titles, an 800 x 80
// widget, a scroll bar, a status bar message) and none of its work: what the window's start is
// measured against, process against process (scripts/lib/first_paint.py).
#include "bare_window.h"

#include <QApplication>
#include <QMainWindow>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget* view = nullptr;
  const std::unique_ptr<QMainWindow> window = vk::bench::BareWindow(view);
  window->show();
  return app.exec();
}
