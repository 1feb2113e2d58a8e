// Flash guard: per-channel means over a sparse sample grid decide whether a
// frame jumps too far from the frame last shown; such a frame is blended
// toward it so that the visible step stays near the limit.
#include "tesselui/flash_guard.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "filters/filters_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tesselui {
namespace {

constexpr int kHoldFrames = 44;
constexpr int kMaxDampedRun = 2;

int32_t iabs(int32_t v) { return v < 0 ? -v : v; }

// Sums of the three channel bytes over pixels 0, 4, 8, ... of one row. The
// vector forms take the first pixel of each 16-byte load, gather the samples
// into one register and widen them to 16-bit lanes; a lane takes two samples
// per step, so 128 steps fit before the lanes must be widened further.
void sum_row_tail(const uint8_t* row, int x, int width, uint64_t sums[3]) {
  for (; x < width; x += 4) {
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    sums[0] += p[0];
    sums[1] += p[1];
    sums[2] += p[2];
  }
}

#if defined(__SSE2__)
// Sixteen pixels (four samples) per step.
void sum_row_sse2(const uint8_t* row, int width, uint64_t sums[3]) {
  int x = 0;
  const __m128i zero = _mm_setzero_si128();
  while (width - x >= 16) {
    __m128i acc16 = zero;
    for (int steps = 0; steps < 128 && width - x >= 16; ++steps, x += 16) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
      const __m128i samples = _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
      acc16 = _mm_add_epi16(acc16, _mm_unpacklo_epi8(samples, zero));
      acc16 = _mm_add_epi16(acc16, _mm_unpackhi_epi8(samples, zero));
    }
    // Lanes hold channels 0..3 of two interleaved pixels.
    alignas(16) uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc16);
    for (int k = 0; k < 3; ++k) sums[k] += uint64_t{lanes[k]} + lanes[4 + k];
  }
  sum_row_tail(row, x, width, sums);
}
#endif

#if defined(__x86_64__)
// Thirty-two pixels (eight samples) per step: the same gathering within each
// 128-bit half.
__attribute__((target("avx2"))) void sum_row_avx2(const uint8_t* row, int width, uint64_t sums[3]) {
  int x = 0;
  const __m256i zero = _mm256_setzero_si256();
  while (width - x >= 32) {
    __m256i acc16 = zero;
    for (int steps = 0; steps < 128 && width - x >= 32; ++steps, x += 32) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
      const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64));
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 96));
      const __m256i samples = _mm256_unpacklo_epi64(_mm256_unpacklo_epi32(a, b), _mm256_unpacklo_epi32(c, d));
      acc16 = _mm256_add_epi16(acc16, _mm256_unpacklo_epi8(samples, zero));
      acc16 = _mm256_add_epi16(acc16, _mm256_unpackhi_epi8(samples, zero));
    }
    alignas(32) uint16_t lanes[16];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc16);
    for (int k = 0; k < 3; ++k) sums[k] += uint64_t{lanes[k]} + lanes[4 + k] + lanes[8 + k] + lanes[12 + k];
  }
  // Fewer than 32 pixels left: the 16-pixel form, then one by one.
#if defined(__SSE2__)
  if (x < width) {
    uint64_t rest[3] = {0, 0, 0};
    sum_row_sse2(row + static_cast<size_t>(x) * 4, width - x, rest);
    for (int k = 0; k < 3; ++k) sums[k] += rest[k];
  }
#else
  sum_row_tail(row, x, width, sums);
#endif
}
#endif

// Damping: prev + floor((cur - prev) * a / 256) on the three colour bytes,
// computed as (prev * (256 - a) + cur * a) >> 8, which is the same value
// (prev * 256 is a multiple of 256) and stays below 65536, so unsigned 16-bit
// lanes hold it exactly. The fourth byte is the frame's own. The result goes
// into both the frame and the reference; on sampled rows the sums of the
// sampled output pixels are gathered on the way, so the damped frame needs no
// second measuring pass.
template <bool Sample>
void damp_tail(uint8_t* cur, uint8_t* prev, int x, int width, int32_t a, uint64_t sums[3]) {
  for (; x < width; ++x) {
    uint8_t* c = cur + static_cast<size_t>(x) * 4;
    uint8_t* p = prev + static_cast<size_t>(x) * 4;
    for (int k = 0; k < 3; ++k) {
      const int32_t v = p[k] + (((c[k] - p[k]) * a) >> 8);
      c[k] = p[k] = static_cast<uint8_t>(v);
      if (Sample && x % 4 == 0) sums[k] += c[k];
    }
    p[3] = c[3];
  }
}

#if defined(__SSE2__)
template <bool Sample>
void damp_row_sse2(uint8_t* cur, uint8_t* prev, int width, int32_t a, uint64_t sums[3]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i wc = _mm_set1_epi16(static_cast<short>(a));
  const __m128i wp = _mm_set1_epi16(static_cast<short>(256 - a));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  while (width - x >= 4) {
    __m128i acc = zero;  // lanes 0..2: sampled pixel; at most 255 per step
    for (int steps = 0; steps < 256 && width - x >= 4; ++steps, x += 4) {
      __m128i* cp = reinterpret_cast<__m128i*>(cur + static_cast<size_t>(x) * 4);
      __m128i* pp = reinterpret_cast<__m128i*>(prev + static_cast<size_t>(x) * 4);
      const __m128i c = _mm_loadu_si128(cp);
      const __m128i p = _mm_loadu_si128(pp);
      const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), wp),
                                                      _mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), wc)),
                                        8);
      const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), wp),
                                                      _mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), wc)),
                                        8);
      if (Sample) acc = _mm_add_epi16(acc, lo);
      const __m128i mixed = _mm_packus_epi16(lo, hi);
      const __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, mixed), _mm_and_si128(alpha, c));
      _mm_storeu_si128(cp, out);
      _mm_storeu_si128(pp, out);
    }
    if (Sample) {
      alignas(16) uint16_t lanes[8];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc);
      for (int k = 0; k < 3; ++k) sums[k] += lanes[k];
    }
  }
  damp_tail<Sample>(cur, prev, x, width, a, sums);
}
#endif

#if defined(__x86_64__)
// Eight pixels per step. Unpacking and packing both work within each 128-bit
// half, so they undo each other and the pixel order is kept.
template <bool Sample>
__attribute__((target("avx2"))) void damp_row_avx2(uint8_t* cur, uint8_t* prev, int width, int32_t a,
                                                   uint64_t sums[3]) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wc = _mm256_set1_epi16(static_cast<short>(a));
  const __m256i wp = _mm256_set1_epi16(static_cast<short>(256 - a));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  while (width - x >= 8) {
    __m256i acc = zero;  // lanes 0..2 and 8..10: pixels x and x + 4
    for (int steps = 0; steps < 256 && width - x >= 8; ++steps, x += 8) {
      __m256i* cp = reinterpret_cast<__m256i*>(cur + static_cast<size_t>(x) * 4);
      __m256i* pp = reinterpret_cast<__m256i*>(prev + static_cast<size_t>(x) * 4);
      const __m256i c = _mm256_loadu_si256(cp);
      const __m256i p = _mm256_loadu_si256(pp);
      const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero), wp),
                                                            _mm256_mullo_epi16(_mm256_unpacklo_epi8(c, zero), wc)),
                                           8);
      const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero), wp),
                                                            _mm256_mullo_epi16(_mm256_unpackhi_epi8(c, zero), wc)),
                                           8);
      if (Sample) acc = _mm256_add_epi16(acc, lo);
      const __m256i mixed = _mm256_packus_epi16(lo, hi);
      const __m256i out = _mm256_blendv_epi8(mixed, c, alpha);
      _mm256_storeu_si256(cp, out);
      _mm256_storeu_si256(pp, out);
    }
    if (Sample) {
      alignas(32) uint16_t lanes[16];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc);
      for (int k = 0; k < 3; ++k) sums[k] += uint64_t{lanes[k]} + lanes[8 + k];
    }
  }
  damp_tail<Sample>(cur, prev, x, width, a, sums);
}
#endif

using DampRowFn = void (*)(uint8_t*, uint8_t*, int, int32_t, uint64_t*);
using SumRowFn = void (*)(const uint8_t*, int, uint64_t*);
// The row routines of one instruction set.
struct RowRoutines {
  DampRowFn sampled, plain;
  SumRowFn sum;
};

RowRoutines rows_for(FilterPath path) {
  switch (path) {
#if defined(__x86_64__)
    case FilterPath::kAvx2:
      __builtin_cpu_init();  // may run before the constructors that set it up
      if (__builtin_cpu_supports("avx2")) return {damp_row_avx2<true>, damp_row_avx2<false>, sum_row_avx2};
      return {nullptr, nullptr, nullptr};
#endif
#if defined(__SSE2__)
    case FilterPath::kSse2:
      return {damp_row_sse2<true>, damp_row_sse2<false>, sum_row_sse2};
#endif
    case FilterPath::kScalar:
      return {[](uint8_t* c, uint8_t* p, int w, int32_t a, uint64_t* s) { damp_tail<true>(c, p, 0, w, a, s); },
              [](uint8_t* c, uint8_t* p, int w, int32_t a, uint64_t* s) { damp_tail<false>(c, p, 0, w, a, s); },
              [](const uint8_t* r, int w, uint64_t* s) { sum_row_tail(r, 0, w, s); }};
    default:
      return {nullptr, nullptr, nullptr};
  }
}

RowRoutines best_rows() {
  for (FilterPath p : {FilterPath::kAvx2, FilterPath::kSse2, FilterPath::kScalar})
    if (RowRoutines d = rows_for(p); d.sampled) return d;
  return rows_for(FilterPath::kScalar);
}

RowRoutines g_rows = best_rows();

void copy_rows(uint8_t* dst, const uint8_t* src, int width, int height, size_t stride) {
  const size_t row = static_cast<size_t>(width) * 4;
  if (stride == row) {
    std::memcpy(dst, src, row * static_cast<size_t>(height));
    return;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(dst + row * static_cast<size_t>(y), src + stride * static_cast<size_t>(y), row);
}

}  // namespace

// 64-bit sums: a 32-bit sum would wrap on frames above about 134 million
// pixels.
void means_of(const uint64_t sums[3], int width, int height, int32_t means[3]) {
  const uint64_t count = static_cast<uint64_t>((height + 1) / 2) * static_cast<uint64_t>((width - 1) / 4 + 1);
  for (int k = 0; k < 3; ++k) means[k] = static_cast<int32_t>(sums[k] / count);
}

void flash_guard_measure(const uint8_t* pixels, int width, int height, size_t stride, int32_t means[3]) {
  uint64_t sums[3] = {0, 0, 0};
  for (int y = 0; y < height; y += 2) g_rows.sum(pixels + stride * static_cast<size_t>(y), width, sums);
  means_of(sums, width, height, means);
}

bool flash_guard_use_path(FilterPath path) {
  const RowRoutines d = rows_for(path);
  if (!d.sampled) return false;
  g_rows = d;
  return true;
}

void flash_guard_damp(uint8_t* pixels, uint8_t* previous, int width, int height, size_t stride, int32_t a,
                      int32_t means[3]) {
  uint64_t sums[3] = {0, 0, 0};
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    uint8_t* cur = pixels + stride * static_cast<size_t>(y);
    uint8_t* prev = previous + row * static_cast<size_t>(y);
    (y % 2 == 0 ? g_rows.sampled : g_rows.plain)(cur, prev, width, a, sums);
  }
  means_of(sums, width, height, means);
}

}  // namespace tesselui

extern "C" {

RecompFlashGuard* recomp_flash_guard_create(void) {
  auto* g = static_cast<RecompFlashGuard*>(std::calloc(1, sizeof(RecompFlashGuard)));
  if (g) g->limit = 12;
  return g;
}

void recomp_flash_guard_destroy(RecompFlashGuard* guard) {
  if (!guard) return;
  std::free(guard->previous);
  std::free(guard);
}

void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int limit) {
  if (!guard) return;
  guard->limit = limit < 0 ? 0 : limit > 255 ? 255 : limit;
}

int recomp_flash_guard_get_limit(const RecompFlashGuard* guard) { return guard ? guard->limit : 0; }

void recomp_flash_guard_reset(RecompFlashGuard* guard) {
  if (!guard) return;
  guard->primed = 0;
  guard->damped_run = 0;
  guard->direction = 0;
  guard->hold = 0;
}

int recomp_flash_guard_apply(RecompFlashGuard* g, uint8_t* pixels, int width, int height, size_t stride) {
  if (!g || !pixels || width <= 0 || height <= 0 || g->limit == 0) return 0;
  const size_t row = static_cast<size_t>(width) * 4;
  if (stride < row) return 0;
  if (width != g->width || height != g->height || !g->previous) {
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (g->capacity < need) {
      void* grown = std::realloc(g->previous, need * 4);
      if (!grown) return 0;
      g->previous = static_cast<uint8_t*>(grown);
      g->capacity = need;
    }
    g->width = width;
    g->height = height;
    g->primed = 0;
    g->damped_run = 0;
    g->direction = 0;
    g->hold = 0;
  }
  ++g->frames;
  int32_t means[3];
  tesselui::flash_guard_measure(pixels, width, height, stride, means);

  if (!g->primed) {
    if (g->hold > 0) --g->hold;
    std::memcpy(g->input_mean, means, sizeof(means));
    std::memcpy(g->shown_mean, means, sizeof(means));
    tesselui::copy_rows(g->previous, pixels, width, height, stride);
    g->primed = 1;
    g->damped_run = 0;
    return 0;
  }

  // Flicker: large changes between received frames that reverse direction.
  int32_t change = 0, sum = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t d = means[k] - g->input_mean[k];
    sum += d;
    if (tesselui::iabs(d) > change) change = tesselui::iabs(d);
  }
  if (change > g->peak_delta) g->peak_delta = change;
  if (sum == 0 || change < g->limit) {
    if (g->hold > 0) --g->hold;
  } else {
    const int32_t dir = sum > 0 ? 1 : -1;
    if (g->direction != 0 && g->direction != dir) {
      if (g->hold == 0) ++g->flashes;
      g->hold = tesselui::kHoldFrames;
    } else if (g->hold > 0) {
      --g->hold;
    }
    g->direction = dir;
  }
  std::memcpy(g->input_mean, means, sizeof(means));

  int32_t diff = 0;
  for (int k = 0; k < 3; ++k) {
    const int32_t d = tesselui::iabs(means[k] - g->shown_mean[k]);
    if (d > diff) diff = d;
  }
  if (diff <= g->limit || (g->damped_run >= tesselui::kMaxDampedRun && g->hold == 0)) {
    g->damped_run = 0;
    tesselui::copy_rows(g->previous, pixels, width, height, stride);
    std::memcpy(g->shown_mean, means, sizeof(means));
    return 0;
  }

  int32_t a = g->limit * 256 / diff;
  if (a < 1) a = 1;
  if (a > 255) a = 255;
  tesselui::flash_guard_damp(pixels, g->previous, width, height, stride, a, g->shown_mean);
  ++g->damped_run;
  ++g->damped_frames;
  return 1;
}

void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out) {
  if (!out) return;
  std::memset(out, 0, sizeof(*out));
  if (!guard) return;
  out->frames = guard->frames;
  out->damped_frames = guard->damped_frames;
  out->flashes = guard->flashes;
  out->peak_delta = static_cast<uint32_t>(guard->peak_delta);
  out->active = guard->hold > 0 ? 1 : 0;
}

}  // extern "C"
