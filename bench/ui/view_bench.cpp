// The window's costs on Qt's offscreen platform: the view refresh for one scroll step, the
// repaint of a maximised view at 5x and at 1x, a stroke event until its pixels are painted at
// any zoom, the overview after a stroke event and whole, a stroke and an undo, and the window's
// start until its first paint beside a bare Qt window's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <memory>

#include "bench_window.h"
#include "dialogs.h"
#include "main_window.h"
#include "strip/strip_codec.h"
#include "window_texts.h"

namespace {

using vk::bench::DemoWindow;
using vk::bench::NullUi;
using vk::bench::PaintCounter;
using vk::bench::StepForwards;
using vk::bench::UntilPainted;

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

// From nothing to the first paint: the program's window (its view painted), and a bare Qt
// window of the same shape built from stock widgets, with none of the program's own work (no
// menu items, no document, no picture), measured the same way in the same run.
void BM_WindowToFirstPaint(benchmark::State& state) {
  NullUi ui;
  for (auto _ : state) {
    auto form = std::make_unique<vk::TForm1>(ui);
    // Not through Parts(), which makes every part, those made when first shown too.
    PaintCounter counter(form->findChild<vk::TStripView*>());
    form->show();
    UntilPainted(counter);
    state.PauseTiming();
    form.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BareWindowToFirstPaint(benchmark::State& state) {
  for (auto _ : state) {
    QWidget* view = nullptr;
    std::unique_ptr<QMainWindow> window = vk::bench::BareWindow(view);
    PaintCounter counter(view);
    window->show();
    UntilPainted(counter);
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareWindowToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ScrollStep(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  for (auto _ : state) {
    StepForwards(form);
    benchmark::DoNotOptimize(form.view.Picture().constBits());
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same step with the repaint that follows it on the screen.
void BM_ScrollStepPainted(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  for (auto _ : state) {
    StepForwards(form);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_ScrollStepPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The whole view drawn again and painted, the window maximised on a 1920 x 1080 screen, at the
// zoom given (5x, and 1x where it shows 1,919 columns); then at 1x on a screen as wide as the
// whole strip.
void BM_ViewRepaintMaximised(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  const int width = static_cast<int>(state.range(1));
  DemoWindow window(QSize(width, 1080), zoom);
  vk::TWindowParts& form = window.parts;
  for (auto _ : state) {
    StepForwards(form);
    form.view.repaint();
  }
  state.counters["columns"] = form.view.ColumnsShown();
}
BENCHMARK(BM_ViewRepaintMaximised)
    ->Args({5, 1920})
    ->Args({1, 1920})
    ->Args({1, vk::kStripWidth + 1})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same at 32x with the cells' and the points' grids drawn over the view.
void BM_ViewRepaintMaximisedWithGrids(benchmark::State& state) {
  DemoWindow window(QSize(1920, 1080), 32);
  vk::TWindowParts& form = window.parts;
  form.views.Grilledescellules1->trigger();
  form.views.GrilleDesPoints->trigger();
  for (auto _ : state) {
    StepForwards(form);
    form.view.repaint();
  }
  state.counters["zoom"] = form.view.Zoom();
}
BENCHMARK(BM_ViewRepaintMaximisedWithGrids)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Sends mouse events to the view.
void Send(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons held) {
  QMouseEvent event(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

// One mouse move of a stroke, from the event to its pixels painted in the view, at the zoom
// given; the moves go back and forth along a row with the button held, each painting anew.
void BM_StrokeEventPainted(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  DemoWindow window(QSize(), zoom);
  vk::TWindowParts& form = window.parts;
  vk::TStripView* view = &form.view;
  PaintCounter counter(view);
  const double y = view->Top() + zoom * 7.5;
  const int columns = std::min(view->ColumnsShown(), 40);
  bool black = true;
  int x = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Qt::MouseButton button = black ? Qt::LeftButton : Qt::RightButton;
    if (x == 0) Send(view, QEvent::MouseButtonPress, QPointF(zoom / 2.0, y), button, button);
    ++x;
    state.ResumeTiming();
    Send(view, QEvent::MouseMove, QPointF(zoom * (x + 0.5), y), Qt::NoButton, button);
    UntilPainted(counter);
    state.PauseTiming();
    if (x == columns - 1) {
      Send(view, QEvent::MouseButtonRelease, QPointF(zoom * (x + 0.5), y), button, Qt::NoButton);
      x = 0;
      black = !black;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StrokeEventPainted)
    ->Arg(1)
    ->Arg(5)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Turns the overview on, as F9 does, and lets the window grow to hold it.
void ShowOverview(vk::TWindowParts& form) {
  form.views.Apercudescellules1->setChecked(true);
  form.views.ToggleOverview();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The overview after one stroke event: the cell touched drawn again and painted.
void BM_OverviewAfterStrokeEvent(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  ShowOverview(form);
  PaintCounter counter(&form.overview);
  vk::TStripView* view = &form.view;
  form.workspace.Document().BeginStroke(vk::kBlack);
  bool black = true;
  int x = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++x == 16) {
      x = 1;
      black = !black;
      form.workspace.Document().EndStroke();
      form.workspace.Document().BeginStroke(black ? vk::kBlack : vk::kWhite);
    }
    const std::vector<vk::TPoint> changed = form.workspace.Document().StrokeTo({x, 7});
    view->RepaintPoints(changed);
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form.overview.RefreshCells({0});
    UntilPainted(counter);
  }
  form.workspace.Document().EndStroke();
}
BENCHMARK(BM_OverviewAfterStrokeEvent)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The overview drawn again whole and painted: after an open, an import or an undo.
void BM_OverviewFullRepaint(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  ShowOverview(form);
  for (auto _ : state) {
    form.overview.RefreshAll();
    form.overview.repaint();
  }
}
BENCHMARK(BM_OverviewFullRepaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 100-event stroke across the view, from the press to the release, with its repaints.
void BM_Stroke100Events(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  vk::TStripView* view = &form.view;
  bool black = true;
  for (auto _ : state) {
    // Each stroke changes its pixels: black and white strokes take turns.
    const Qt::MouseButton button = black ? Qt::LeftButton : Qt::RightButton;
    black = !black;
    Send(view, QEvent::MouseButtonPress, QPointF(2, 2), button, button);
    for (int i = 1; i < 99; ++i) {
      Send(view, QEvent::MouseMove, QPointF(8 * i + 2, (i % 16) * 5 + 2), Qt::NoButton, button);
    }
    Send(view, QEvent::MouseButtonRelease, QPointF(797, 77), button, Qt::NoButton);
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
  vk::TWindowParts& form = window.parts;
  StrokeRows(form.workspace.Document(), vk::kWhite);
  for (auto _ : state) {
    state.PauseTiming();
    StrokeRows(form.workspace.Document(), vk::kBlack);
    form.views.ShowFromScrollBar();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    form.edits.Undo();
    QCoreApplication::processEvents();
    if (form.workspace.Document().StripBitmap().Pixel(71, 3) != vk::kWhite) {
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

// The text preview of a 60-character line after one stroke event in a cell it shows: from the
// stroke's point to the preview painted again.
void BM_TextPreviewFollowsStroke(benchmark::State& state) {
  DemoWindow window;
  vk::TWindowParts& form = window.parts;
  for (int cell = 0; cell < 60; ++cell)
    form.workspace.Characters().Set(cell, U'0' + static_cast<char32_t>(cell));
  form.views.ApercuDuTexte->setChecked(true);
  form.views.TogglePreview();
  QString line;
  for (int i = 0; i < 60; ++i) line += QChar(u'0' + (i * 7) % 60);
  form.preview.Entry().setPlainText(line);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  PaintCounter counter(&form.preview.Drawing());
  form.workspace.Document().BeginStroke(vk::kBlack);
  bool black = true;
  int x = 0;
  for (auto _ : state) {
    if (++x == 16) {
      state.PauseTiming();
      x = 1;
      black = !black;
      form.workspace.Document().EndStroke();
      form.workspace.Document().BeginStroke(black ? vk::kBlack : vk::kWhite);
      state.ResumeTiming();
    }
    form.workspace.Document().StrokeTo({x, 7});
    UntilPainted(counter);
  }
  form.workspace.Document().EndStroke();
}
BENCHMARK(BM_TextPreviewFollowsStroke)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Qt's offscreen platform, on a 1920 x 1080 screen (its own would be 800 x 600).
  QTemporaryFile screens;
  if (screens.open()) {
    screens.write(R"({"screens": [{"name": "vk", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.flush();
  }
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
  vk::UseFrenchLocale();
  QApplication app(argc, argv);
  vk::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
