// The view refresh for one scroll step (at most 50 microseconds), a stroke and an undo, and
// building the window until it is shown and painted (at most 150 milliseconds, the first window
// of the process included).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QMouseEvent>
#include <memory>

#include "dialogs.h"
#include "main_window.h"
#include "strip/strip_codec.h"

namespace {

// Dialogs are cancelled and boxes dropped: nothing here opens one.
class NullUi : public vk::TFormUi {
 public:
  bool Execute(vk::TFileDialog&, QWidget*) override { return false; }
  void ShowError(const QString&, QWidget*) override {}
  void ShowMessage(const QString&, QWidget*) override {}
  vk::TSaveAnswer AskSave(const QString&, QWidget*) override { return vk::TSaveAnswer::Discard; }
  std::optional<QString> AskCell(const std::function<QString(const QString&)>&,
                                 QWidget*) override {
    return std::nullopt;
  }
};

// The first window of the process, which also loads the style, the fonts and the menu bar's
// resources: what the user waits for at start. Registered first so that it runs first.
void BM_FirstWindow(benchmark::State& state) {
  NullUi ui;
  for (auto _ : state) {
    vk::TForm1 form(ui);
    form.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(&form);
  }
}
BENCHMARK(BM_FirstWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// Steps the scroll bar one column forwards, back to 0 after the end.
void StepForwards(vk::TForm1& form) {
  const int position = form.ScrollBar1->value();
  form.ScrollBar1->setValue(position == vk::kLastPosition ? 0 : position + 1);
}

// A shown window holding the demo strip.
struct DemoWindow {
  DemoWindow() {
    form.show();
    QCoreApplication::processEvents();
    form.Document.Open(VK_SOURCE_DIR "/examples/demo.hex");
    form.ScrollBar1Change();
  }
  NullUi ui;
  vk::TForm1 form{ui};
};

void BM_ScrollStep(benchmark::State& state) {
  DemoWindow window;
  vk::TForm1& form = window.form;
  for (auto _ : state) {
    StepForwards(form);
    benchmark::DoNotOptimize(form.Image->Picture().constBits());
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same step with the repaint that follows it on the screen.
void BM_ScrollStepPainted(benchmark::State& state) {
  DemoWindow window;
  vk::TForm1& form = window.form;
  for (auto _ : state) {
    StepForwards(form);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_ScrollStepPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A 100-event stroke across the view, from the press to the release, with its repaints.
void BM_Stroke100Events(benchmark::State& state) {
  DemoWindow window;
  vk::TForm1& form = window.form;
  vk::TStripView* view = form.Image;
  const auto send = [view](QEvent::Type type, QPointF at, Qt::MouseButton button,
                           Qt::MouseButtons held) {
    QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  };
  bool black = true;
  for (auto _ : state) {
    // Each stroke changes its pixels: black and white strokes take turns.
    const Qt::MouseButton button = black ? Qt::LeftButton : Qt::RightButton;
    black = !black;
    send(QEvent::MouseButtonPress, QPointF(2, 2), button, button);
    for (int i = 1; i < 99; ++i) {
      send(QEvent::MouseMove, QPointF(8 * i + 2, (i % 16) * 5 + 2), Qt::NoButton, button);
    }
    send(QEvent::MouseButtonRelease, QPointF(797, 77), button, Qt::NoButton);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_Stroke100Events)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Rows 0 to 6 of the first 143 columns in one stroke, row after row: 1,001 pixels.
void StrokeRows(vk::TStripDocument& document, vk::TColor colour) {
  document.BeginStroke(colour);
  for (int y = 0; y < 7; ++y) {
    document.StrokeTo({y % 2 ? 142 : 0, y});
    document.StrokeTo({y % 2 ? 0 : 142, y});
  }
  document.EndStroke();
}

// "Annuler" after a stroke of 1,000 pixels, with the view's refresh and repaint.
void BM_Undo1000PixelStroke(benchmark::State& state) {
  DemoWindow window;
  vk::TForm1& form = window.form;
  StrokeRows(form.Document, vk::kWhite);
  for (auto _ : state) {
    state.PauseTiming();
    StrokeRows(form.Document, vk::kBlack);
    form.ScrollBar1Change();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form.Annuler1Click();
    QCoreApplication::processEvents();
    if (form.Document.StripBitmap().Pixel(71, 3) != vk::kWhite) {
      state.SkipWithError("the stroke was not undone");
      break;
    }
  }
}
BENCHMARK(BM_Undo1000PixelStroke)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuildAndShowWindow(benchmark::State& state) {
  NullUi ui;
  for (auto _ : state) {
    auto form = std::make_unique<vk::TForm1>(ui);
    form->show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.get());

    state.PauseTiming();
    form.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BuildAndShowWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  vk::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
