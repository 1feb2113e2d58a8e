/*
 * Implements the compatibility layer by reading and writing Dear ImGui's internal context (GImGui)
 * directly, so every call here needs a current context. NavInput sits in the event loop:
 * start_frame, then feed for each event, then before_new_frame between the back ends' NewFrame and
 * ImGui::NewFrame. The focus helpers work on the frame being drawn: last_item snapshots an item
 * right after it is drawn, and move_focus or cancel_move replace or drop the move Dear ImGui
 * scored. held_nav and key_held are compiled per Dear ImGui version.
 */
#include "window/imgui_compat.h"

#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "hooks/hooks.h"

namespace tesselui::imgui_compat {

namespace {

void enter_activates() {
  ImGuiIO& io = ImGui::GetIO();
  // Runs before ImGui::NewFrame so 1.86 turns the held Enter into an activation in this very
  // frame.
  if (!io.WantTextInput && (io.KeysDown[SDL_SCANCODE_RETURN] || io.KeysDown[SDL_SCANCODE_KP_ENTER]))
    io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
}

}  // namespace

void NavInput::start_frame() {
  // Example: a key pressed and released in one frame has its down passed at once and its up kept
  // in held_; the up reaches the back end here, a frame later, so 1.86 saw the key held for one
  // frame.
  for (SDL_Event& up : held_) ImGui_ImplSDL2_ProcessEvent(&up);
  held_.clear();
  // Only keys pressed in the new frame may have their release held back.
  pressed_.clear();
}

void NavInput::feed(SDL_Event& e) {
  if (e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN) poked_ = true;
  if (e.type == SDL_KEYDOWN) pressed_.push_back(e.key.keysym.scancode);
  // The release is kept and not passed on; it is replayed by the next start_frame.
  if (e.type == SDL_KEYUP && std::find(pressed_.begin(), pressed_.end(), e.key.keysym.scancode) != pressed_.end()) {
    held_.push_back(e);
    return;
  }
  ImGui_ImplSDL2_ProcessEvent(&e);
}

void NavInput::before_new_frame(bool ring_always) {
  enter_activates();
  // poked_ is cleared each frame, so only a press since the last frame shows the ring unless
  // ring_always.
  if (ring_always || poked_) GImGui->NavDisableHighlight = false;
  poked_ = false;
}

const char* unseen_video_driver() {
  // Static so the returned pointer stays valid after the call; each unseen result overwrites it.
  static std::string why;
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  // Any named driver other than offscreen and dummy counts as seen; a null driver name counts as
  // unseen.
  if (name != "offscreen" && name != "dummy" && !name.empty()) return nullptr;
  if (hooks::enabled(hooks::Switch::allow_offscreen)) return nullptr;
  why = "no display: SDL's video driver is \"" + (name.empty() ? std::string("none") : name) +
        "\", which shows nothing to a person (DISPLAY and WAYLAND_DISPLAY are unset)";
  return why.c_str();
}

bool focus_ring_shown() { return !GImGui->NavDisableHighlight; }

void focus_default_item(bool take_window_focus) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  if (take_window_focus) ImGui::FocusWindow(window);
  // NavInitWindow with force set requests the default item again even though the window already
  // appeared.
  if (GImGui->NavWindow == window) ImGui::NavInitWindow(window, true);
}

void answer_default_focus_with_last_item() {
  ImGuiContext& g = *GImGui;
  ImGuiWindow* window = g.CurrentWindow;
  // Only answers when the focused window shares the current window's navigation root and layer,
  // and a default-focus request is pending or already has a result to override.
  if (!g.NavWindow || g.NavWindow->RootWindowForNav != window->RootWindowForNav ||
      g.NavLayer != window->DC.NavLayerCurrent || (!g.NavInitRequest && g.NavInitResultId == 0))
    return;
  g.NavInitRequest = false;
  // The last item's id and box become the result, replacing any earlier item's answer.
  g.NavInitResultId = g.LastItemData.ID;
  g.NavInitResultRectRel = ImGui::WindowRectAbsToRel(window, g.LastItemData.NavRect);
  // With the init request cleared, the any-request flag keeps only whether a move is still scoring
  // items.
  g.NavAnyRequest = g.NavMoveScoringItems;
}

void push_no_nav() { ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true); }

void pop_no_nav() { ImGui::PopItemFlag(); }

void bring_current_window_to_front() { ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow()); }

#if IMGUI_VERSION_NUM < 18700

// 1.86 merges the keyboard's arrows (as its internal Key*_ inputs), Space,
// Enter and Escape with the gamepad into its navigation inputs; other keys
// are read by index.
namespace {
bool nav(ImGuiNavInput n) { return ImGui::GetIO().NavInputs[n] > 0.0f; }
}  // namespace

bool key_held(ImGuiKey key) { return ImGui::IsKeyDown(ImGui::GetKeyIndex(key)); }

HeldNav held_nav() {
  HeldNav h;
  h.up = nav(ImGuiNavInput_KeyUp_) || nav(ImGuiNavInput_DpadUp) || nav(ImGuiNavInput_LStickUp);
  h.down = nav(ImGuiNavInput_KeyDown_) || nav(ImGuiNavInput_DpadDown) || nav(ImGuiNavInput_LStickDown);
  h.left = nav(ImGuiNavInput_KeyLeft_) || nav(ImGuiNavInput_DpadLeft) || nav(ImGuiNavInput_LStickLeft);
  h.right = nav(ImGuiNavInput_KeyRight_) || nav(ImGuiNavInput_DpadRight) || nav(ImGuiNavInput_LStickRight);
  // Keypad Enter is read by key index because 1.86's navigation inputs do not include it.
  h.activate = nav(ImGuiNavInput_Activate) || nav(ImGuiNavInput_Input) || key_held(ImGuiKey_KeyPadEnter);
  h.cancel = nav(ImGuiNavInput_Cancel);
  h.pad_menu = nav(ImGuiNavInput_Menu) && !ImGui::GetIO().KeyAlt;
  h.pad_prev = nav(ImGuiNavInput_FocusPrev);
  h.pad_next = nav(ImGuiNavInput_FocusNext);
  return h;
}

#else

// Newer releases name every key and gamepad button.
bool key_held(ImGuiKey key) { return ImGui::IsKeyDown(key); }

HeldNav held_nav() {
  bool (*const k)(ImGuiKey) = key_held;
  HeldNav h;
  h.up = k(ImGuiKey_UpArrow) || k(ImGuiKey_GamepadDpadUp) || k(ImGuiKey_GamepadLStickUp);
  h.down = k(ImGuiKey_DownArrow) || k(ImGuiKey_GamepadDpadDown) || k(ImGuiKey_GamepadLStickDown);
  h.left = k(ImGuiKey_LeftArrow) || k(ImGuiKey_GamepadDpadLeft) || k(ImGuiKey_GamepadLStickLeft);
  h.right = k(ImGuiKey_RightArrow) || k(ImGuiKey_GamepadDpadRight) || k(ImGuiKey_GamepadLStickRight);
  h.activate = k(ImGuiKey_Enter) || k(ImGuiKey_KeypadEnter) || k(ImGuiKey_Space) || k(ImGuiKey_GamepadFaceDown);
  h.cancel = k(ImGuiKey_Escape) || k(ImGuiKey_GamepadFaceRight);
  h.pad_menu = k(ImGuiKey_GamepadFaceLeft);
  h.pad_prev = k(ImGuiKey_GamepadL1);
  h.pad_next = k(ImGuiKey_GamepadR1);
  return h;
}

#endif

FocusItem last_item() {
  ImGuiContext& g = *GImGui;
  FocusItem it;
  it.id = g.LastItemData.ID;
  it.window = g.CurrentWindow;
  it.group = g.CurrentWindow ? g.CurrentWindow->RootWindowForNav : nullptr;
  it.focus_scope = g.CurrentWindow ? g.CurrentWindow->DC.NavFocusScopeIdCurrent : 0;
  it.min = g.LastItemData.NavRect.Min;
  it.max = g.LastItemData.NavRect.Max;
  ImRect shown = g.LastItemData.NavRect;
  // Clipping to the window's clip rectangle leaves an empty box when the item is scrolled out of
  // view.
  if (g.CurrentWindow) shown.ClipWithFull(g.CurrentWindow->ClipRect);
  it.shown_min = shown.Min;
  it.shown_max = shown.Max;
  // Usable needs a real id and neither the disabled nor the no-navigation flag.
  it.usable = it.id != 0 && !(g.LastItemData.InFlags & (ImGuiItemFlags_Disabled | ImGuiItemFlags_NoNav));
  return it;
}

ImGuiID focused_id() { return GImGui->NavId; }

ImGuiDir pending_move() {
  ImGuiContext& g = *GImGui;
  // Tab moves and frames with no submitted move yield None, so only directional moves are
  // reported.
  if (!g.NavMoveSubmitted || (g.NavMoveFlags & ImGuiNavMoveFlags_Tabbing)) return ImGuiDir_None;
  return g.NavMoveDir;
}

void move_focus(const FocusItem& to) {
  ImGuiContext& g = *GImGui;
  auto* window = static_cast<ImGuiWindow*>(to.window);
  if (!window || !to.id) return;
  // Cancelled first so Dear ImGui's own scored result does not replace this focus later in the
  // frame.
  ImGui::NavMoveRequestCancel();
  g.NavWindow = window;
  const ImRect rect(to.min, to.max);
  ImGui::SetNavID(to.id, ImGuiNavLayer_Main, to.focus_scope, ImGui::WindowRectAbsToRel(window, rect));
  g.NavDisableHighlight = false;
  // Mouse hover is disabled until the mouse moves, so a pointer resting over another item does not
  // take the focus back.
  g.NavDisableMouseHover = g.NavMousePosDirty = true;
  // Each window from the item's up to its group scrolls to show it.
  for (ImGuiWindow* w = window; w; w = w->ParentWindow) {
    ImGui::ScrollToBringRectIntoView(w, rect);
    // The walk stops at the group; if the group is not among the item's ancestors, it continues up
    // to the root window.
    if (w == to.group) break;
  }
}

void cancel_move() { ImGui::NavMoveRequestCancel(); }

void show_focus_ring() { GImGui->NavDisableHighlight = false; }

}  // namespace tesselui::imgui_compat
