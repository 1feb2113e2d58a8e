// The software renderer on a 1920x1080 frame against a plain copy of the
// same frame: the menu should cost at most about two copies.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime_ui/blend.h"
#include "tesselui/runtime_ui.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr size_t kPixels = size_t{kWidth} * kHeight;

std::vector<uint32_t> game_frame() {
  std::vector<uint32_t> px(kPixels);
  for (size_t i = 0; i < kPixels; ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  return px;
}

int get_value(void*, const RecompRuntimeUiItem* item, int* value) {
  *value = item->min;
  return 1;
}

void BM_MemcpyFrame(benchmark::State& state) {
  const std::vector<uint32_t> src = game_frame();
  std::vector<uint32_t> dst(kPixels);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kPixels * 4);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

// range(0): 0 draws the section list, 1 a section page with every row kind.
void BM_RenderOpenMenu(benchmark::State& state) {
  RecompRuntimeUiStandardConfig config{};
  config.base.title = "Thornvale";
  config.base.subtitle = "Game Boy Advance";
  config.base.theme = "GBA";
  config.base.get_value = get_value;
  config.standard_items = ~uint64_t{0};
  RecompRuntimeUi* ui = recomp_runtime_ui_create_standard(&config);
  recomp_runtime_ui_open(ui);
  if (state.range(0) == 1) recomp_runtime_ui_enter_section(ui, 1);
  std::vector<uint32_t> frame = game_frame();
  for (auto _ : state) {
    recomp_runtime_ui_render_argb8888(ui, frame.data(), kWidth, kHeight, kWidth * 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels * 4);
  recomp_runtime_ui_destroy(ui);
}
BENCHMARK(BM_RenderOpenMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The backdrop alone over the whole frame through each blend path
// (0 scalar, 1 SSE2, 2 AVX2, 3 AVX-512 BW), for CPUs without the widest one.
void BM_BackdropPath(benchmark::State& state) {
  const tesselui::runtime_ui::BlendKernels k = tesselui::runtime_ui::blend_kernels();
  const tesselui::runtime_ui::BlendSpanFn paths[] = {k.scalar, k.sse2, k.avx2, k.avx512};
  const tesselui::runtime_ui::BlendSpanFn span = paths[state.range(0)];
  if (!span) {
    state.SkipWithError("not available on this CPU");
    return;
  }
  std::vector<uint32_t> frame = game_frame();
  const tesselui::runtime_ui::Blend dark = tesselui::runtime_ui::make_blend(0, 130);
  for (auto _ : state) {
    span(frame.data(), static_cast<int>(kPixels), dark, nullptr);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_BackdropPath)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
