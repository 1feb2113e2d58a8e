// Frame filters against a memcpy of the same frame, side by side.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "tesselui/flash_guard.h"
#include "tesselui/frame_blend.h"

namespace {

// A test frame of packed 32-bit pixels; the seed picks the content, so each benchmark gets a fixed
// frame that differs from the others'.
struct Frame {
  int w, h;
  std::vector<uint32_t> px;
  Frame(int width, int height, uint32_t seed) : w(width), h(height), px(static_cast<size_t>(width) * height) {
    uint32_t x = seed;
    for (auto& p : px) {
      // A 32-bit linear congruential step; unsigned overflow wraps, so the sequence is the same on
      // every run.
      x = x * 1664525u + 1013904223u;
      p = x;
    }
  }
  // Four bytes per pixel: 1920 × 1080 gives 8,294,400 bytes.
  size_t bytes() const { return px.size() * 4; }
  size_t stride() const { return static_cast<size_t>(w) * 4; }
};

// Runs each benchmark at range(0) × range(1) = 1920×1080 and at 3840×2160, with times in
// microseconds.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);
}

void BM_memcpy_frame(benchmark::State& state) {
  Frame src(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1), dst = src;
  for (auto _ : state) {
    std::memcpy(dst.px.data(), src.px.data(), src.bytes());
    // Makes the copied bytes count as observed, so the copy cannot be dropped as dead.
    benchmark::ClobberMemory();
  }
  // Frame bytes times iterations, so the throughputs of the benchmarks compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.bytes()));
}
BENCHMARK(BM_memcpy_frame)->Apply(sizes);

void BM_frame_blend_apply(benchmark::State& state) {
  Frame a(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 2);
  RecompFrameBlend* b = recomp_frame_blend_create();
  // Untimed priming call: the first apply only stores the frame and returns 0, so every timed call
  // takes the blending path.
  recomp_frame_blend_apply(b, a.px.data(), a.w, a.h, a.stride());
  for (auto _ : state) {
    benchmark::DoNotOptimize(recomp_frame_blend_apply(b, a.px.data(), a.w, a.h, a.stride()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.bytes()));
  recomp_frame_blend_destroy(b);
}
BENCHMARK(BM_frame_blend_apply)->Apply(sizes);

void BM_flash_guard_pass(benchmark::State& state) {
  Frame a(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 3);
  RecompFlashGuard* g = recomp_flash_guard_create();
  // Priming stores this frame and its means unchanged, so each timed call sees the very same
  // pixels, a change of zero, and measures the pass-through path.
  recomp_flash_guard_apply(g, reinterpret_cast<uint8_t*>(a.px.data()), a.w, a.h, a.stride());
  for (auto _ : state) {
    // A damped frame would mean the wrong path was timed, so the run is marked as an error.
    if (recomp_flash_guard_apply(g, reinterpret_cast<uint8_t*>(a.px.data()), a.w, a.h, a.stride()) != 0)
      state.SkipWithError("frame was damped");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.bytes()));
  recomp_flash_guard_destroy(g);
}
BENCHMARK(BM_flash_guard_pass)->Apply(sizes);

// One damped frame per iteration: a dark reference, then a bright frame.
void BM_flash_guard_damped(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Frame dark(w, h, 4), bright(w, h, 5), work(w, h, 6);
  // Every byte is at most 0x1F in the dark frame and at least 0xE0 in the bright one, so their
  // channel means differ by far more than the limit.
  for (auto& p : dark.px) p &= 0x1F1F1F1F;
  for (auto& p : bright.px) p |= 0xE0E0E0E0;
  RecompFlashGuard* g = recomp_flash_guard_create();
  for (auto _ : state) {
    state.PauseTiming();
    // Reset clears the priming, the damped run and the hold; without it, the bright frame would
    // pass undamped once two frames had been damped in a row.
    recomp_flash_guard_reset(g);
    std::memcpy(work.px.data(), dark.px.data(), dark.bytes());
    recomp_flash_guard_apply(g, reinterpret_cast<uint8_t*>(work.px.data()), w, h, work.stride());
    std::memcpy(work.px.data(), bright.px.data(), bright.bytes());
    state.ResumeTiming();
    // Only this apply is timed, and it must damp, because the bright frame is compared with the
    // dark one just primed.
    if (recomp_flash_guard_apply(g, reinterpret_cast<uint8_t*>(work.px.data()), w, h, work.stride()) != 1)
      state.SkipWithError("frame was not damped");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * work.bytes()));
  recomp_flash_guard_destroy(g);
}
BENCHMARK(BM_flash_guard_damped)->Apply(sizes);

// The same memcpy under the damped benchmark's pause/resume pattern, so the
// timer overhead and the cold caches after the untimed copies show on both
// sides.
void BM_memcpy_frame_after_pause(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  Frame src(w, h, 7), dst(w, h, 8), other(w, h, 9), scratch(w, h, 10);
  for (auto _ : state) {
    state.PauseTiming();
    // Two untimed frame copies, matching the volume the damped benchmark moves while paused.
    std::memcpy(scratch.px.data(), other.px.data(), other.bytes());
    std::memcpy(scratch.px.data(), src.px.data(), src.bytes());
    state.ResumeTiming();
    std::memcpy(dst.px.data(), src.px.data(), src.bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.bytes()));
}
BENCHMARK(BM_memcpy_frame_after_pause)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
