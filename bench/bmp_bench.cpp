// BMP and PNG files of the strip: reading 24-bit and 1-bit BMP files, and 1-bit and RGB PNG files,
// from memory and from disk; writing the strip's 32-bit BMP and 1-bit PNG to memory and to disk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "bench_folder.h"
#include "demo_firmware.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The demo strip as a bottom-up BMP of 24 bits, or of 1 bit with a black and white table.
std::string StripBmp(int bits) {
  const vk::TBitmap strip = vk::demo::DemoStrip();
  const std::uint32_t width = static_cast<std::uint32_t>(strip.Width());
  const std::uint32_t stride = (width * static_cast<std::uint32_t>(bits) + 31) / 32 * 4;
  const std::uint32_t table = bits == 1 ? 8 : 0;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + table;
  const std::uint32_t image = stride * static_cast<std::uint32_t>(strip.Height());
  std::string out = "BM";
  for (std::uint32_t v : {offset + image, 0u, offset, kInfoHeaderSize, width}) Put32(out, v);
  Put32(out, static_cast<std::uint32_t>(strip.Height()));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  for (std::uint32_t v : {0u, image, 0u, 0u, 0u, 0u}) Put32(out, v);
  if (bits == 1) {
    Put32(out, 0x000000);
    Put32(out, 0xFFFFFF);
  }
  for (int y = strip.Height() - 1; y >= 0; --y) {
    std::string row(stride, '\0');
    for (int x = 0; x < strip.Width(); ++x) {
      const vk::TColor c = strip.Pixel(x, y);
      if (bits == 1) {
        if (c != vk::kBlack) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
      } else {
        for (int i = 0; i < 3; ++i) row[3 * x + i] = static_cast<char>(c >> (8 * i));
      }
    }
    out += row;
  }
  return out;
}

void BM_DecodeBmp(benchmark::State& state) {
  const std::string bytes = StripBmp(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vk::DecodeBmp(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeBmp)->Arg(24)->Arg(1)->ArgName("bits")->Unit(benchmark::kMicrosecond);

// Loads `bytes` from a file with `load`, again and again.
void LoadFromDisk(benchmark::State& state, const std::string& bytes,
                  vk::TBitmap (*load)(const std::string&)) {
  vk::bench::BenchFolder folder("bande.bmp");
  if (!folder.Ok()) {
    state.SkipWithError("mkdtemp");
    return;
  }
  std::ofstream(folder.File(), std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  for (auto _ : state) benchmark::DoNotOptimize(load(folder.File()));
}

// Saves the demo strip with `save`, again and again.
template <class Save>
void SaveToDisk(benchmark::State& state, Save save) {
  vk::bench::BenchFolder folder("bande.bmp");
  if (!folder.Ok()) {
    state.SkipWithError("mkdtemp");
    return;
  }
  const vk::TBitmap strip = vk::demo::DemoStrip();
  for (auto _ : state) save(strip, folder.File());
}

void BM_LoadBmpFile(benchmark::State& state) {
  LoadFromDisk(state, StripBmp(static_cast<int>(state.range(0))), vk::LoadBmpFile);
}
BENCHMARK(BM_LoadBmpFile)->Arg(24)->Arg(1)->ArgName("bits")->Unit(benchmark::kMicrosecond);

void BM_EncodeBmp(benchmark::State& state) {
  const vk::TBitmap strip = vk::demo::DemoStrip();
  for (auto _ : state) benchmark::DoNotOptimize(vk::EncodeBmp(strip));
}
BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMicrosecond);

void BM_SaveBmpFile(benchmark::State& state) {
  SaveToDisk(state, [](const vk::TBitmap& strip, const std::string& path) {
    vk::SaveBmpFile(strip, path);
  });
}
BENCHMARK(BM_SaveBmpFile)->Unit(benchmark::kMicrosecond);

// The demo strip as a PNG: the program's 1-bit form, or 8-bit RGB as many paint programs save.
std::string StripPng(bool rgb) {
  vk::TPngFormat format;
  if (rgb) {
    format.colourType = vk::TPngColourType::Rgb;
    format.bitDepth = 8;
    format.palette.clear();
  }
  return vk::EncodePng(vk::demo::DemoStrip(), format);
}

void BM_DecodePng(benchmark::State& state) {
  const std::string bytes = StripPng(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(vk::DecodePng(bytes));
}
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->ArgName("rgb")->Unit(benchmark::kMicrosecond);

void BM_LoadPngFile(benchmark::State& state) {
  LoadFromDisk(state, StripPng(state.range(0) != 0), vk::LoadPngFile);
}
BENCHMARK(BM_LoadPngFile)->Arg(0)->Arg(1)->ArgName("rgb")->Unit(benchmark::kMicrosecond);

void BM_EncodePng(benchmark::State& state) {
  const vk::TBitmap strip = vk::demo::DemoStrip();
  for (auto _ : state) benchmark::DoNotOptimize(vk::EncodePng(strip));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMicrosecond);

void BM_SavePngFile(benchmark::State& state) {
  SaveToDisk(state, [](const vk::TBitmap& strip, const std::string& path) {
    vk::SavePngFile(strip, path);
  });
}
BENCHMARK(BM_SavePngFile)->Unit(benchmark::kMicrosecond);

}  // namespace
