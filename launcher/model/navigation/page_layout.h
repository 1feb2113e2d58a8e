// How the launcher's pages share out the window's width, in logical units:
// rules kept apart from Dear ImGui so they can be tested without a window.
#pragma once

namespace tesselui {

// The smallest launcher window, in logical units. Every page fits in it
// (long lists scroll); at UI scale 2 it is the Steam Deck's 1280 x 800 screen.
inline constexpr int kPageMinWidth = 640;
inline constexpr int kPageMinHeight = 400;

// How many panels of at least min_width each fit side by side in avail with
// gap between them: from 1 (stacked) up to max_columns.
int page_columns(float avail, float min_width, float gap, int max_columns);

// A row "label  [value]": the label column and whether the value goes on the
// line below the label because both do not fit side by side.
struct RowFit {
  float label_width;  // where the value starts (the label's width and a gap)
  bool stacked;       // the value takes its own line, as wide as the row
};
// label_width is the width the page asks for, label_text the widest
// label's text, value_min the narrowest the value may be.
RowFit page_row_fit(float avail, float label_width, float label_text, float gap, float value_min);

// Buttons of the given widths placed left to right with gap between them,
// wrapping where the row is full: the line (0 the first) that each button
// takes is written to lines[i]; returns the number of lines.
int page_wrap(const float* widths, int count, float avail, float gap, int* lines);

// A picture of pic_w by pic_h in a free area of the page: scaled, keeping
// its shape, to at most avail_w wide and room high (never taller than
// max_h). Below min_h it would be too small to tell, and it is left out
// (0 by 0), as it is without a picture.
struct PictureFit {
  float width;
  float height;
};
PictureFit page_picture_fit(float pic_w, float pic_h, float avail_w, float room, float max_h, float min_h);

}  // namespace tesselui
