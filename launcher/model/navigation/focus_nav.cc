/*
 * Picks where an arrow or D-pad move goes by scoring each candidate against the starting item's
 * box and keeping the best. Candidates in another window are measured by their shown part only.
 */
#include "model/navigation/focus_nav.h"

#include <cfloat>
#include <cmath>

namespace {

// The distance between two intervals, 0 when they overlap.
float interval_gap(float a0, float a1, float b0, float b1) {
  if (b0 > a1) return b0 - a1;
  if (a0 > b1) return a0 - b1;
  return 0.0f;
}

// Compared in order: inside the cone beats outside, then the lower value wins, then the smaller
// centre offset. Because the comparison is strict, a full tie keeps the earlier index.
struct Score {
  bool in_cone = false;
  float value = FLT_MAX;
  float centre = FLT_MAX;  // breaks ties: the item more in line wins

  bool better_than(const Score& o) const {
    if (in_cone != o.in_cone) return in_cone;
    if (value != o.value) return value < o.value;
    return centre < o.centre;
  }
};

}  // namespace

extern "C" int launcher_nav_pick(const LauncherNavItem* items, int count, int from, int dir) {
  if (!items || from < 0 || from >= count || dir < LAUNCHER_NAV_LEFT || dir > LAUNCHER_NAV_DOWN) return -1;
  const LauncherNavItem& f = items[from];
  const bool across = dir == LAUNCHER_NAV_LEFT || dir == LAUNCHER_NAV_RIGHT;
  // A pixel of slack: neighbours drawn edge to edge still count as beyond.
  constexpr float kSlack = 1.0f;
  int best = -1;
  Score best_score;
  for (int i = 0; i < count; ++i) {
    LauncherNavItem c = items[i];
    if (i == from || !c.usable || c.group != f.group) continue;
    if (c.window != f.window) {
      // An empty shown box means the item is scrolled out of sight in another window, so it is
      // skipped.
      if (c.shown_x1 <= c.shown_x0 || c.shown_y1 <= c.shown_y0) continue;
      c.x0 = c.shown_x0;
      c.y0 = c.shown_y0;
      c.x1 = c.shown_x1;
      c.y1 = c.shown_y1;
    }
    float gap = 0.0f;
    switch (dir) {
      case LAUNCHER_NAV_LEFT: gap = f.x0 - c.x1; break;
      case LAUNCHER_NAV_RIGHT: gap = c.x0 - f.x1; break;
      case LAUNCHER_NAV_UP: gap = f.y0 - c.y1; break;
      default: gap = c.y0 - f.y1; break;
    }
    // An overlap of up to one unit counts as a gap of 0; any deeper overlap means the item is not
    // beyond.
    if (gap < -kSlack) continue;
    if (gap < 0.0f) gap = 0.0f;
    const float side = across ? interval_gap(f.y0, f.y1, c.y0, c.y1) : interval_gap(f.x0, f.x1, c.x0, c.x1);
    Score s;
    if (across) {
      // With gap 100, a side offset above 200 is rejected. A side offset of 40 scores 100 + 20 =
      // 120.
      if (side > gap * 2.0f) continue;
      s.value = gap + side * 0.5f;
    } else {
      // Up and down keep every candidate, but only those with side ≤ gap are in the cone. Side
      // counts double: gap 50 and side 10 scores 70.
      s.in_cone = side <= gap;
      s.value = gap + side * 2.0f;
    }
    // Sums of the two edges give twice the centre offset, which still orders candidates the same
    // way.
    s.centre = across ? std::fabs((c.y0 + c.y1) - (f.y0 + f.y1)) : std::fabs((c.x0 + c.x1) - (f.x0 + f.x1));
    if (best < 0 || s.better_than(best_score)) {
      best = i;
      best_score = s;
    }
  }
  return best;
}
