// "Insérer du texte…": a 30-character text drawn as a strip picture in DejaVu Sans at 12 pixels,
// on one line and a letter per cell, on Qt's offscreen platform. The preview redraws it at every
// keystroke.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "text_render.h"

namespace {

constexpr char kThirtyCharacters[] = "Vornakelpid, une ligne de test";
static_assert(sizeof kThirtyCharacters - 1 == 30);

void BM_RenderText(benchmark::State& state) {
  const vk::TTextRequest asked{QString::fromUtf8(kThirtyCharacters), QStringLiteral("DejaVu Sans"), 12,
                            false, state.range(0) != 0};
  for (auto _ : state) {
    const vk::TBitmap picture = vk::RenderText(asked);
    benchmark::DoNotOptimize(picture.Data());
  }
  state.SetLabel(asked.letterPerCell ? "une lettre par cellule" : "une ligne");
}
BENCHMARK(BM_RenderText)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
