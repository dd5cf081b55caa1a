// The firmware stages: reading and writing the HEX file, decoding and encoding the strip; the
// strip of another version located from the known firmware, beside an export of the known one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_folder.h"
#include "demo_firmware.h"
#include "document/strip_document.h"
#include "firmware/firm_store.h"
#include "firmware/hex_space.h"
#include "strip/strip_codec.h"
#include "strip/strip_place.h"
#include "support/firm_versions.h"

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

// A version of the demo firmware of about 1.2 MB, its code grown before the strip and its
// records cut elsewhere, written to `path`.
vk::test::TFirmVersion WriteVersion(const std::string& path) {
  const vk::test::TFirmVersion known = vk::test::KnownVersion(vk::demo::DemoStrip());
  vk::test::TFirmVersion version = vk::test::Grown(known, known.place.runs[0] - 0x1000, 0x1235);
  const std::string hex = vk::test::HexOf(version.memory, 32);
  if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(hex.data(), 1, hex.size(), out);
    std::fclose(out);
  }
  return version;
}

// "Ouvrir Firmware" then "Exporter en Bmp" of the known firmware: what locate is measured against.
void BM_OpenAndExportKnown(benchmark::State& state) {
  vk::bench::BenchFolder folder("strip.bmp");
  for (auto _ : state) {
    vk::TStripDocument document;
    document.Open(kDemo);
    document.ExportPicture(folder.File());
  }
}
BENCHMARK(BM_OpenAndExportKnown)->Unit(benchmark::kMicrosecond);

// locate: the version read whole, the known firmware opened as the reference, and both runs found.
void BM_LocateVersion(benchmark::State& state) {
  vk::bench::BenchFolder folder("version.hex");
  const vk::test::TFirmVersion version = WriteVersion(folder.File());
  for (auto _ : state) {
    const vk::THexSpace space = vk::LoadHexSpace(folder.File());
    vk::TStripDocument reference;
    reference.Open(kDemo);
    const auto found = vk::LocateStrip(space, reference.StripBitmap());
    if (!found[0].found || found[0].address != version.place.runs[0]) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_LocateVersion)->Unit(benchmark::kMicrosecond);

// "Ouvrir Firmware" of the known firmware, and of a version of it at the place its strip was
// found: the window's open of each, without its paint.
void BM_OpenKnown(benchmark::State& state) {
  for (auto _ : state) {
    vk::TStripDocument document;
    document.Open(kDemo);
    benchmark::DoNotOptimize(document.StripBitmap().Data());
  }
}
BENCHMARK(BM_OpenKnown)->Unit(benchmark::kMicrosecond);

void BM_OpenVersionAtItsPlace(benchmark::State& state) {
  vk::bench::BenchFolder folder("version.hex");
  const vk::test::TFirmVersion version = WriteVersion(folder.File());
  for (auto _ : state) {
    vk::TStripDocument document;
    document.OpenAt(folder.File(), vk::LoadHexSpace(folder.File()), version.place);
    benchmark::DoNotOptimize(document.StripBitmap().Data());
  }
}
BENCHMARK(BM_OpenVersionAtItsPlace)->Unit(benchmark::kMicrosecond);

}  // namespace
