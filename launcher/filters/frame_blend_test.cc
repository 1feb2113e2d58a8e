/*
 * Checks the frame blender through its C calls. The first frame after creation, reset or a size
 * change passes unchanged and is stored. Each later apply writes the per-byte average of the new
 * frame and the stored frame, then stores the unblended input. The holding call blends the same
 * way but leaves the stored frame as it is.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "filters/filters_internal.h"
#include "tesselui/frame_blend.h"

namespace {

// Owns one blender for the scope of a test and destroys it when the scope ends.
struct BlendPtr {
  RecompFrameBlend* b = recomp_frame_blend_create();
  ~BlendPtr() { recomp_frame_blend_destroy(b); }
};

// Rows are passed tightly packed: the stride is width times 4 bytes, computed in size_t.
int apply(RecompFrameBlend* b, std::vector<uint32_t>& f, int w, int h) {
  return recomp_frame_blend_apply(b, f.data(), w, h, static_cast<size_t>(w) * 4);
}
int hold(RecompFrameBlend* b, std::vector<uint32_t>& f, int w, int h) {
  return recomp_frame_blend_apply_holding(b, f.data(), w, h, static_cast<size_t>(w) * 4);
}

// Frame 0 is black and passes with 0. Each later frame averages with the previous raw input, so
// white after black and black after white both give 0x7F bytes. If the blended frame were stored
// instead, frame 2 would give 0x3F.
TEST(FrameBlend, AlternatingBlackAndWhite) {
  BlendPtr b;
  for (int i = 0; i < 6; ++i) {
    std::vector<uint32_t> f(12, i % 2 ? 0xFFFFFFFFu : 0u);
    EXPECT_EQ(apply(b.b, f, 4, 3), i == 0 ? 0 : 1);
    for (uint32_t p : f) EXPECT_EQ(p, i == 0 ? 0u : 0x7F7F7F7Fu) << i;
  }
}

// Each byte averages on its own and rounds down. 0x01 with 0x02 gives 0x01, and 0x01FF0000 with
// 0x00FF0001 gives 0x00FF0000, with no bit carried from one byte into the next.
TEST(FrameBlend, BytesRoundDownWithoutCarry) {
  struct Case {
    uint32_t a, b, out;
  } cases[] = {
      {0x01010101, 0x02020202, 0x01010101},
      {0xFF00FF00, 0x00FF00FF, 0x7F7F7F7F},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
      {0x80000001, 0x80000003, 0x80000002},
      {0x01FF0000, 0x00FF0001, 0x00FF0000},
  };
  for (const auto& c : cases) {
    BlendPtr b;
    // Width 11: both the vector body and the one-by-one tail.
    std::vector<uint32_t> first(11, c.a), second(11, c.b);
    apply(b.b, first, 11, 1);
    ASSERT_EQ(apply(b.b, second, 11, 1), 1);
    for (uint32_t p : second) EXPECT_EQ(p, c.out) << std::hex << c.a << " " << c.b;
  }
}

// Holding blends 0x30 against the stored 0x10 into 0x20, and gives the same result both times. The
// next apply of 0x50 still pairs with 0x10, which gives 0x30.
TEST(FrameBlend, HoldingDoesNotAdvanceHistory) {
  BlendPtr b;
  std::vector<uint32_t> a(8, 0x10101010), c(8, 0x30303030);
  apply(b.b, a, 4, 2);
  std::vector<uint32_t> h1 = c, h2 = c;
  EXPECT_EQ(hold(b.b, h1, 4, 2), 1);
  EXPECT_EQ(hold(b.b, h2, 4, 2), 1);
  EXPECT_EQ(h1, h2);
  EXPECT_EQ(h1[0], 0x20202020u);
  // The next new frame still blends against the frame stored before.
  std::vector<uint32_t> n(8, 0x50505050);
  EXPECT_EQ(apply(b.b, n, 4, 2), 1);
  EXPECT_EQ(n[7], 0x30303030u);
}

TEST(FrameBlend, FirstFrameAfterResetOrResizePasses) {
  BlendPtr b;
  std::vector<uint32_t> f(8, 0x44444444), g(8, 0);
  EXPECT_EQ(hold(b.b, f, 4, 2), 0);  // nothing stored yet
  apply(b.b, f, 4, 2);
  recomp_frame_blend_reset(b.b);
  EXPECT_EQ(hold(b.b, g, 4, 2), 0);
  EXPECT_EQ(apply(b.b, g, 4, 2), 0);
  EXPECT_EQ(g[0], 0u);
  // A new size: holding passes until apply has primed again.
  std::vector<uint32_t> s(8, 0x22222222);
  // A 2 by 4 frame differs from the stored 4 by 2 even though both are 8 pixels. So holding
  // passes, and s stays unblended.
  EXPECT_EQ(hold(b.b, s, 2, 4), 0);
  EXPECT_EQ(hold(b.b, s, 2, 4), 0);
  EXPECT_EQ(s[0], 0x22222222u);
  EXPECT_EQ(apply(b.b, s, 2, 4), 0);
  std::vector<uint32_t> t(8, 0);
  EXPECT_EQ(hold(b.b, t, 2, 4), 1);
  EXPECT_EQ(t[0], 0x11111111u);
}

// A null object, null pixels, zero width, a 7-byte stride below the 8 bytes two pixels need, and a
// negative height all fail. Since no call succeeds, previous is still null.
TEST(FrameBlend, BadArgumentsAndNullObject) {
  BlendPtr b;
  std::vector<uint32_t> f(4, 1);
  EXPECT_EQ(recomp_frame_blend_apply(nullptr, f.data(), 2, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(b.b, nullptr, 2, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(b.b, f.data(), 0, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply(b.b, f.data(), 2, 2, 7), 0);
  EXPECT_EQ(recomp_frame_blend_apply_holding(nullptr, f.data(), 2, 2, 8), 0);
  EXPECT_EQ(recomp_frame_blend_apply_holding(b.b, f.data(), 2, -2, 8), 0);
  recomp_frame_blend_reset(nullptr);
  recomp_frame_blend_destroy(nullptr);
  EXPECT_EQ(b.b->previous, nullptr);
}

// Rows are padded to width plus 5 pixels. The padding must keep its fill, and the history must
// hold the raw second frame packed at w pixels per row.
TEST(FrameBlend, StrideHonouredAndHistoryPacked) {
  std::mt19937 rng(3);
  for (int w : {1, 7, 8, 9, 31}) {
    BlendPtr b;
    const int h = 3;
    const size_t stride_px = static_cast<size_t>(w) + 5;
    std::vector<uint32_t> f1(stride_px * h, 0xDEADBEEF), f2(stride_px * h, 0xDEADBEEF);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        f1[y * stride_px + x] = rng();
        f2[y * stride_px + x] = rng();
      }
    const std::vector<uint32_t> in2 = f2;
    ASSERT_EQ(recomp_frame_blend_apply(b.b, f1.data(), w, h, stride_px * 4), 0);
    ASSERT_EQ(recomp_frame_blend_apply(b.b, f2.data(), w, h, stride_px * 4), 1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint32_t p = f1[y * stride_px + x], q = in2[y * stride_px + x];
        uint32_t want = 0;
        for (int k = 0; k < 32; k += 8) want |= ((((p >> k) & 0xFF) + ((q >> k) & 0xFF)) / 2) << k;
        EXPECT_EQ(f2[y * stride_px + x], want);
        EXPECT_EQ(b.b->previous[y * w + x], q);  // the unblended frame, packed
      }
      for (size_t x = w; x < stride_px; ++x) EXPECT_EQ(f2[y * stride_px + x], 0xDEADBEEFu);
    }
  }
}

}  // namespace
