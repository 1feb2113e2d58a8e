/*
 * Layout arithmetic for launcher pages: how many columns fit a width, whether a label and its
 * value share one row, and which line each item of a wrapped row lands on.
 */
#include "model/page_layout.h"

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
    // The first item on a line never wraps, so an item wider than avail gets a line of its own
    // instead of an empty line before it.
    if (x > 0.0f && x + gap + widths[i] > avail) {
      ++line;
      x = 0.0f;
    }
    x += (x > 0.0f ? gap : 0.0f) + widths[i];
    lines[i] = line;
  }
  return count > 0 ? line + 1 : 0;
}

}  // namespace tesselui
