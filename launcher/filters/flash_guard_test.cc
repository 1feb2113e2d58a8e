/*
 * Drives the flash guard through its C functions with uniform frames, whose outputs must stay
 * uniform, and checks the returned flags, the output levels and the statistics. It covers frame
 * sequences, the limit, reset and resize, bad arguments and padded strides. It then forces each
 * instruction-set path in turn and compares it with straightforward forms of the measuring and the
 * damping. With the default limit of 12, a jump of 255 gives a weight of 12 × 256 / 255 = 12, so
 * black to white shows 0 + (255 × 12 >> 8) = 11 and white to black shows 255 − 12 = 243.
 */
#include "tesselui/flash_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "filters/filters_internal.h"

namespace {

// Owns one guard, created with the default limit, and destroys it when the scope ends.
struct GuardPtr {
  RecompFlashGuard *g = recomp_flash_guard_create();
  ~GuardPtr() { recomp_flash_guard_destroy(g); }
};

// A uniform frame of w x h pixels: three colour bytes of level, alpha 0x80.
std::vector<uint8_t> uniform(int w, int h, uint8_t level) {
  std::vector<uint8_t> f(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < f.size(); i += 4) {
    f[i] = f[i + 1] = f[i + 2] = level;
    f[i + 3] = 0x80;
  }
  return f;
}

// Feeds uniform frames of the given levels; returns the level of the output
// (checked to be uniform) and the apply results.
struct Feed {
  std::vector<int> out;
  std::vector<int> damped;
};
// Each level becomes a fresh frame, 16 × 8 by default; damping maps equal pixels to equal pixels,
// so a non-uniform output or a changed alpha byte fails the test.
Feed feed(RecompFlashGuard *g, const std::vector<int> &levels, int w = 16, int h = 8) {
  Feed r;
  for (int level : levels) {
    auto f = uniform(w, h, static_cast<uint8_t>(level));
    r.damped.push_back(recomp_flash_guard_apply(g, f.data(), w, h, static_cast<size_t>(w) * 4));
    for (size_t i = 0; i < f.size(); i += 4) {
      EXPECT_EQ(f[i], f[0]);
      EXPECT_EQ(f[i + 3], 0x80);
    }
    r.out.push_back(f[0]);
  }
  return r;
}

RecompFlashGuardStats stats(const RecompFlashGuard *g) {
  RecompFlashGuardStats s;
  recomp_flash_guard_get_stats(g, &s);
  return s;
}

// The held cut damps its third frame again from 11: 3072 / 244 gives 12, and 11 + (244 × 12 >> 8)
// = 22. The fourth frame passes because two frames were damped in a row and no hold is active.
// When frames alternate, the first reversal counts the only flash, and each later reversal just
// renews the hold.
TEST(FlashGuard, Sequences) {
  struct Case {
    const char *what;
    std::vector<int> in;
    std::vector<int> out;
    uint64_t damped_frames;
    uint64_t flashes;
    uint32_t active;
  } cases[] = {
      {"black and white alternating from black",
       {0, 255, 0, 255, 0, 255, 0, 255},
       {0, 11, 0, 11, 0, 11, 0, 11},
       4,
       1,
       1},
      {"black and white alternating from white", {255, 0, 255, 0, 255, 0}, {255, 243, 255, 243, 255, 243}, 3, 1, 1},
      {"a cut that holds", {0, 255, 255, 255, 255}, {0, 11, 22, 255, 255}, 2, 0, 0},
      {"a change of exactly the limit passes", {0, 12, 24, 36}, {0, 12, 24, 36}, 0, 0, 0},
      {"small changes never damp", {100, 105, 100, 105}, {100, 105, 100, 105}, 0, 0, 0},
      {"a reversal of exactly the limit is a flash", {0, 12, 0}, {0, 12, 0}, 0, 1, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    GuardPtr g;
    const Feed r = feed(g.g, c.in);
    EXPECT_EQ(r.out, c.out);
    const auto s = stats(g.g);
    EXPECT_EQ(s.frames, c.in.size());
    EXPECT_EQ(s.damped_frames, c.damped_frames);
    EXPECT_EQ(s.flashes, c.flashes);
    EXPECT_EQ(s.active, c.active);
  }
}

TEST(FlashGuard, FlashCountedAtThirdFrameAndHeld) {
  GuardPtr g;
  feed(g.g, {0, 255});
  EXPECT_EQ(stats(g.g).flashes, 0u);
  feed(g.g, {0});
  EXPECT_EQ(stats(g.g).flashes, 1u);
  EXPECT_EQ(stats(g.g).peak_delta, 255u);
  // While held, a long cut is damped for every frame, not only two.
  const Feed held = feed(g.g, {255, 255, 255, 255, 255});
  EXPECT_EQ(held.damped, (std::vector<int>{1, 1, 1, 1, 1}));
  // The hold runs out 44 frames after the last reversal (the first of those
  // whites); a slow ramp down changes no direction, and then a cut upward is
  // softened over two frames again.
  feed(g.g, std::vector<int>(40, 255));
  EXPECT_EQ(stats(g.g).active, 0u);
  // Steps of 10 stay below the limit, so the ramp neither damps nor changes the stored direction.
  // That direction is still +1 from the whites, so the next upward cut is no reversal and counts
  // no flash.
  std::vector<int> ramp;
  for (int level = 245; level > 0; level -= 10) ramp.push_back(level);
  EXPECT_EQ(feed(g.g, ramp).out, ramp);
  const Feed cut = feed(g.g, {255, 255, 255});
  EXPECT_EQ(cut.damped, (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(stats(g.g).flashes, 1u);
}

TEST(FlashGuard, LimitZeroPassesAndDoesNotCount) {
  GuardPtr g;
  feed(g.g, {0});
  recomp_flash_guard_set_limit(g.g, 0);
  // With the limit at 0, apply returns before counting or measuring, so frames stays 1 and the
  // stored input means stay those of the black frame.
  const Feed off = feed(g.g, {255, 0, 255});
  EXPECT_EQ(off.out, (std::vector<int>{255, 0, 255}));
  EXPECT_EQ(stats(g.g).frames, 1u);
  // Back on: compared with the black frame measured before.
  recomp_flash_guard_set_limit(g.g, 12);
  EXPECT_EQ(feed(g.g, {255}).out, (std::vector<int>{11}));
}

TEST(FlashGuard, FirstFrameAfterResetOrResizePasses) {
  GuardPtr g;
  feed(g.g, {0});
  // Reset and a new size both unprime the guard, so the next frame is stored, not damped; neither
  // clears the counters or the limit.
  recomp_flash_guard_reset(g.g);
  EXPECT_EQ(feed(g.g, {255}).damped, (std::vector<int>{0}));
  EXPECT_EQ(feed(g.g, {0}, 16, 4).damped, (std::vector<int>{0}));
  EXPECT_EQ(feed(g.g, {255}, 16, 4).damped, (std::vector<int>{1}));
  EXPECT_EQ(stats(g.g).frames, 4u);  // statistics survive both
  EXPECT_EQ(recomp_flash_guard_get_limit(g.g), 12);
}

TEST(FlashGuard, LimitClampAndNullGuard) {
  GuardPtr g;
  recomp_flash_guard_set_limit(g.g, 300);
  EXPECT_EQ(recomp_flash_guard_get_limit(g.g), 255);
  recomp_flash_guard_set_limit(g.g, -5);
  EXPECT_EQ(recomp_flash_guard_get_limit(g.g), 0);

  RecompFlashGuardStats s;
  // Filled with a non-zero pattern, so the test shows that get_stats zeroes the record even for a
  // null guard.
  std::memset(&s, 0xAB, sizeof(s));
  recomp_flash_guard_get_stats(nullptr, &s);
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.peak_delta, 0u);
  EXPECT_EQ(s.active, 0u);
  recomp_flash_guard_get_stats(g.g, nullptr);
  auto f = uniform(4, 4, 9);
  EXPECT_EQ(recomp_flash_guard_apply(nullptr, f.data(), 4, 4, 16), 0);
  EXPECT_EQ(recomp_flash_guard_get_limit(nullptr), 0);
  recomp_flash_guard_set_limit(nullptr, 3);
  recomp_flash_guard_reset(nullptr);
  recomp_flash_guard_destroy(nullptr);
}

TEST(FlashGuard, BadArgumentsCountNothing) {
  GuardPtr g;
  auto f = uniform(4, 4, 9);
  EXPECT_EQ(recomp_flash_guard_apply(g.g, nullptr, 4, 4, 16), 0);
  EXPECT_EQ(recomp_flash_guard_apply(g.g, f.data(), 0, 4, 16), 0);
  EXPECT_EQ(recomp_flash_guard_apply(g.g, f.data(), 4, -1, 16), 0);
  // A stride of 15 bytes is shorter than one 4-pixel row of 16 bytes; each rejection happens
  // before the frame counter is incremented.
  EXPECT_EQ(recomp_flash_guard_apply(g.g, f.data(), 4, 4, 15), 0);
  EXPECT_EQ(stats(g.g).frames, 0u);
}

TEST(FlashGuard, StrideHonouredAndReferencePacked) {
  GuardPtr g;
  const int w = 5, h = 3;
  // Each row gets twelve bytes of padding filled with 0xEE, a value no frame byte here reaches, so
  // a write past the row would show.
  const size_t stride = w * 4 + 12;
  std::vector<uint8_t> f(stride * h, 0xEE);  // padding stays 0xEE
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) f[stride * y + x] = static_cast<uint8_t>(y * 40 + x);
  ASSERT_EQ(recomp_flash_guard_apply(g.g, f.data(), w, h, stride), 0);
  // The reference is stored packed, w × 4 bytes per row, with no padding.
  for (int y = 0; y < h; ++y) EXPECT_EQ(std::memcmp(g.g->previous + y * w * 4, f.data() + stride * y, w * 4), 0) << y;
  std::vector<uint8_t> white(stride * h, 0xEE);
  for (int y = 0; y < h; ++y) std::memset(white.data() + stride * y, 0xFF, w * 4);
  ASSERT_EQ(recomp_flash_guard_apply(g.g, white.data(), w, h, stride), 1);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(white[stride * y + w * 4], 0xEE);
    EXPECT_EQ(white[stride * y + w * 4 + 11], 0xEE);
    EXPECT_EQ(std::memcmp(g.g->previous + y * w * 4, white.data() + stride * y, w * 4), 0) << y;
    EXPECT_EQ(white[stride * y + 3], 0xFF);  // the frame's own fourth byte
  }
}

// Straightforward forms of the measure and the damping, for random frames.
void reference_means(const std::vector<uint8_t> &f, int w, int h, int32_t m[3]) {
  // Samples every fourth pixel of every second row, the guard's grid; n counts the samples.
  uint64_t s[3] = {0, 0, 0}, n = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 4, ++n)
      for (int k = 0; k < 3; ++k) s[k] += f[(static_cast<size_t>(y) * w + x) * 4 + k];
  for (int k = 0; k < 3; ++k) m[k] = static_cast<int32_t>(s[k] / n);
}

TEST(FlashGuard, VectorPathsMatchReference) {
  for (auto path : {tesselui::FilterPath::kScalar, tesselui::FilterPath::kSse2, tesselui::FilterPath::kAvx2}) {
    if (!tesselui::flash_guard_use_path(path)) continue;
    SCOPED_TRACE(static_cast<int>(path));
    std::mt19937 rng(7);
    // The widths straddle each vector step of 4, 8, 16 and 32 pixels and the points where the
    // 16-bit lanes are flushed: 1024 and 2048 pixels for the damping loops, and 2048 and 4096 for
    // the sums.
    for (int w : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 64, 1029, 2047, 2048, 2049, 4100}) {
      for (int h : {1, 2, 3}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        std::vector<uint8_t> a(static_cast<size_t>(w) * h * 4), b(a.size());
        // Dark a stays below 40 and bright b at 200 or above, so every channel mean differs by
        // more than 160, b is always damped and diff is never zero.
        for (auto &v : a) v = static_cast<uint8_t>(rng() % 40);
        for (auto &v : b) v = static_cast<uint8_t>(200 + rng() % 56);
        int32_t m[3], r[3];
        tesselui::flash_guard_measure(b.data(), w, h, static_cast<size_t>(w) * 4, m);
        reference_means(b, w, h, r);
        EXPECT_EQ(std::vector<int32_t>(m, m + 3), std::vector<int32_t>(r, r + 3));

        GuardPtr g;
        ASSERT_EQ(recomp_flash_guard_apply(g.g, a.data(), w, h, static_cast<size_t>(w) * 4), 0);
        int32_t ma[3];
        reference_means(a, w, h, ma);
        int32_t diff = 0;
        for (int k = 0; k < 3; ++k) diff = std::max(diff, std::abs(r[k] - ma[k]));
        const int32_t weight = std::clamp(12 * 256 / diff, 1, 255);
        std::vector<uint8_t> expect = b;
        for (size_t i = 0; i < expect.size(); ++i)
          if (i % 4 != 3) expect[i] = static_cast<uint8_t>(a[i] + (((b[i] - a[i]) * weight) >> 8));
        ASSERT_EQ(recomp_flash_guard_apply(g.g, b.data(), w, h, static_cast<size_t>(w) * 4), 1);
        EXPECT_EQ(b, expect);
        int32_t shown[3];
        reference_means(expect, w, h, shown);
        // The stored shown means must equal the means of the damped output, which are gathered
        // during damping.
        EXPECT_EQ(std::vector<int32_t>(g.g->shown_mean, g.g->shown_mean + 3), std::vector<int32_t>(shown, shown + 3));
      }
    }
  }
  // Leaves the fastest available path selected for any later test: AVX2 when supported, else SSE2.
  if (!tesselui::flash_guard_use_path(tesselui::FilterPath::kAvx2))
    tesselui::flash_guard_use_path(tesselui::FilterPath::kSse2);
}

}  // namespace
