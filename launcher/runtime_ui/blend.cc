// Blending runs of pixels. The dimmed backdrop covers the whole frame, so this
// is the renderer's hot loop: eight channels (two pixels) per 128-bit lane in
// 16-bit arithmetic, with an exact division by 255 as one multiply-high:
// floor(x / 255) == ((x + 1) * 257) >> 16 for every x below 65535. The + 1
// rides in the added term, and the alpha lane gets factor 0 and term
// 255 * 255 + 1, so it comes out 0xFF with no extra operation.
#include "runtime_ui/blend.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define TESSELUI_RUI_X86 1
#endif

namespace tesselui::runtime_ui {
namespace {

inline uint32_t div255(uint32_t x) { return ((x + 1) * 257u) >> 16; }

inline uint32_t blend_pixel(uint32_t p, const Blend& b) {
  const uint32_t bl = div255((p & 0xFF) * b.inv + b.add[0]);
  const uint32_t g = div255(((p >> 8) & 0xFF) * b.inv + b.add[1]);
  const uint32_t r = div255(((p >> 16) & 0xFF) * b.inv + b.add[2]);
  return 0xFF000000u | r << 16 | g << 8 | bl;
}

// p may be off a 4-byte boundary (a frame's stride need not be a multiple
// of 4): pixels are loaded and stored bytewise, which compiles to plain
// word moves. The vector paths use unaligned loads and stores throughout.
void span_scalar(uint32_t* p, int n, const Blend& first, const Blend* second) {
  unsigned char* b = reinterpret_cast<unsigned char*>(p);
  for (int i = 0; i < n; ++i) {
    uint32_t v;
    std::memcpy(&v, b + 4 * static_cast<size_t>(i), 4);
    v = blend_pixel(v, first);
    if (second) v = blend_pixel(v, *second);
    std::memcpy(b + 4 * static_cast<size_t>(i), &v, 4);
  }
}

#ifdef TESSELUI_RUI_X86
// Channel order in a 16-bit lane pair of pixels: B, G, R, A, B, G, R, A.
constexpr short kAlphaTerm = static_cast<short>(255 * 255 + 1);

__m128i factors128(const Blend& b) {
  const short f = static_cast<short>(b.inv);
  return _mm_setr_epi16(f, f, f, 0, f, f, f, 0);
}

__m128i terms128(const Blend& b) {
  const auto t = [](uint16_t v) { return static_cast<short>(v + 1); };
  return _mm_setr_epi16(t(b.add[0]), t(b.add[1]), t(b.add[2]), kAlphaTerm, t(b.add[0]), t(b.add[1]),
                        t(b.add[2]), kAlphaTerm);
}

inline __m128i layer128(__m128i v, __m128i factor, __m128i term) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, factor), term), _mm_set1_epi16(257));
}

void span_sse2(uint32_t* p, int n, const Blend& first, const Blend* second) {
  const Blend& two = second ? *second : first;
  const __m128i f1 = factors128(first), t1 = terms128(first), f2 = factors128(two), t2 = terms128(two);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i lo = layer128(_mm_unpacklo_epi8(v, zero), f1, t1);
    __m128i hi = layer128(_mm_unpackhi_epi8(v, zero), f1, t1);
    if (second) {
      lo = layer128(lo, f2, t2);
      hi = layer128(hi, f2, t2);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
  }
  span_scalar(p + i, n - i, first, second);
}

__attribute__((target("avx2"))) inline __m256i layer256(__m256i v, __m256i factor, __m256i term) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(v, factor), term), _mm256_set1_epi16(257));
}

// The unpacks and the pack work within each 128-bit half, so pixel order is
// kept without any cross-lane shuffle.
template <bool kTwo>
__attribute__((target("avx2"))) void span_avx2_impl(uint32_t* p, int n, const Blend& first, const Blend& two) {
  const __m256i f1 = _mm256_broadcastsi128_si256(factors128(first));
  const __m256i t1 = _mm256_broadcastsi128_si256(terms128(first));
  const __m256i f2 = _mm256_broadcastsi128_si256(factors128(two));
  const __m256i t2 = _mm256_broadcastsi128_si256(terms128(two));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    __m256i lo = layer256(_mm256_unpacklo_epi8(v, zero), f1, t1);
    __m256i hi = layer256(_mm256_unpackhi_epi8(v, zero), f1, t1);
    if (kTwo) {
      lo = layer256(lo, f2, t2);
      hi = layer256(hi, f2, t2);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), _mm256_packus_epi16(lo, hi));
  }
  span_scalar(p + i, n - i, first, kTwo ? &two : nullptr);
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i layer512(__m512i v, __m512i factor, __m512i term) {
  return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(v, factor), term), _mm512_set1_epi16(257));
}

// Four copies of a 128-bit pattern (set up once per run, so a plain load).
__attribute__((target("avx512f"))) inline __m512i repeat512(__m128i v) {
  alignas(64) __m128i copies[4] = {v, v, v, v};
  return _mm512_load_si512(copies);
}

template <bool kTwo>
__attribute__((target("avx512f,avx512bw"))) void span_avx512_impl(uint32_t* p, int n, const Blend& first,
                                                                  const Blend& two) {
  const __m512i f1 = repeat512(factors128(first));
  const __m512i t1 = repeat512(terms128(first));
  const __m512i f2 = repeat512(factors128(two));
  const __m512i t2 = repeat512(terms128(two));
  const __m512i zero = _mm512_setzero_si512();
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i v = _mm512_loadu_si512(p + i);
    __m512i lo = layer512(_mm512_unpacklo_epi8(v, zero), f1, t1);
    __m512i hi = layer512(_mm512_unpackhi_epi8(v, zero), f1, t1);
    if (kTwo) {
      lo = layer512(lo, f2, t2);
      hi = layer512(hi, f2, t2);
    }
    _mm512_storeu_si512(p + i, _mm512_packus_epi16(lo, hi));
  }
  span_scalar(p + i, n - i, first, kTwo ? &two : nullptr);
}

void span_avx512(uint32_t* p, int n, const Blend& first, const Blend* second) {
  if (second)
    span_avx512_impl<true>(p, n, first, *second);
  else
    span_avx512_impl<false>(p, n, first, first);
}

void span_avx2(uint32_t* p, int n, const Blend& first, const Blend* second) {
  if (second)
    span_avx2_impl<true>(p, n, first, *second);
  else
    span_avx2_impl<false>(p, n, first, first);
}

// The widest path this CPU runs, chosen once.
BlendSpanFn best_span() {
  static const BlendSpanFn best = __builtin_cpu_supports("avx512bw")
                                      ? span_avx512
                                      : __builtin_cpu_supports("avx2") ? span_avx2 : span_sse2;
  return best;
}
#endif

}  // namespace

Blend make_blend(uint32_t colour, int alpha) {
  if (alpha < 0) alpha = 0;
  if (alpha > 255) alpha = 255;
  Blend b{};
  b.inv = static_cast<uint16_t>(255 - alpha);
  b.add[0] = static_cast<uint16_t>(alpha * (colour & 0xFF));
  b.add[1] = static_cast<uint16_t>(alpha * ((colour >> 8) & 0xFF));
  b.add[2] = static_cast<uint16_t>(alpha * ((colour >> 16) & 0xFF));
  return b;
}

BlendKernels blend_kernels() {
  BlendKernels k{span_scalar, nullptr, nullptr, nullptr};
#ifdef TESSELUI_RUI_X86
  k.sse2 = span_sse2;  // part of every x86-64 CPU
  if (__builtin_cpu_supports("avx2")) k.avx2 = span_avx2;
  if (__builtin_cpu_supports("avx512bw")) k.avx512 = span_avx512;
#endif
  return k;
}

void blend_span(uint32_t* p, int n, const Blend& first, const Blend* second) {
  if (n <= 0) return;
#ifdef TESSELUI_RUI_X86
  best_span()(p, n, first, second);
#else
  span_scalar(p, n, first, second);
#endif
}

}  // namespace tesselui::runtime_ui
