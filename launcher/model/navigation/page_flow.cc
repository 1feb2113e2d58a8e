/*
 * Keeps the launcher's page navigation and controller-page state in LauncherModel: which home
 * links show, where Esc / B leads, which binding capture runs, and the settings toggles and input
 * labels. Most entry points return at once, or give 0 or "", when m is null. A capture runs alone:
 * begin clears every capture flag before it sets one, and launcher_model_capture_key acts only
 * during a key capture and then ends it. Input counts, names and key texts depend on
 * shared_keyboard, which asks whether the console uses the shared keyboard bindings or its own
 * bind texts; GBA games also hide their unused buttons. Several label functions return static
 * buffers that the next call overwrites.
 */
#include "model/navigation/page_flow.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/record.h"
#include "model/parts_internal.h"
#include "model/netplay/netplay_lobby.h"
#include "model/setup/setup_jobs.h"
#include "model/setup/setup_wizard.h"
#include "tesselui/keybinds.h"

// Outside extern "C": in there an unnamed namespace still leaves a C name
// global, where it clashes with a host's own.
namespace {

// The number of inputs a player can bind on the controller page: the
// console's own keyboard file when the bindings loader filled its texts,
// else the shared keyboard bindings.
int bindable_inputs(const LauncherModel* m) { return launcher_model_input_count(m); }

// Cancels first, so the four capture flags never mark two kinds at once. A kind that matches none
// of them, such as LAUNCHER_CAPTURE_NONE, leaves every flag clear but still stores index.
void begin(LauncherModel* m, int kind, int index) {
  launcher_model_cancel_capture(m);
  m->capture_key = kind == LAUNCHER_CAPTURE_KEY;
  m->capture_pad = kind == LAUNCHER_CAPTURE_PAD;
  m->capture_hotkey = kind == LAUNCHER_CAPTURE_HOTKEY;
  m->capture_camera = kind == LAUNCHER_CAPTURE_CAMERA;
  m->capture_index = index;
}

}  // namespace

extern "C" {

void launcher_model_set_player(LauncherModel* m, int player) {
  if (!m) return;
  // Clamps instead of rejecting: -3 becomes 0, and any player past the last becomes
  // LAUNCHER_MODEL_PLAYERS - 1.
  m->current_player = player < 0 ? 0 : player > LAUNCHER_MODEL_PLAYERS - 1 ? LAUNCHER_MODEL_PLAYERS - 1 : player;
}

int launcher_model_player(const LauncherModel* m) { return m ? m->current_player : 0; }

// The rows are fixed in display order. Each shown row is copied until max is reached, and later
// rows are dropped, so the result never exceeds max; with max 1 only Settings is written. A null
// game keeps Settings, Controls and, if the wizard offers it, Setup.
int launcher_model_home_links(const LauncherModel* m, LauncherHomeLink* out, int max) {
  if (!out || max <= 0) return 0;
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  const struct {
    bool shown;
    LauncherHomeLink link;
  } rows[] = {
      {true, {"Settings", LAUNCHER_VIEW_SETTINGS}},
      {true, {"Controls", LAUNCHER_VIEW_CONTROLLERS}},
      {g && g->netplay, {"Netplay", LAUNCHER_VIEW_NETPLAY}},
      {g && g->mods, {"Mods", LAUNCHER_VIEW_MODS}},
      {g && g->assist_tool_count > 0 && g->assist_tool_names, {"Assist Tools", LAUNCHER_VIEW_ASSIST}},
      {g && g->credits, {"Credits", LAUNCHER_VIEW_CREDITS}},
      {launcher_model_wizard_offered(m) != 0, {"Setup", LAUNCHER_VIEW_SETUP}},
  };
  int n = 0;
  for (const auto& row : rows)
    if (row.shown && n < max) out[n++] = row.link;
  return n;
}

// Netplay clears its connection flag before the view switches. Setup goes through
// launcher_model_wizard_open instead of launcher_model_set_view, so the wizard chooses where to
// start.
void launcher_model_open_home_link(LauncherModel* m, int view) {
  if (!m) return;
  if (view == LAUNCHER_VIEW_NETPLAY) launcher_model_forget_netplay_connection(m);
  if (view == LAUNCHER_VIEW_SETUP) {
    launcher_model_wizard_open(m);  // it asks the game what is done first
    return;
  }
  launcher_model_set_view(m, view);
}

// Closes only one thing per call, in this order: skip confirmation, restore-defaults confirmation,
// finished job result, network dialog, any other netplay dialog, the wizard's question, then the
// page. While a job runs, its result falls through to the later branches. On home with nothing
// open, it does nothing.
void launcher_model_back(LauncherModel* m) {
  if (!m) return;
  if (launcher_model_skip_requested(m)) {
    launcher_model_skip_cancel(m);  // each confirmation closes as its Cancel does
  } else if (launcher_model_restore_defaults_requested(m)) {
    launcher_model_cancel_restore_defaults(m);
  } else if (m->setup.job_result[0] && !m->setup.job_running) {
    launcher_model_dismiss_job_result(m);  // a finished setup job's result, as its OK does
  } else if (m->np.netplay_dialog == LAUNCHER_NP_DIALOG_NETWORK) {
    launcher_model_np_network_cancel(m);  // the edited address is dropped, as Cancel does
  } else if (m->np.netplay_dialog != LAUNCHER_NP_DIALOG_NONE) {
    launcher_model_np_close_dialog(m);
  } else if (m->view == LAUNCHER_VIEW_SETUP && launcher_model_wizard_back(m)) {
    // the wizard's open question took it
  } else if (m->view != LAUNCHER_VIEW_HOME) {
    launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  }
}

// Matches the first five branches of launcher_model_back, with the same running-job exception. A
// true result therefore means Back closes a dialog and does not change the view. The wizard's
// question is not counted.
int launcher_model_dialog_open(const LauncherModel* m) {
  return m && (launcher_model_skip_requested(m) || launcher_model_restore_defaults_requested(m) ||
               (m->setup.job_result[0] && !m->setup.job_running) || m->np.netplay_dialog != LAUNCHER_NP_DIALOG_NONE);
}

void launcher_model_forget_netplay_connection(LauncherModel* m) {
  if (m) m->netplay_connected = 0;
}

// The bound follows the console (see launcher_model_input_count). An index out of range leaves the
// capture that is already running untouched.
void launcher_model_begin_capture(LauncherModel* m, int index) {
  if (m && index >= 0 && index < bindable_inputs(m)) begin(m, LAUNCHER_CAPTURE_KEY, index);
}

void launcher_model_begin_pad_capture(LauncherModel* m, int index) {
  if (m && index >= 0 && index < bindable_inputs(m)) begin(m, LAUNCHER_CAPTURE_PAD, index);
}

// Hotkeys are bounded by LAUNCHER_HOTKEY_COUNT, whatever the console is.
void launcher_model_begin_hk_capture(LauncherModel* m, int index) {
  if (m && index >= 0 && index < LAUNCHER_HOTKEY_COUNT) begin(m, LAUNCHER_CAPTURE_HOTKEY, index);
}

// begin keeps the flags exclusive. If more than one were set anyway, the first flag checked here
// wins.
int launcher_model_capture_kind(const LauncherModel* m) {
  if (!m) return LAUNCHER_CAPTURE_NONE;
  if (m->capture_key) return LAUNCHER_CAPTURE_KEY;
  if (m->capture_pad) return LAUNCHER_CAPTURE_PAD;
  if (m->capture_hotkey) return LAUNCHER_CAPTURE_HOTKEY;
  if (m->capture_camera) return LAUNCHER_CAPTURE_CAMERA;
  return LAUNCHER_CAPTURE_NONE;
}

// The index outlives cancel_capture, so it means something only while capture_kind is not NONE.
int launcher_model_capture_index(const LauncherModel* m) { return m ? m->capture_index : 0; }

void launcher_model_cancel_capture(LauncherModel* m) {
  if (!m) return;
  m->capture_key = m->capture_pad = m->capture_hotkey = m->capture_camera = 0;
}

const char* launcher_model_status_text(const LauncherModel* m) { return m ? m->status_text : ""; }

void launcher_model_set_status_text(LauncherModel* m, const char* text) {
  if (m) tesselui::copy_text(m->status_text, sizeof m->status_text, text);
}

// The message is cleared before the call, so an empty buffer afterwards means the tool wrote
// nothing. If there is no game or no tool callback, it returns early and the previous message
// stays.
void launcher_model_run_assist_tool(LauncherModel* m, int index) {
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  if (!g || !g->assist_tool_run) return;
  m->assist_message[0] = '\0';
  const int ok = g->assist_tool_run(g->callback_user_data, index, m->assist_message,
                                    static_cast<int32_t>(sizeof m->assist_message));
  // The fallback text depends only on the tool's return value: nonzero gives "Done.", 0 gives "The
  // tool failed.".
  if (!m->assist_message[0])
    tesselui::copy_text(m->assist_message, sizeof m->assist_message, ok ? "Done." : "The tool failed.");
}

const char* launcher_model_assist_message(const LauncherModel* m) { return m ? m->assist_message : ""; }

// The lobby, netplay-mode and lobby-server views count as netplay along with the netplay view
// itself.
int launcher_model_is_netplay_view(int view) {
  return view == LAUNCHER_VIEW_NETPLAY || view == LAUNCHER_VIEW_LOBBY || view == LAUNCHER_VIEW_NETPLAY_MODE ||
         view == LAUNCHER_VIEW_LOBBY_SERVER;
}

int launcher_model_solo_play_shown(int view) { return !launcher_model_is_netplay_view(view); }

// Needs both the home view and launcher_model_can_launch. On home without a ROM it gives 0, so the
// page's first item takes the focus.
int launcher_model_play_takes_focus(const LauncherModel* m) {
  return m && m->view == LAUNCHER_VIEW_HOME && launcher_model_solo_play_shown(m->view) && launcher_model_can_launch(m);
}


}  // extern "C"

extern "C" {

void launcher_model_toggle_audio(LauncherModel* m) {
  if (m) m->settings.audio_enabled = !m->settings.audio_enabled;
}

void launcher_model_toggle_msu1(LauncherModel* m) {
  if (m && m->game && m->game->offer_msu1) m->settings.msu1_enabled = !m->settings.msu1_enabled;
}

// Steps 0→1→2→3→4→0. A value at 4 or above, or below 0, goes back to 0; for example -1 becomes 0.
// Nothing happens unless the game offers run-ahead.
void launcher_model_cycle_run_ahead(LauncherModel* m) {
  if (!m || !m->game || !m->game->offer_run_ahead) return;
  const int next = m->settings.run_ahead >= 4 || m->settings.run_ahead < 0 ? 0 : m->settings.run_ahead + 1;
  launcher_model_set_run_ahead(m, next);
}

const char* launcher_model_run_ahead_label(const LauncherModel* m) {
  // The buffer is static: each call overwrites the text returned by the one before.
  static char label[32];
  const int v = m ? m->settings.run_ahead : 0;
  if (v <= 0) return "Off";
  // One frame is singular: 1 gives "1 frame", 3 gives "3 frames".
  std::snprintf(label, sizeof label, v == 1 ? "%d frame" : "%d frames", v);
  return label;
}

}  // extern "C"

extern "C" {

// Only players 0 and 1 have a source. Each call adds one up to RECOMP_LAUNCHER_INPUT_GAMEPAD. A
// value at or past it, or a negative one, goes to RECOMP_LAUNCHER_INPUT_NONE. The new value is
// also copied into binds.player_source so the bindings see it.
void launcher_model_cycle_input_source(LauncherModel* m, int player) {
  if (!m || player < 0 || player > 1) return;
  int32_t& s = player == 0 ? m->settings.input_source_p1 : m->settings.input_source_p2;
  s = s >= RECOMP_LAUNCHER_INPUT_GAMEPAD || s < 0 ? RECOMP_LAUNCHER_INPUT_NONE : s + 1;
  m->binds.player_source[player] = s;
}

const char* launcher_model_input_source_label(const LauncherModel* m, int player) {
  if (!m || player < 0 || player > 1) return "";
  const int s = player == 0 ? m->settings.input_source_p1 : m->settings.input_source_p2;
  // Any value other than keyboard or gamepad reads as "None".
  return s == RECOMP_LAUNCHER_INPUT_KEYBOARD ? "Keyboard" : s == RECOMP_LAUNCHER_INPUT_GAMEPAD ? "Gamepad" : "None";
}

}  // extern "C"

namespace {

// A console whose code matches one of these exactly (case-sensitive) has its own keyboard file.
// Every other console shares the keyboard bindings, and so does a missing console or code, which
// compares as "".
bool shared_keyboard(const LauncherModel* m) {
  const char* code = m && m->console && m->console->code ? m->console->code : "";
  static const char* const kOwnFiles[] = {"psx", "nes", "n64", "genesis", "gb", "gbc"};
  for (const char* c : kOwnFiles)
    if (std::strcmp(code, c) == 0) return false;
  return true;
}

bool is_gba(const LauncherModel* m) {
  const char* p = m && m->game ? m->game->platform_code : nullptr;
  // Matches any code that starts with "GBA" in any case. The && chain stops at the first character
  // that fails, so a shorter string is never read past its terminator.
  return p && (p[0] == 'G' || p[0] == 'g') && (p[1] == 'B' || p[1] == 'b') && (p[2] == 'A' || p[2] == 'a');
}

}  // namespace

extern "C" {

int launcher_model_input_count(const LauncherModel* m) {
  if (!m) return 0;
  if (shared_keyboard(m)) return tesselui_keybinds_button_count();
  return m->binds.bind_text_count;
}

// When shared bindings are used for a GBA game, the mask follows the button order in the comment
// below: ten buttons are shown and X, Y, L2, R2, L3 and R3 are hidden. An index past the table is
// hidden too.
int launcher_model_input_shown(const LauncherModel* m, int index) {
  if (!m || index < 0 || index >= launcher_model_input_count(m)) return 0;
  if (shared_keyboard(m) && is_gba(m)) {
    // a b x y l r start select up down left right l2 r2 l3 r3
    static const bool kGba[] = {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    return index < static_cast<int>(sizeof kGba) && kGba[index];
  }
  return 1;
}

// The buffer is static and holds at most 23 characters. Shared bindings give the keybinds name
// styled here. A console with its own file gives "Input N", counted from 1, so index 0 reads
// "Input 1".
const char* launcher_model_input_name(const LauncherModel* m, int index) {
  static char name[24];
  if (!m) return "";
  if (shared_keyboard(m)) {
    const char* n = tesselui_keybinds_button_name(index);
    std::snprintf(name, sizeof name, "%s", n ? n : "?");
    // Face buttons and shoulders read as letters ("A", "L2"); words are capitalised ("Start").
    const size_t len = std::strlen(name);
    // "a" becomes "A" and "l2" becomes "L2"; longer words only get a capital first letter, so
    // "start" becomes "Start".
    if (len == 1 || (len == 2 && std::isdigit(static_cast<unsigned char>(name[1])))) {
      for (char* c = name; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    } else {
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
  }
  std::snprintf(name, sizeof name, "Input %d", index + 1);
  return name;
}

const char* launcher_model_input_key_text(const LauncherModel* m, int player, int index) {
  if (!m || player < 0 || player >= LAUNCHER_MODEL_PLAYERS) return "";
  if (shared_keyboard(m)) {
    // Players in the keybinds store are counted from 1, so model player 0 is stored as 1. A
    // scancode of 0 or less counts as unbound.
    const int sc = tesselui_keybinds_get_button(player + 1, index);
    const char* n = sc > 0 ? SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)) : "";
    return n && *n ? n : "(none)";
  }
  // A console's own bind texts are indexed up to LAUNCHER_BIND_TEXTS; an empty text shows
  // "(none)".
  if (index < 0 || index >= LAUNCHER_BIND_TEXTS) return "";
  return m->binds.bind_text[player][index][0] ? m->binds.bind_text[player][index] : "(none)";
}

int launcher_model_inputs_capturable(const LauncherModel* m) { return m && shared_keyboard(m) ? 1 : 0; }

// Does nothing unless a key capture runs. Shared bindings store the key for the current player (+1
// for the keybinds numbering) and save at once. On a console with its own file the capture only
// ends.
void launcher_model_capture_key(LauncherModel* m, int scancode) {
  if (!m || launcher_model_capture_kind(m) != LAUNCHER_CAPTURE_KEY) return;
  if (shared_keyboard(m)) {
    tesselui_keybinds_set_button(m->current_player + 1, m->capture_index, scancode);
    tesselui_keybinds_save();
  }
  launcher_model_cancel_capture(m);
}

// Empty strings count as missing, so "" for the game title falls through to the window title, and
// "" there gives "Launcher".
const char* launcher_model_header_title(const LauncherModel* m, const char* window_title) {
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  if (g && g->game_title && *g->game_title) return g->game_title;
  if (window_title && *window_title) return window_title;
  return "Launcher";
}

}  // extern "C"
