// What the window's benchmarks share, on Linux (view_bench) and under Wine (window_bench): a
// window whose dialogs are all cancelled, a paint counter, and a shown window holding the demo
// strip; the bare Qt window of the window's shape is in bare_window.h.
#pragma once
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QObject>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSize>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "bare_window.h"
#include "dialogs.h"
#include "main_window.h"
#include "window_texts.h"

namespace vk::bench {

// Dialogs are cancelled and boxes dropped: nothing here opens one.
class NullUi : public TFormUi {
 public:
  bool Execute(TFileDialog&, QWidget*) override { return false; }
  void ShowError(const QString&, QWidget*) override {}
  void ShowMessage(const QString&, QWidget*) override {}
  TSaveAnswer AskSave(const QString&, QWidget*) override { return TSaveAnswer::Discard; }
  bool AskOtherName(const QString&, QWidget*) override { return false; }
  TLocateAnswer AskLocate(const QString&, bool asIs, QWidget*) override {
    return asIs ? TLocateAnswer::AsIs : TLocateAnswer::Cancel;
  }
  std::optional<TStripPlace> AskStripPlace(const THexSpace&, const TStripPlace&, int,
                                           QWidget*) override {
    return std::nullopt;
  }
  std::optional<QString> AskEntry(const TEntryRequest&, const std::function<QString(const QString&)>&,
                                  QWidget*) override {
    return std::nullopt;
  }
  std::optional<int> AskAscent(const QString&, int, QWidget*) override { return std::nullopt; }
  bool AskFillFont(TTextRequest&, int, QWidget*) override { return false; }
  bool AskText(TTextRequest&, int, QWidget*) override { return false; }
};

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Runs the event loop until `counter` has seen another paint.
inline void UntilPainted(const PaintCounter& counter) {
  const int before = counter.paints;
  for (int i = 0; i < 1000 && counter.paints == before; ++i) QCoreApplication::processEvents();
}

// Steps the scroll bar one column forwards, back to 0 after the end.
inline void StepForwards(TWindowParts& form) {
  const int position = form.scrollBar.value();
  form.scrollBar.setValue(position == form.scrollBar.maximum() ? 0 : position + 1);
}

// A shown window holding the firmware `firmware`, `size` on the screen (the described size by
// default), at `zoom`.
struct DemoWindow {
  explicit DemoWindow(QSize size = QSize(), int zoom = kDefaultZoom,
                      const char* firmware = VK_SOURCE_DIR "/examples/demo.hex") {
    form.show();
    if (size.isValid()) form.resize(size);
    QCoreApplication::processEvents();
    parts.workspace.Document().Open(firmware);
    while (parts.view.Zoom() < zoom) parts.views.ZoomIn();
    while (parts.view.Zoom() > zoom) parts.views.ZoomOut();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    form.ScrollBar1Change();
  }
  NullUi ui;
  TForm1 form{ui};
  TWindowParts parts = form.Parts();
};

}  // namespace vk::bench
