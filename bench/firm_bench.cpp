// The firmware stages: reading and writing the HEX file, decoding and encoding the strip.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "demo_firmware.h"
#include "firmware/firm_store.h"
#include "strip/strip_codec.h"

namespace {

const std::string kDemo = std::string(VK_SOURCE_DIR) + "/examples/demo.hex";

void BM_LoadFirm(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vk::LoadFirm(kDemo));
  state.SetBytesProcessed(state.iterations() * 1187632);
}
BENCHMARK(BM_LoadFirm)->Unit(benchmark::kMicrosecond);

void BM_SaveFirm(benchmark::State& state) {
  const vk::TFirm firm = vk::LoadFirm(kDemo);
  std::string folder = "/tmp/vk-bench-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("mkdtemp");
    return;
  }
  const std::string target = folder + "/saved.hex";
  for (auto _ : state) vk::SaveFirm(firm, target);
  ::unlink(target.c_str());
  ::rmdir(folder.c_str());
}
BENCHMARK(BM_SaveFirm)->Unit(benchmark::kMicrosecond);

void BM_DecodeStrip(benchmark::State& state) {
  const vk::TFirm firm = vk::LoadFirm(kDemo);
  for (auto _ : state) {
    vk::TBitmap strip(vk::kStripWidth, vk::kStripHeight);
    vk::DecodeStrip(firm, strip);
    benchmark::DoNotOptimize(strip.Data());
  }
}
BENCHMARK(BM_DecodeStrip)->Unit(benchmark::kMicrosecond);

void BM_EncodeStrip(benchmark::State& state) {
  vk::TFirm firm = vk::LoadFirm(kDemo);
  const vk::TBitmap strip = vk::demo::DemoStrip();
  for (auto _ : state) {
    vk::EncodeStrip(firm, strip);
    benchmark::DoNotOptimize(firm.Line(1380).data());
  }
}
BENCHMARK(BM_EncodeStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
