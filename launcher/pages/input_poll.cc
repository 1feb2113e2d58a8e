/*
 * Keeps up to eight game controllers open across frames in a file-wide slot table and routes
 * binding captures. launcher_input_poll refreshes the slots each frame and, while a pad capture
 * runs, takes the first held button; launcher_capture_event handles SDL events for key, hotkey,
 * pad and camera captures. Each pad press goes through bind_pad_button, which stores it in the pad
 * profile when launcher_binds_capture_pad_button accepts it, else keeps a per-session name that
 * launcher_pad_binding_text reads back.
 */
#include "pages/input_poll.h"

#include <cstdio>
#include <cstring>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "tesselui/keybinds.h"
#include "tesselui/launcher_binds.h"

namespace tesselui {
namespace {

// Slot i holds the controller opened from joystick device index i.
constexpr int kMaxPads = 8;
SDL_GameController* g_pads[kMaxPads];
// Session-only button names per player and input, at most 31 characters plus the terminator.
char g_pad_text[LAUNCHER_MODEL_PLAYERS][TESSELUI_KEYBINDS_BUTTONS][32];

bool is_modifier(SDL_Keycode k) {
  return k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LSHIFT || k == SDLK_RSHIFT || k == SDLK_LALT ||
         k == SDLK_RALT || k == SDLK_LGUI || k == SDLK_RGUI;
}

// Returns an all-zero description for a null pad or one without a joystick, and an empty name when
// SDL gives none.
LauncherPolledPad describe(SDL_GameController* pad) {
  LauncherPolledPad d;
  std::memset(&d, 0, sizeof d);
  SDL_Joystick* joy = pad ? SDL_GameControllerGetJoystick(pad) : nullptr;
  if (!joy) return d;
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joy), d.guid, sizeof d.guid);
  const char* name = SDL_GameControllerName(pad);
  std::snprintf(d.name, sizeof d.name, "%s", name ? name : "");
  return d;
}

// The button goes into the pressed pad's profile where the console keeps
// pad profiles; elsewhere it is only shown for this session.
void bind_pad_button(LauncherModel* m, SDL_GameController* pad, int button) {
  const int player = launcher_model_player(m), index = launcher_model_capture_index(m);
  const LauncherPolledPad d = describe(pad);
  // When the profile accepts the button, no session text is written.
  if (launcher_binds_capture_pad_button(m, player, index, &d, button)) {
    launcher_model_cancel_capture(m);
    return;
  }
  // Out-of-range player or index skips the text but still ends the capture below.
  if (player >= 0 && player < LAUNCHER_MODEL_PLAYERS && index >= 0 && index < TESSELUI_KEYBINDS_BUTTONS) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    std::snprintf(g_pad_text[player][index], sizeof g_pad_text[player][index], "%s", name ? name : "?");
  }
  launcher_model_cancel_capture(m);
}

}  // namespace

int launcher_input_poll(LauncherModel* m, int max_pads) {
  // Clamping keeps the loops inside g_pads: a max_pads of 10 scans 8 slots.
  if (max_pads > kMaxPads) max_pads = kMaxPads;
  int open = 0;
  const int joysticks = SDL_NumJoysticks();
  for (int i = 0; i < max_pads; ++i) {
    // Closing a detached pad first frees its slot so the same index can be reopened in this pass.
    if (g_pads[i] && !SDL_GameControllerGetAttached(g_pads[i])) {
      SDL_GameControllerClose(g_pads[i]);
      g_pads[i] = nullptr;
    }
    if (!g_pads[i] && i < joysticks && SDL_IsGameController(i)) g_pads[i] = SDL_GameControllerOpen(i);
    if (g_pads[i]) ++open;
  }
  if (launcher_model_capture_kind(m) == LAUNCHER_CAPTURE_PAD) {
    for (int i = 0; i < max_pads; ++i) {
      if (!g_pads[i]) continue;
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(g_pads[i], static_cast<SDL_GameControllerButton>(b))) {
          bind_pad_button(m, g_pads[i], b);
          return open;
        }
    }
  }
  return open;
}

void launcher_input_shutdown() {
  for (SDL_GameController*& p : g_pads) {
    if (p) SDL_GameControllerClose(p);
    p = nullptr;
  }
}

void launcher_capture_event(LauncherModel* m, const SDL_Event& e) {
  const int kind = launcher_model_capture_kind(m);
  if (kind == LAUNCHER_CAPTURE_NONE) return;
  // Escape is checked before the capture kind, so it ends every kind.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
    launcher_model_cancel_capture(m);
    return;
  }
  if (e.type == SDL_CONTROLLERBUTTONDOWN && kind == LAUNCHER_CAPTURE_PAD) {
    // An unknown instance id gives a null controller, which describe turns into a zeroed
    // description.
    bind_pad_button(m, SDL_GameControllerFromInstanceID(e.cbutton.which), e.cbutton.button);
    return;
  }
  // Key repeats are dropped so a held key binds only once.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return;
  const SDL_Keycode key = e.key.keysym.sym;
  if (kind == LAUNCHER_CAPTURE_KEY) {
    launcher_model_capture_key(m, e.key.keysym.scancode);
  } else if (kind == LAUNCHER_CAPTURE_HOTKEY) {
    if (is_modifier(key)) return;  // wait for the key the modifiers go with
    const int mods = SDL_GetModState() | e.key.keysym.mod;
    // Backspace stores key 0, clearing the hotkey.
    launcher_binds_set_hotkey(m, launcher_model_capture_index(m), key == SDLK_BACKSPACE ? 0 : key, mods);
    launcher_model_cancel_capture(m);
  } else if (kind == LAUNCHER_CAPTURE_CAMERA) {
    // A camera capture just ends on any fresh key.
    launcher_model_cancel_capture(m);
  }
}

int launcher_input_pads(LauncherPolledPad* out, int max) {
  int n = 0;
  for (SDL_GameController* p : g_pads)
    if (p && out && n < max) out[n++] = describe(p);
  return n;
}

const char* launcher_pad_binding_text(const LauncherModel* m, int player, int index) {
  // A static buffer: the returned text holds only until the next call; "Pad: " plus a 47-character
  // source fits its 56 bytes.
  static char text[56];
  char source[48];
  launcher_binds_pad_text(m, player, index, source, sizeof source);
  // An empty profile text falls back to the session text.
  if (source[0]) {
    std::snprintf(text, sizeof text, "Pad: %s", source);
    return text;
  }
  if (player < 0 || player >= LAUNCHER_MODEL_PLAYERS || index < 0 || index >= TESSELUI_KEYBINDS_BUTTONS) return "";
  return g_pad_text[player][index];
}

}  // namespace tesselui
