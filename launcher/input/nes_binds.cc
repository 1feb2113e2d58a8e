/*
 * Holds NES keyboard bindings for each player, one set of camera keys and two zapper switches in
 * module state, loaded from an INI file (keybinds.ini when no path is given). Most entry points
 * first call s_players.ensure with tui_nes_binds_init. Init resets everything to defaults, then
 * either parses an existing file and adds any camera keys it lacks, or writes a full template when
 * the file is missing. Setters change the in-memory table and then write only the affected keys
 * through launcher_ini_kv_write. Codes are SDL scancodes, converted to and from names by the
 * shared key-name helpers.
 */
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "common/ini_text.h"
#include "input/bind_store.h"
#include "input/console_binds_internal.h"
#include "input/key_names.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/nes_binds.h"

namespace tesselui {
namespace {

constexpr int kPlayers = TUI_NES_PLAYERS;
constexpr int kInputs = TUI_NES_INPUTS;
constexpr int kCamera = TUI_NES_CAMERA_KEYS;

// Key names of a [playerN] section, indexed like the input numbers and both default tables.
const char* const kNesKbKeyName[kInputs] = {"up", "down", "left", "right", "a", "b", "start", "select"};
// Key names of the [camera] section, indexed like kNesCameraDefaults and the camera index.
const char* const kNesCameraKeyName[kCamera] = {"look_up",  "look_down",      "look_left",     "look_right",
                                                "roll_left", "roll_right",    "zoom_in",       "zoom_out",
                                                "sprite_smaller", "sprite_larger", "reset", "toggle"};
constexpr int kNesDefaultsP1[kInputs] = {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
                                         SDL_SCANCODE_Z,  SDL_SCANCODE_X,    SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSLASH};
constexpr int kNesDefaultsP2[kInputs] = {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A,         SDL_SCANCODE_D,
                                         SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_RSHIFT};
constexpr int kNesCameraDefaults[kCamera] = {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_2,     SDL_SCANCODE_KP_4,
                                             SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7,     SDL_SCANCODE_KP_9,
                                             SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_1,
                                             SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_5,     SDL_SCANCODE_KP_0};
// Order of a player section in a new file.
constexpr int kRunnerOrder[kInputs] = {4, 5, 7, 6, 0, 1, 2, 3};

// Players 1 and 2 have keys of their own; the others start unbound.
constinit BindTable<int, kPlayers, kInputs> s_players([](int, int p, int i) {
  // Takes a player and an input index. Player 1 reads kNesDefaultsP1, player 2 reads
  // kNesDefaultsP2, and every later player gets code 0.
  return p == 0 ? kNesDefaultsP1[i] : p == 1 ? kNesDefaultsP2[i] : 0;
});
// Camera keys have one row, not one per player.
constinit BindTable<int, 1, kCamera> s_camera([](int, int, int i) { return kNesCameraDefaults[i]; });
// Marks each camera key the parsed file named. set_defaults clears it, and init then reads it to
// add whatever an older file left out.
int s_nes_camera_seen[kCamera];
int s_nes_zapper_mouse = 1;
int s_nes_zapper_crosshair = 1;

const char* path_or_default(const char* path) { return path_or(path, "keybinds.ini"); }

int lookup(std::string_view text) { return key_code_from_name(text, KeyAliases::kShared); }
std::string name_of(int code) { return key_name_of(code, false); }

// Restores defaults in all state except the loaded flag, which callers manage.
void set_defaults() {
  s_players.reset();
  s_camera.reset();
  std::memset(s_nes_camera_seen, 0, sizeof s_nes_camera_seen);
  s_nes_zapper_mouse = 1;
  s_nes_zapper_crosshair = 1;
}

// Built from the in-memory values, which init has just reset, so a new file holds defaults. Only
// players 1 and 2 get key sections, and the gamepad sections are fixed text.
std::string template_text() {
  std::string out =
      "# NES Controller Keybinds\n"
      "# Edit key names to customize. Use SDL key names.\n"
      "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
      "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n\n";
  for (int p = 0; p < 2; ++p)
    out += "[player" + std::to_string(p + 1) + "]\n" +
           bind_lines(kNesKbKeyName, kRunnerOrder, kInputs, 0, s_players.now[0][p], nullptr, false) + "\n";
  out += "[zapper]\n"
         "# Mouse as the Zapper light gun (default on for Zapper games):\n"
         "# left click = trigger, mouse position = aim.  Set false to disable.\n";
  out += std::string("mouse = ") + (s_nes_zapper_mouse ? "true" : "false") + "\n";
  out += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
  out += std::string("crosshair = ") + (s_nes_zapper_crosshair ? "true" : "false") + "\n\n";
  out += "[camera]\n# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n";
  out += bind_lines(kNesCameraKeyName, nullptr, kCamera, 0, s_camera.now[0][0], nullptr, false);
  out += "\n";
  out += "# Gamepad bindings (SDL game-controller button names).\n"
         "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
         "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
         "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
         "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
         "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n\n";
  for (int p = 1; p <= 2; ++p) {
    out += "[gamepad" + std::to_string(p) + "]\n";
    out += "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\nleft = dpleft\n"
           "right = dpright\ndeadzone = 16000\nanalog = true\n\n";
  }
  return out;
}

// Player lines set the matching key; unknown names are skipped, and a later line overrides an
// earlier one. Zapper values are cut to 15 characters and lower-cased: true, 1 or yes turns a
// switch on, and anything else turns it off. Camera lines also mark their key as seen.
void parse(std::string_view content) {
  for_each_player_line(content, kPlayers, PlayerNumbers::kExact,
                       [](int player, std::string_view section, std::string_view key, std::string_view value) {
                         if (player >= 0) {
                           const int i = name_index(kNesKbKeyName, kInputs, key);
                           if (i >= 0) s_players.at(player, i) = lookup(value);
                         } else if (section == "zapper") {
                           std::string v = ini::to_lower(ini::cut(value, 15));
                           int on = (v == "true" || v == "1" || v == "yes") ? 1 : 0;
                           if (key == "mouse") s_nes_zapper_mouse = on;
                           if (key == "crosshair") s_nes_zapper_crosshair = on;
                         } else if (section == "camera") {
                           const int i = name_index(kNesCameraKeyName, kCamera, key);
                           if (i >= 0) {
                             s_camera.at(0, i) = lookup(value);
                             s_nes_camera_seen[i] = 1;
                           }
                         }
                       });
}

void write_key(const char* path, const std::string& section, const char* key, const std::string& value) {
  launcher_ini_kv_write(path_or_default(path), section.c_str(), key, value.c_str());
}

}  // namespace
}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Clearing loaded makes the next ensure call run init again.
void tui_nes_binds_reset_for_testing(void) {
  set_defaults();
  s_players.loaded = false;
}

// A null name gives 0.
int nes_kb_name_to_scancode(const char* name) { return name ? lookup(name) : 0; }

// Parses over the current values without resetting them or marking the store loaded. A missing or
// unreadable file changes nothing.
void nes_kb_load_ini(const char* path) {
  std::string content;
  if (read_whole_file(path_or_default(path), &content) == ReadStatus::kOk) parse(content);
}

void tui_nes_binds_init(const char* path) {
  path = path_or_default(path);
  // Defaults come first so nothing from an earlier file or setter survives a reload.
  set_defaults();
  std::string content;
  switch (read_whole_file(path, &content)) {
    case ReadStatus::kOk:
      // After parsing, each camera key the file never named is written back with its default name.
      parse(content);
      // An older file gains the camera keys it lacks.
      for (int i = 0; i < kCamera; ++i)
        if (!s_nes_camera_seen[i]) write_key(path, "camera", kNesCameraKeyName[i], name_of(s_camera.at(0, i)));
      break;
    case ReadStatus::kMissing: write_file_atomic(path, template_text()); break;
    case ReadStatus::kUnreadable: break;  // keep a file we could not read
  }
  // Set even when the file was unreadable, so defaults stay in use and the read is not retried.
  s_players.loaded = true;
}

int tui_nes_binds_get(const char* path, int player, int input) {
  s_players.ensure(path, tui_nes_binds_init);
  return s_players.get(player, input);
}

// An out-of-range player or input is ignored. Player 0 writes to [player1].
void tui_nes_binds_set(const char* path, int player, int input, int code) {
  s_players.ensure(path, tui_nes_binds_init);
  if (!s_players.has(player, input)) return;
  s_players.at(player, input) = code;
  write_key(path, "player" + std::to_string(player + 1), kNesKbKeyName[input], name_of(code));
}

// After restoring defaults, every key of the player is written back, not only the ones that
// changed.
void tui_nes_binds_reset(const char* path, int player) {
  s_players.ensure(path, tui_nes_binds_init);
  if (player < 0 || player >= kPlayers) return;
  s_players.reset_player(player);
  for (int i = 0; i < kInputs; ++i)
    write_key(path, "player" + std::to_string(player + 1), kNesKbKeyName[i], name_of(s_players.at(player, i)));
}

void tui_nes_zapper_get(const char* path, int* mouse, int* crosshair) {
  s_players.ensure(path, tui_nes_binds_init);
  if (mouse) *mouse = s_nes_zapper_mouse;
  if (crosshair) *crosshair = s_nes_zapper_crosshair;
}

// Any nonzero argument counts as on and is stored as 1. Both keys are written without calling
// ensure first.
void tui_nes_zapper_set(const char* path, int mouse, int crosshair) {
  s_nes_zapper_mouse = mouse != 0;
  s_nes_zapper_crosshair = crosshair != 0;
  write_key(path, "zapper", "mouse", mouse ? "true" : "false");
  write_key(path, "zapper", "crosshair", crosshair ? "true" : "false");
}

int tui_nes_camera_bind_get(const char* path, int index) {
  s_players.ensure(path, tui_nes_binds_init);
  return s_camera.get(0, index);
}

void tui_nes_camera_bind_set(const char* path, int index, int code) {
  s_players.ensure(path, tui_nes_binds_init);
  if (!s_camera.has(0, index)) return;
  s_camera.at(0, index) = code;
  write_key(path, "camera", kNesCameraKeyName[index], name_of(code));
}

// Writes every camera key, so the file matches the restored defaults.
void tui_nes_camera_bind_reset(const char* path) {
  s_players.ensure(path, tui_nes_binds_init);
  s_camera.reset();
  for (int i = 0; i < kCamera; ++i) write_key(path, "camera", kNesCameraKeyName[i], name_of(s_camera.at(0, i)));
}

}  // extern "C"
