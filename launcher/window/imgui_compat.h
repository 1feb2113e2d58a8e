// What the launcher's windows need from Dear ImGui that the installed 1.86
// offers only through its internals or not at all. Both the launcher window
// and the setup window go through here, so they share one keyboard and
// focus behaviour and a newer Dear ImGui changes this file alone.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <vector>

namespace tesselui::imgui_compat {

// Selectable flag that lets later items overlap a row (renamed in 1.89.7).
#if IMGUI_VERSION_NUM >= 18970
constexpr ImGuiSelectableFlags kSelectableAllowOverlap = ImGuiSelectableFlags_AllowOverlap;
#else
constexpr ImGuiSelectableFlags kSelectableAllowOverlap = ImGuiSelectableFlags_AllowItemOverlap;
#endif

// Keyboard and gamepad input for a window drawn with Dear ImGui, the same in
// every window of the launcher:
// - the release of a key pressed in the same frame waits a frame: 1.86 reads
//   keys as held or not once per frame, so a quick tap (or a scripted key)
//   would go unseen;
// - Enter activates the focused widget as Space does, unless a text field
//   takes it: 1.86 gives Enter to text fields only;
// - a key or pad button shows the focus ring: 1.86 hides it after a mouse
//   move, and only a shown ring activates.
class NavInput {
 public:
  // Once a frame, before its events: passes on the releases held back.
  void start_frame();
  // Passes e to Dear ImGui's SDL back end, or holds it back when it releases
  // a key pressed this frame.
  void feed(SDL_Event& e);
  // Between the back ends' NewFrame and ImGui::NewFrame. ring_always keeps
  // the focus ring shown even after the mouse moved.
  void before_new_frame(bool ring_always);

 private:
  std::vector<SDL_Event> held_;
  std::vector<SDL_Scancode> pressed_;
  bool poked_ = false;  // a key or pad button went down since the last frame
};

// Why a window on SDL's current video driver (after SDL_Init) would be seen
// by nobody, or null when it would be seen. Without DISPLAY or
// WAYLAND_DISPLAY SDL falls back to "offscreen" or "dummy", which draw
// nowhere: a window there would wait forever for input no one can give.
// LNG_ALLOW_OFFSCREEN (set and not "0") lets a test that asks for it use them.
const char* unseen_video_driver();

// Whether the focus ring is shown; 1.86 has no query for it.
bool focus_ring_shown();

// Places the keyboard and gamepad focus on the current window's default item
// again (its SetItemDefaultFocus item, else its first). 1.86 does this only
// when a window appears. With take_window_focus the window takes the focus
// first; otherwise nothing happens unless it has it.
void focus_default_item(bool take_window_focus);

// Makes the item just drawn the answer to a pending request for its window's
// default focus, which the window's first item would answer otherwise. Such
// a request comes from focus_default_item and from Dear ImGui itself when the
// window reappears after frames without it; it is applied at the next frame,
// over any focus set meanwhile. 1.86's SetItemDefaultFocus answers only in
// the frame a window appears, not such later requests.
void answer_default_focus_with_last_item();

// Draws the current window above every other, even one the user clicked
// later (no public call for it).
void bring_current_window_to_front();

// Leaves the items drawn between the two out of Dear ImGui's keyboard and
// gamepad navigation (1.86 keeps the item flags internal).
void push_no_nav();
void pop_no_nav();

// The navigation keys and pad buttons held this frame, keyboard and gamepad
// merged. 1.86 names no gamepad key: it reads them as navigation inputs.
struct HeldNav {
  bool up = false, down = false, left = false, right = false;
  bool activate = false;   // Space, Enter, keypad Enter, pad A
  bool cancel = false;     // Escape, pad B
  bool pad_menu = false;   // pad X
  bool pad_prev = false;   // pad LB
  bool pad_next = false;   // pad RB
};
HeldNav held_nav();

// Whether a named key is held (1.86 reads keys by the back end's index).
bool key_held(ImGuiKey key);

// The keyboard and pad focus, moved by the launcher's own rule instead of
// 1.86's: its scoring prefers any item of the focused item's window over a
// nearer one in a sibling child window nested two levels down, so arrows
// never cross from a page's header into its panels or between them.
struct FocusItem {
  ImGuiID id = 0;
  void* window = nullptr;  // the window the item was drawn in
  void* group = nullptr;   // the window whose items it moves among (a page, a dialog)
  ImGuiID focus_scope = 0;
  ImVec2 min, max;         // its box in screen units
  ImVec2 shown_min, shown_max;  // the part its window shows (empty when scrolled away)
  bool usable = false;     // not disabled
};
// The item just drawn.
FocusItem last_item();
// The focused item's id, 0 when none.
ImGuiID focused_id();
// The direction (ImGuiDir) of the arrow or D-pad move Dear ImGui took this
// frame, or ImGuiDir_None.
ImGuiDir pending_move();
// Moves the focus to an item drawn this frame in place of Dear ImGui's own
// choice, shows the focus ring and scrolls the item into view.
void move_focus(const FocusItem& to);
// Drops the move Dear ImGui took this frame: the focus stays.
void cancel_move();
// Shows the focus ring (1.86 starts with it hidden).
void show_focus_ring();

}  // namespace tesselui::imgui_compat
