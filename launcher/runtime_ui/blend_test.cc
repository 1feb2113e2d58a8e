/*
 * Holds each blend path that blend_kernels reports against a per-channel reference formula. The
 * first test blends 256 pixels for every alpha and four colours. The second stacks two random
 * layers on runs of 0 to 69 pixels, with an untouched guard pixel on each side. A closing check
 * compares blend_span's dispatch with the scalar path and passes it an empty run with a null
 * pointer.
 */
#include "runtime_ui/blend.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselui::runtime_ui {
namespace {

// The formula itself, channel by channel.
uint32_t reference(uint32_t old, uint32_t colour, int alpha) {
  // The alpha byte is 0xFF whatever the old pixel's alpha was, as in the kernels.
  uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const uint32_t o = (old >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    // Integer division truncates. For alpha 77, c 0x56 (86) and o 0x10 (16): 77 * 86 + 178 * 16 =
    // 9470, and 9470 / 255 = 37.
    out |= ((alpha * c + (255 - alpha) * o) / 255) << shift;
  }
  return out;
}

// Scalar is always present; a vector path joins the list only when blend_kernels gives a non-null
// pointer for it.
std::vector<std::pair<const char*, BlendSpanFn>> kernels() {
  const BlendKernels k = blend_kernels();
  std::vector<std::pair<const char*, BlendSpanFn>> out = {{"scalar", k.scalar}};
  if (k.sse2) out.emplace_back("sse2", k.sse2);
  if (k.avx2) out.emplace_back("avx2", k.avx2);
  if (k.avx512) out.emplace_back("avx512", k.avx512);
  return out;
}

TEST(RuntimeUiBlend, EveryPathMatchesTheFormulaForAllAlphasAndChannels) {
  // Pixel v carries the channel values v, 255 - v and v ^ 0x5A.
  std::vector<uint32_t> base(256);
  // The top byte is also v, so input alpha varies and must be discarded. 256 pixels is a multiple
  // of 4, 8 and 16, so every vector path handles the whole run in its wide loop.
  for (uint32_t v = 0; v < 256; ++v) base[v] = (v ^ 0x5Au) << 16 | (255 - v) << 8 | v | (v << 24);
  for (const auto& [name, span] : kernels()) {
    SCOPED_TRACE(name);
    for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x9A5CFFu, 0x131A28u}) {
      for (int alpha = 0; alpha <= 255; ++alpha) {
        std::vector<uint32_t> px = base;
        span(px.data(), 256, make_blend(colour, alpha), nullptr);
        for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i], reference(base[i], colour, alpha)) << alpha << " " << i;
      }
    }
  }
}

TEST(RuntimeUiBlend, TwoLayersAndOddLengths) {
  uint32_t seed = 99;
  // A fixed-seed linear congruential generator, so a failing n and i reproduce on every run.
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const auto& [name, span] : kernels()) {
    SCOPED_TRACE(name);
    // Lengths 0 to 69 reach every remainder modulo 4, 8 and 16, so each vector path's scalar tail
    // is exercised, including the empty run.
    for (int n = 0; n < 70; ++n) {
      const uint32_t c1 = next() & 0xFFFFFF, c2 = next() & 0xFFFFFF;
      const int a1 = static_cast<int>(next() % 256), a2 = static_cast<int>(next() % 256);
      std::vector<uint32_t> px(n + 2);
      for (auto& p : px) p = next();
      const std::vector<uint32_t> before = px;
      const Blend second = make_blend(c2, a2);
      // Starting at px[1] shifts the run off the vector's natural alignment, exercising the
      // unaligned loads. px[0] and px[n + 1] catch any write past either end.
      span(px.data() + 1, n, make_blend(c1, a1), &second);
      ASSERT_EQ(px.front(), before.front());  // neighbours untouched
      ASSERT_EQ(px.back(), before.back());
      for (int i = 1; i <= n; ++i)
        ASSERT_EQ(px[i], reference(reference(before[i], c1, a1), c2, a2)) << n << " " << i;
    }
  }
  // The dispatching entry agrees and accepts an empty run.
  std::vector<uint32_t> a(13, 0x80402010u), b = a;
  // 13 pixels fill one or more vector widths and leave a scalar tail on every path.
  blend_span(a.data(), 13, make_blend(0x123456, 77), nullptr);
  blend_kernels().scalar(b.data(), 13, make_blend(0x123456, 77), nullptr);
  EXPECT_EQ(a, b);
  // An empty run must return before touching memory, so a null pointer is allowed here.
  blend_span(nullptr, 0, make_blend(0, 0), nullptr);
}

}  // namespace
}  // namespace tesselui::runtime_ui
