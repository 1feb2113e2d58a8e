/*
 * Table-driven checks of the page layout helpers: how many panel columns fit, how wide a row label
 * becomes and when its value drops below it, where a button row wraps, and how large a picture may
 * be drawn.
 */
#include "model/navigation/page_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselui {
namespace {

// Three columns of 300 with gaps of 8 need 3*300 + 2*8 = 916, and two need 608. So 915 gives 2 and
// 607 gives 1; a max of 0 or too little width still gives one column.
TEST(PageLayout, ColumnsStackWhenPanelsDoNotFit) {
  const struct {
    float avail, min_width, gap;
    int max, want;
  } cases[] = {
      {1100, 300, 8, 3, 3}, {916, 300, 8, 3, 3}, {915, 300, 8, 3, 2}, {608, 300, 8, 3, 2},
      {607, 300, 8, 3, 1},  {200, 300, 8, 3, 1}, {2000, 300, 8, 2, 2}, {500, 100, 8, 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(page_columns(c.avail, c.min_width, c.gap, c.max), c.want) << c.avail << " " << c.max;
}

// The expected label width is the larger of the asked width and text plus gap (146 + 8 = 154). The
// value stacks when label plus value_min passes avail: 154 + 120 = 274 > 260, while 150 + 120 =
// 270 just fits.
TEST(PageLayout, RowLabelNeverRunsUnderItsValue) {
  const struct {
    float avail, label_width, label_text, value_min;
    float want_label;
    bool want_stacked;
  } cases[] = {
      {400, 150, 100, 120, 150, false},  // fits as asked
      {400, 150, 146, 120, 154, false},  // the fallback font's wider "Frame blending"
      {260, 150, 146, 120, 154, true},   // too narrow: the value goes below
      {270, 150, 100, 120, 150, false},  // exactly fits
  };
  for (const auto& c : cases) {
    const RowFit f = page_row_fit(c.avail, c.label_width, c.label_text, 8, c.value_min);
    EXPECT_FLOAT_EQ(f.label_width, c.want_label) << c.avail << " " << c.label_text;
    EXPECT_EQ(f.stacked, c.want_stacked) << c.avail << " " << c.label_text;
  }
}

// Five buttons with four gaps need 510 + 32 = 542, so 541 pushes the last one down. At 330 the
// third wraps, since 100+8+100+8+120 = 336. At 50 each button sits alone.
TEST(PageLayout, ButtonsWrapWhereTheRowIsFull) {
  const float widths[] = {100, 100, 120, 100, 90};
  const struct {
    float avail;
    int want_lines;
    std::vector<int> want;
  } cases[] = {
      {600, 1, {0, 0, 0, 0, 0}}, {542, 1, {0, 0, 0, 0, 0}}, {541, 2, {0, 0, 0, 0, 1}},
      {330, 2, {0, 0, 1, 1, 1}}, {50, 5, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // Filled with -1 so any entry page_wrap leaves unset fails the comparison.
    std::vector<int> lines(5, -1);
    EXPECT_EQ(page_wrap(widths, 5, c.avail, 8, lines.data()), c.want_lines) << c.avail;
    EXPECT_EQ(lines, c.want) << c.avail;
  }
  EXPECT_EQ(page_wrap(widths, 0, 100, 8, nullptr), 0);
}

// The 200x100 picture keeps its 2:1 shape, bounded by width, free room and cap. It is dropped to
// 0x0 below the minimum height of 48: 60 wide would be only 30 high.
TEST(PageLayout, PictureFitsTheFreeArea) {
  const struct {
    float avail_w, room, max_h;
    float want_w, want_h;
  } cases[] = {
      {400, 300, 100, 200, 100},  // the cap, not the room
      {400, 60, 100, 120, 60},    // the free height
      {100, 300, 100, 100, 50},   // the panel's width
      {400, 40, 100, 0, 0},       // too little room: left out
      {60, 300, 100, 0, 0},       // too narrow: 30 high
      {400, -20, 100, 0, 0},      // no free area
  };
  for (const auto& c : cases) {
    const PictureFit f = page_picture_fit(200, 100, c.avail_w, c.room, c.max_h, 48);
    EXPECT_FLOAT_EQ(f.width, c.want_w) << c.avail_w << " " << c.room;
    EXPECT_FLOAT_EQ(f.height, c.want_h) << c.avail_w << " " << c.room;
  }
  EXPECT_EQ(page_picture_fit(0, 0, 400, 300, 100, 48).height, 0) << "no picture";
}

}  // namespace
}  // namespace tesselui
