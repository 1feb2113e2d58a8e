/*
 * Computes page layout from widths alone: how many columns fit, where a row's value starts, how
 * buttons wrap onto lines and how large a picture may be. Each function takes logical units and
 * keeps no state.
 */
#include "model/navigation/page_layout.h"

#include <algorithm>

namespace tesselui {

int page_columns(float avail, float min_width, float gap, int max_columns) {
  int n = max_columns < 1 ? 1 : max_columns;
  while (n > 1 && static_cast<float>(n) * min_width + static_cast<float>(n - 1) * gap > avail) --n;
  return n;
}

RowFit page_row_fit(float avail, float label_width, float label_text, float gap, float value_min) {
  RowFit fit;
  // A label never runs under its value: the column grows to the widest label.
  fit.label_width = label_text + gap > label_width ? label_text + gap : label_width;
  fit.stacked = fit.label_width + value_min > avail;
  return fit;
}

int page_wrap(const float* widths, int count, float avail, float gap, int* lines) {
  int line = 0;
  float x = 0.0f;
  for (int i = 0; i < count; ++i) {
    // The x > 0 test lets an overwide first button keep a line of its own instead of leaving one
    // empty.
    if (x > 0.0f && x + gap + widths[i] > avail) {
      ++line;
      x = 0.0f;
    }
    x += (x > 0.0f ? gap : 0.0f) + widths[i];
    lines[i] = line;
  }
  return count > 0 ? line + 1 : 0;
}

PictureFit page_picture_fit(float pic_w, float pic_h, float avail_w, float room, float max_h, float min_h) {
  const float h = std::min(room, max_h);
  // The negated comparisons also reject NaN sizes.
  if (!(pic_w > 0) || !(pic_h > 0) || !(avail_w > 0) || !(h > 0) || h < min_h) return {0, 0};
  const float scale = std::min(avail_w / pic_w, h / pic_h);
  if (pic_h * scale < min_h) return {0, 0};  // a wide picture in a narrow panel
  return {pic_w * scale, pic_h * scale};
}

}  // namespace tesselui
