// A bare Qt window of the window's shape, from stock widgets alone: what the window's start is
// measured against, in the same process (view_bench, window_bench) and as a process of its own
// (bare_window).
#pragma once
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "widgets/scroll_bar.h"
#include "widgets/strip_view.h"
#include "window_texts.h"

namespace vk::bench {

// A bare Qt window of the window's shape, built from stock widgets, with none of the program's
// own work (no menu items, no document, no picture); `view` is its 800 x 80 widget.
inline std::unique_ptr<QMainWindow> BareWindow(QWidget*& view) {
  auto window = std::make_unique<QMainWindow>();
  for (const char* title : {text::kMenuFichier, text::kMenuEdition, text::kMenuAffichage}) {
    window->menuBar()->addMenu(QString::fromUtf8(title));
  }
  auto* client = new QWidget(window.get());
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  view = new QWidget(client);
  view->setFixedSize(kViewWidth, kViewHeight);
  column->addWidget(view);
  auto* bar = new QScrollBar(Qt::Horizontal, client);
  bar->setFixedHeight(kScrollBarHeight);
  column->addWidget(bar);
  window->setCentralWidget(client);
  window->statusBar()->showMessage(QString::fromUtf8(text::kStartHint));
  return window;
}

}  // namespace vk::bench
