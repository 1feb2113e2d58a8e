// The keyboard and pad focus over the items the pages noted this frame:
// arrows and the D-pad move it by launcher_nav_pick, a page's first usable
// item takes it when the page opens, and a test script hears every move.
#include <imgui.h>

#include <string>
#include <vector>

#include "hooks/hooks.h"
#include "model/navigation/focus_nav.h"
#include "pages/ui.h"
#include "window/imgui_compat.h"

namespace tesselui {
namespace {

// The focusable items of this frame, in drawing order, with their names.
struct FocusEntry {
  imgui_compat::FocusItem item;
  std::string name;
};
std::vector<FocusEntry> g_focus_items;
ImGuiID g_logged_focus = 0;
// The page's first usable item answers the request for the page's default
// focus (otherwise the header's Back would, being drawn first).
bool g_page_first_pending = false;

// An arrow or D-pad move from a noted item goes where launcher_nav_pick
// says, among the noted items of the same page or dialog. A move from
// anything else (a combo's open list) is left to Dear ImGui.
void move_focus_by_rule() {
  const ImGuiDir dir = imgui_compat::pending_move();
  const ImGuiID current = imgui_compat::focused_id();
  if (dir == ImGuiDir_None || !current) return;
  std::vector<LauncherNavItem> items;
  std::vector<void*> groups, windows;
  // A small number for each pointer, in order of first sight.
  const auto number = [](std::vector<void*>& seen, void* p) {
    size_t i = 0;
    while (i < seen.size() && seen[i] != p) ++i;
    if (i == seen.size()) seen.push_back(p);
    return static_cast<int>(i);
  };
  int from = -1;
  for (const FocusEntry& e : g_focus_items) {
    if (e.item.id == current) from = static_cast<int>(items.size());
    const imgui_compat::FocusItem& it = e.item;
    items.push_back({it.min.x, it.min.y, it.max.x, it.max.y, number(groups, it.group), it.usable ? 1 : 0,
                     number(windows, it.window), it.shown_min.x, it.shown_min.y, it.shown_max.x, it.shown_max.y});
  }
  if (from < 0) return;
  const int to = launcher_nav_pick(items.data(), static_cast<int>(items.size()), from, static_cast<int>(dir));
  // Nothing that way: the focus stays (Dear ImGui would take an item out
  // of sight in another panel).
  if (to >= 0) imgui_compat::move_focus(g_focus_items[static_cast<size_t>(to)].item);
  else imgui_compat::cancel_move();
}

}  // namespace

void note_focus(const char* name) {
  const imgui_compat::FocusItem it = imgui_compat::last_item();
  if (!it.id) return;
  // A widget in a window that draws nothing leaves the item before it.
  for (const FocusEntry& e : g_focus_items)
    if (e.item.id == it.id) return;
  g_focus_items.push_back({it, name});
  if (g_page_first_pending && it.usable) {
    g_page_first_pending = false;
    imgui_compat::answer_default_focus_with_last_item();
  }
}

void focus_page_first_item(bool wanted) { g_page_first_pending = wanted; }

void focus_frame_begin() { g_focus_items.clear(); }

void focus_frame_end(bool log) {
  move_focus_by_rule();
  const ImGuiID now = imgui_compat::focused_id();
  if (now == g_logged_focus) return;
  g_logged_focus = now;
  if (!log || !now) return;
  const char* name = "(unnamed)";
  for (const FocusEntry& e : g_focus_items)
    if (e.item.id == now) name = e.name.c_str();
  hooks::focus_moved(name);
}

}  // namespace tesselui
