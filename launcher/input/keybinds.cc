/*
 * Keeps two players' keyboard bindings for the shared button set in one static table, read from
 * and written to a keybinds.ini beside the program. init fixes the file path from the program
 * path, writes the file from the table when it is missing, and otherwise loads it over the table.
 * Later sets change only the table until save writes the whole file again. read_player turns the
 * keys held in an SDL keyboard state array into a button mask.
 */
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "common/text_copy.h"
#include "input/bind_store.h"
#include "input/key_names.h"
#include "input/keybinds_internal.h"

namespace tesselui {
namespace {

constexpr int kButtons = TESSELUI_KEYBINDS_BUTTONS;

// Names in button-index order; the extra nullptr slot terminates the list.
const char* const s_buttons[kButtons + 1] = {"a",    "b",    "x",    "y",     "l",  "r",  "start", "select",
                                             "up",   "down", "left", "right", "l2", "r2", "l3",    "r3",
                                             nullptr};

constexpr int32_t kDefaults[kButtons] = {
    SDL_SCANCODE_X,    SDL_SCANCODE_Z,     SDL_SCANCODE_S,      SDL_SCANCODE_A,      SDL_SCANCODE_C,  SDL_SCANCODE_V,
    SDL_SCANCODE_RETURN, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UP,   SDL_SCANCODE_DOWN,   SDL_SCANCODE_LEFT,
    SDL_SCANCODE_RIGHT, SDL_SCANCODE_Q,    SDL_SCANCODE_E,      0,                   0};

// Both players start on the same keys.
constinit BindTable<int32_t, 2, kButtons> s_table([](int, int, int i) { return kDefaults[i]; });
// Path of the file in use; empty until init, and emptied again by the test reset.
char s_ini_path[512];

const char kHeader[] =
    "# Controller Keybinds\n"
    "# Edit values to customize. Restart the game to apply.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
    "#\n"
    "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
    "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
    "#\n"
    "# Both players default to the same keys. Only a player whose Input\n"
    "# source is Keyboard reads them, so this is not a conflict unless you\n"
    "# put BOTH players on the keyboard -- rebind one if you do.\n\n";

// Mask bit of each of the first 12 buttons (a b x y l r start select up down
// left right).
constexpr int kMaskBit[12] = {0x008, 0x800, 0x004, 0x400, 0x002, 0x001, 0x100, 0x200, 0x080, 0x040, 0x020, 0x010};

// Player 2 uses row 1; every other player number, including 0, 1 and out-of-range values, uses row
// 0.
int slot(int player) { return player == 2 ? 1 : 0; }

const char* ini_path() { return path_or(s_ini_path, "keybinds.ini"); }

// Rebuilds the whole file: the header, then a [playerN] section for each row with every button's
// line, followed by a blank line.
std::string file_text() {
  std::string out = kHeader;
  for (int p = 0; p < 2; ++p)
    out += "[player" + std::to_string(p + 1) + "]\n" +
           bind_lines(s_buttons, nullptr, kButtons, 7, s_table.now[0][p], nullptr, false) + "\n";
  return out;
}

bool write_file() {
  // Writes only when file_replaceable allows it and the atomic write succeeds; the Wrote line is
  // printed only after both.
  if (!file_replaceable(ini_path()) || !write_file_atomic(ini_path(), file_text())) return false;
  std::printf("[Keybinds] Wrote %s\n", ini_path());
  std::fflush(stdout);
  return true;
}

// Lines outside an exact [player1] or [player2] section, and keys that are not button names, are
// skipped. A known key always takes key_code_from_name's result, so an unknown or empty name
// unbinds the button. Buttons absent from the file keep their current code.
void load_text(std::string_view content) {
  for_each_player_line(content, 2, PlayerNumbers::kExact,
                       [](int player, std::string_view, std::string_view key, std::string_view value) {
                         const int i = name_index(s_buttons, kButtons, key);
                         if (player >= 0 && i >= 0)
                           s_table.at(player, i) = key_code_from_name(value, KeyAliases::kShared);
                       });
}

}  // namespace

// sizeof counts the terminating NUL, so one is subtracted.
std::string_view keybinds_header() { return {kHeader, sizeof kHeader - 1}; }

}  // namespace tesselui

using namespace tesselui;

extern "C" {

void tesselui_keybinds_reset_for_testing(void) {
  s_table.reset();
  s_ini_path[0] = '\0';
}

void tesselui_keybinds_init(const char* path) {
  s_ini_path[0] = '\0';
  const char* a = path ? std::strrchr(path, '/') : nullptr;
  const char* b = path ? std::strrchr(path, '\\') : nullptr;
  // The later of the last '/' and the last '\' ends the folder, so mixed separators work:
  // "C:\Games\x/y\game.exe" keeps "C:\Games\x/y\".
  const char* sep = (a && b) ? (a > b ? a : b) : (a ? a : b);
  std::string full = sep ? std::string(path, static_cast<size_t>(sep - path + 1)) + "keybinds.ini" : "";
  // The path with its terminator takes at most 511 bytes of the buffer.
  constexpr size_t kPathLimit = sizeof s_ini_path - 1;
  // No separator, or a folder too long for the buffer, falls back to keybinds.ini in the current
  // folder. A full path of 510 bytes fits; 511 does not.
  copy_cut(s_ini_path, (sep && full.size() + 1 <= kPathLimit) ? full : std::string("keybinds.ini"));

  std::string content;
  switch (read_whole_file(s_ini_path, &content)) {
    // A missing file is created from the table as it stands, and nothing is loaded.
    case ReadStatus::kMissing: write_file(); return;
    case ReadStatus::kUnreadable: return;  // never replace a file we could not read
    case ReadStatus::kOk: break;
  }
  load_text(content);
  std::printf("[Keybinds] Loaded %s\n", s_ini_path);
  std::fflush(stdout);
}

void tesselui_keybinds_save(void) { write_file(); }

// Returns row 0; indexing [1] from it reaches player 2's row.
int32_t (*tesselui_keybinds_get(void))[TESSELUI_KEYBINDS_BUTTONS] { return s_table.now[0]; }

int tesselui_keybinds_button_count(void) { return kButtons; }

const char* tesselui_keybinds_button_name(int index) {
  return (index >= 0 && index < kButtons) ? s_buttons[index] : "?";
}

int tesselui_keybinds_get_button(int player, int index) {
  return s_table.get(slot(player), index);
}

void tesselui_keybinds_set_button(int player, int index, int scancode) {
  if (s_table.has(slot(player), index)) s_table.at(slot(player), index) = scancode;
}

void tesselui_keybinds_reset_player(int player) {
  s_table.reset_player(slot(player));
}

// Only the first 12 buttons have mask bits, so l2 to r3 never show in the mask. E.g. X and Z held
// for player 1 give a's 0x008 and b's 0x800, which makes 0x808.
int tesselui_keybinds_read_player(const uint8_t* state, int player) {
  if (!state) return 0;
  int mask = 0;
  for (int i = 0; i < 12; ++i) {
    const int32_t sc = s_table.at(slot(player), i);
    // The state array holds SDL_NUM_SCANCODES entries; a code set by the
    // host outside that range must not read past it.
    if (sc > 0 && sc < SDL_NUM_SCANCODES && state[sc]) mask |= kMaskBit[i];
  }
  return mask;
}

}  // extern "C"
