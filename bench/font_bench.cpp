// Fonts out and in: the demo strip's 423 cells as each kind of font file, in memory, beside the
// strip's export to a BMP in memory, which each is held to twice at most; and a font of 423
// glyphs of each kind read from a file (BDF through FreeType) and placed into the strip.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "demo_firmware.h"
#include "font/font_export.h"
#include "font/font_import.h"
#include "picture/bmp_file.h"

namespace {

constexpr vk::TFormat kKinds[] = {vk::TFormat::Bdf, vk::TFormat::Psf,
                                    vk::TFormat::Unifont, vk::TFormat::CHeader};
constexpr const char* kNames[] = {"font.bdf", "font.psf", "font.hex", "font.h"};

void BM_EncodeBmp(benchmark::State& state) {
  const vk::TBitmap strip = vk::demo::DemoStrip();
  for (auto _ : state) benchmark::DoNotOptimize(vk::EncodeBmp(strip));
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMicrosecond);

// The cells of the strip, each at U+E000 + its number, as the file of a kind: 0 BDF, 1 PSF,
// 2 Unifont, 3 C header.
void BM_FontText(benchmark::State& state) {
  const vk::TBitmap strip = vk::demo::DemoStrip();
  const vk::TCharTable table = vk::TCharTable::Private();
  const vk::TFormat kind = kKinds[state.range(0)];
  for (auto _ : state) {
    benchmark::DoNotOptimize(vk::FontText(vk::GlyphsOf(strip, table), kind, vk::kDefaultAscent));
  }
}
BENCHMARK(BM_FontText)->DenseRange(0, 3)->ArgName("kind")->Unit(benchmark::kMicrosecond);

// The export's font of a kind (0 BDF, 1 PSF, 2 Unifont) read from its file and placed into the
// strip, as "font import" does.
void BM_ImportFont(benchmark::State& state) {
  const vk::bench::BenchFolder folder(kNames[state.range(0)]);
  if (!folder.Ok()) {
    state.SkipWithError("mkdtemp");
    return;
  }
  const vk::TBitmap demo = vk::demo::DemoStrip();
  const vk::TCharTable table = vk::TCharTable::Private();
  vk::SaveFont(demo, table, vk::kDefaultAscent, folder.File());
  vk::TBitmap strip(vk::kStripWidth, vk::kStripHeight);
  for (auto _ : state) {
    const vk::TLoadedFont font = vk::LoadFont(folder.File());
    benchmark::DoNotOptimize(vk::PlaceFont(font, table, vk::DefaultAscentOf(font), strip));
  }
  if (!(strip == demo)) state.SkipWithError("the cells did not come back");
}
BENCHMARK(BM_ImportFont)->DenseRange(0, 2)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace
