// The edits of the strip, as the window runs them: each on the document, its change recorded.
#include <benchmark/benchmark.h>

#include <string>

#include "document/strip_document.h"
#include "edit/transforms.h"
#include "strip/strip_codec.h"

namespace {

const std::string kDemo = std::string(VK_SOURCE_DIR) + "/examples/demo.hex";
constexpr vk::TRegion kWholeStrip{0, 0, vk::kStripWidth, vk::kStripHeight};

// A fill of a one-colour strip covers the whole strip; the colours take turns.
void BM_FillWholeStrip(benchmark::State& state) {
  vk::TStripDocument document;
  document.Open(kDemo);
  document.Transform(kWholeStrip, vk::TTransform::Clear);
  vk::TColor colour = vk::kBlack;
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.Fill({0, 0}, colour));
    colour = colour == vk::kBlack ? vk::kWhite : vk::kBlack;
  }
}
BENCHMARK(BM_FillWholeStrip)->Unit(benchmark::kMicrosecond);

void BM_TransformWholeStrip(benchmark::State& state) {
  vk::TStripDocument document;
  document.Open(kDemo);
  const auto transform = static_cast<vk::TTransform>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(document.Transform(kWholeStrip, transform));
}
BENCHMARK(BM_TransformWholeStrip)
    ->Unit(benchmark::kMicrosecond)
    ->DenseRange(static_cast<int>(vk::TTransform::Clear), static_cast<int>(vk::TTransform::ShiftDown))
    ->ArgName("transform");

// A piece as large as the strip put down, then undone.
void BM_PasteStripPieceWithUndo(benchmark::State& state) {
  vk::TStripDocument document;
  document.Open(kDemo);
  vk::TBitmap piece = document.StripBitmap();
  vk::Transform(piece, kWholeStrip, vk::TTransform::Invert);
  for (auto _ : state) {
    benchmark::DoNotOptimize(document.Put(piece, {0, 0}));
    document.Undo();
  }
}
BENCHMARK(BM_PasteStripPieceWithUndo)->Unit(benchmark::kMicrosecond);

}  // namespace
