// Where the keyboard and pad focus goes on the launcher's pages: the item
// an arrow or D-pad press moves to. Plain logic over the items' boxes as
// the pages drew them, tested without a window.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* One focusable item: its box in window units, the group it moves within
 * (a page and its footer are one group, each dialog is its own), whether
 * it can take the focus (a disabled button cannot), the scrolling window
 * (panel) it lies in, and the part of its box that the window shows (empty
 * when it is scrolled out of sight). */
typedef struct LauncherNavItem {
  float x0, y0, x1, y1;
  int group;
  int usable;
  int window;
  float shown_x0, shown_y0, shown_x1, shown_y1;
} LauncherNavItem;

/* Directions, in Dear ImGui's order. */
enum { LAUNCHER_NAV_LEFT = 0, LAUNCHER_NAV_RIGHT = 1, LAUNCHER_NAV_UP = 2, LAUNCHER_NAV_DOWN = 3 };

/* The item a move in direction dir from item from goes to, or -1 when none
 * lies that way. Only usable items of from's group that lie wholly beyond
 * from's edge count; an item of another window counts only with its shown
 * part, so a move never lands on an item scrolled out of sight in another
 * panel, while within a panel it scrolls to the next one. Left and right
 * take the nearest item across within a wide cone (up to twice as far up or
 * down as across), so they step from one panel to the next and stop at the
 * outer edge; up and down prefer items within a 45 degree cone, so that the
 * focus stays in its column, and otherwise take the nearest item that way
 * (the header above a panel, the footer below it). */
int launcher_nav_pick(const LauncherNavItem* items, int count, int from, int dir);

#ifdef __cplusplus
}
#endif
