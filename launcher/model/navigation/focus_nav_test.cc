// Where an arrow or D-pad press moves the focus, over a layout like the
// settings page at 1280 x 800: three panels side by side, the header's
// Back above them, the footer below, and a dialog in a group of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/navigation/focus_nav.h"

namespace tesselui {
namespace {

struct Named {
  const char* name;
  LauncherNavItem item;
};

// x0, y0, x1, y1, group, usable, window (0 the page, 1 to 3 the panels, 4
// the dialog), shown box.
const std::vector<Named> kPage = {
    {"Back", {1180, 35, 1255, 67, 0, 1, 0, 1180, 35, 1255, 67}},
    {"Window scale", {174, 151, 386, 185, 0, 1, 1, 174, 151, 386, 185}},
    {"Window size", {174, 193, 386, 227, 0, 1, 1, 174, 193, 386, 227}},
    {"Textures", {174, 655, 386, 689, 0, 1, 1, 174, 655, 386, 689}},
    {"Supersampling", {174, 697, 386, 731, 0, 1, 1, 174, 697, 386, 703}},  // scrolled below the panel's edge
    {"Sound", {590, 151, 815, 185, 0, 1, 2, 590, 151, 815, 185}},
    {"Volume -", {590, 193, 637, 227, 0, 1, 2, 590, 193, 637, 227}},
    {"Volume +", {768, 193, 815, 227, 0, 1, 2, 768, 193, 815, 227}},
    {"HQ processing", {590, 277, 815, 311, 0, 1, 2, 590, 277, 815, 311}},
    {"Run-ahead", {1006, 151, 1231, 185, 0, 1, 3, 1006, 151, 1231, 185}},
    {"Rewind", {1006, 193, 1231, 227, 0, 1, 3, 1006, 193, 1231, 227}},
    {"Skip on boot", {1006, 487, 1231, 521, 0, 1, 3, 1006, 487, 1231, 521}},
    {"Restore defaults", {880, 537, 1231, 571, 0, 1, 3, 880, 537, 1231, 571}},
    {"QUIT GAME", {936, 732, 1059, 776, 0, 1, 0, 936, 732, 1059, 776}},
    {"PLAY", {1076, 732, 1255, 776, 0, 1, 0, 1076, 732, 1255, 776}},
    {"Scrolled away", {174, -30, 386, 4, 0, 1, 1, 0, 0, 0, 0}},  // the video panel's row above its top
    {"Disabled", {174, 230, 386, 260, 0, 0, 1, 174, 230, 386, 260}},
    {"Dialog Cancel", {400, 400, 560, 434, 1, 1, 4, 400, 400, 560, 434}},
    {"Dialog Yes", {570, 400, 770, 434, 1, 1, 4, 570, 400, 770, 434}},
};

int index_of(const std::string& name) {
  for (size_t i = 0; i < kPage.size(); ++i)
    if (name == kPage[i].name) return static_cast<int>(i);
  return -1;
}

std::string pick(const std::string& from, int dir) {
  std::vector<LauncherNavItem> items;
  for (const Named& n : kPage) items.push_back(n.item);
  const int to = launcher_nav_pick(items.data(), static_cast<int>(items.size()), index_of(from), dir);
  return to < 0 ? "(none)" : kPage[static_cast<size_t>(to)].name;
}

TEST(FocusNav, ArrowsReachEveryPanelTheHeaderAndTheFooter) {
  const struct {
    const char* from;
    int dir;
    const char* to;
  } cases[] = {
      // The header's Back leads into the page, not past it to the footer.
      {"Back", LAUNCHER_NAV_DOWN, "Run-ahead"},
      {"Sound", LAUNCHER_NAV_UP, "Back"},
      {"Run-ahead", LAUNCHER_NAV_UP, "Back"},
      // Across the panels, row by row, and from a low row to the panel's last.
      {"Window scale", LAUNCHER_NAV_RIGHT, "Sound"},
      {"Sound", LAUNCHER_NAV_RIGHT, "Run-ahead"},
      {"Run-ahead", LAUNCHER_NAV_LEFT, "Sound"},
      {"Window size", LAUNCHER_NAV_RIGHT, "Volume -"},
      {"Volume -", LAUNCHER_NAV_RIGHT, "Volume +"},
      {"Volume +", LAUNCHER_NAV_RIGHT, "Rewind"},
      {"Volume -", LAUNCHER_NAV_LEFT, "Window size"},
      {"Textures", LAUNCHER_NAV_RIGHT, "HQ processing"},
      // Down stays in its column, past disabled items, into rows scrolled away.
      {"Window size", LAUNCHER_NAV_DOWN, "Textures"},
      {"Textures", LAUNCHER_NAV_DOWN, "Supersampling"},
      {"Volume -", LAUNCHER_NAV_DOWN, "HQ processing"},
      {"Skip on boot", LAUNCHER_NAV_DOWN, "Restore defaults"},
      // The footer below the panels, and back up.
      {"Restore defaults", LAUNCHER_NAV_DOWN, "QUIT GAME"},
      {"PLAY", LAUNCHER_NAV_UP, "Restore defaults"},
      {"PLAY", LAUNCHER_NAV_LEFT, "QUIT GAME"},
      {"QUIT GAME", LAUNCHER_NAV_RIGHT, "PLAY"},
      // Edges: nothing beyond, so the focus stays.
      {"PLAY", LAUNCHER_NAV_DOWN, "(none)"},
      {"PLAY", LAUNCHER_NAV_RIGHT, "(none)"},
      {"Back", LAUNCHER_NAV_UP, "(none)"},
      {"Window scale", LAUNCHER_NAV_LEFT, "(none)"},
      {"Window size", LAUNCHER_NAV_LEFT, "(none)"},
      {"Run-ahead", LAUNCHER_NAV_RIGHT, "(none)"},
      // Up within a panel goes on to its rows out of sight (the panel scrolls
      // to them); a row out of sight in another panel is never taken.
      {"Window size", LAUNCHER_NAV_UP, "Window scale"},
      {"Window scale", LAUNCHER_NAV_UP, "Scrolled away"},
      // A dialog keeps the focus among its own buttons.
      {"Dialog Cancel", LAUNCHER_NAV_RIGHT, "Dialog Yes"},
      {"Dialog Yes", LAUNCHER_NAV_LEFT, "Dialog Cancel"},
      {"Dialog Yes", LAUNCHER_NAV_DOWN, "(none)"},
      {"Dialog Cancel", LAUNCHER_NAV_UP, "(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(pick(c.from, c.dir), c.to) << c.from << " dir " << c.dir;
}

TEST(FocusNav, BadArgumentsPickNothing) {
  const LauncherNavItem two[2] = {{0, 0, 10, 10, 0, 1, 0, 0, 0, 10, 10}, {0, 20, 10, 30, 0, 1, 0, 0, 20, 10, 30}};
  EXPECT_EQ(launcher_nav_pick(two, 2, 0, LAUNCHER_NAV_DOWN), 1);
  EXPECT_EQ(launcher_nav_pick(nullptr, 2, 0, LAUNCHER_NAV_DOWN), -1);
  EXPECT_EQ(launcher_nav_pick(two, 2, 2, LAUNCHER_NAV_DOWN), -1);
  EXPECT_EQ(launcher_nav_pick(two, 2, -1, LAUNCHER_NAV_DOWN), -1);
  EXPECT_EQ(launcher_nav_pick(two, 2, 0, 4), -1);
}

}  // namespace
}  // namespace tesselui
