// The window's costs under Wine, on the system's own platform, for scripts/bench: from nothing to
// the first paint of the view beside a bare Qt window of the same shape, in alternating rounds,
// and the whole view drawn and painted again, the window 1920 x 1080 at 5x. Prints one line per
// figure, its median in milliseconds:
//   window_to_first_paint 12.3
//   bare_window_to_first_paint 11.9
//   view_repaint_maximised_5x 1.8
//
//   window_bench.exe FIRMWARE.hex [ROUNDS]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench_window.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

// From nothing to the first paint of the widget `build` names as the view: the window `build`
// makes, shown; then the window goes.
template <typename Window>
double ToFirstPaint(const std::function<std::unique_ptr<Window>(QWidget*&)>& build) {
  QElapsedTimer timer;
  timer.start();
  QWidget* view = nullptr;
  std::unique_ptr<Window> window = build(view);
  vk::bench::PaintCounter counter(view);
  window->show();
  vk::bench::UntilPainted(counter);
  const double elapsed = Milliseconds(timer);
  window.reset();
  QCoreApplication::processEvents();
  return elapsed;
}

double WindowToFirstPaint() {
  vk::bench::NullUi ui;
  return ToFirstPaint<vk::TForm1>([&ui](QWidget*& view) {
    auto form = std::make_unique<vk::TForm1>(ui);
    // Not through Parts(), which makes every part, those made when first shown too.
    view = form->findChild<vk::TStripView*>();
    return form;
  });
}

double BareWindowToFirstPaint() { return ToFirstPaint<QMainWindow>(vk::bench::BareWindow); }

}  // namespace

int main(int argc, char** argv) {
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  vk::SetUpApplication(app);
  if (argc < 2) {
    std::fputs("window_bench FIRMWARE.hex [ROUNDS]\n", stderr);
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

  // The first window of the process loads the style and the fonts: left out, as both windows
  // would pay it.
  WindowToFirstPaint();
  BareWindowToFirstPaint();
  std::vector<double> window;
  std::vector<double> bare;
  for (int round = 0; round < rounds; ++round) {
    window.push_back(WindowToFirstPaint());
    bare.push_back(BareWindowToFirstPaint());
  }
  std::printf("window_to_first_paint %.3f\n", Median(window));
  std::printf("bare_window_to_first_paint %.3f\n", Median(bare));

  vk::bench::DemoWindow demo(QSize(1920, 1080), vk::kDefaultZoom, argv[1]);
  std::vector<double> repaint;
  for (int i = 0; i < 20 * rounds; ++i) {
    vk::bench::StepForwards(demo.parts);
    QElapsedTimer timer;
    timer.start();
    demo.parts.view.repaint();
    repaint.push_back(Milliseconds(timer));
  }
  std::printf("view_repaint_maximised_5x %.3f\n", Median(repaint));
  return 0;
}
