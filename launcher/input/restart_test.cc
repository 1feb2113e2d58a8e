// Every console's keyboard bindings as the launcher leaves them in their
// file come back the same after a restart, and writing a binding that did
// not change leaves the file's bytes as they were.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "input/console_binds_internal.h"
#include "input/keybinds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/psx_binds.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// One console: its file, the changes a user makes, every binding it holds,
// a fresh start on the file, and a write of one binding as it stands.
struct Console {
  const char* name;
  const char* file;
  // When empty, no file is written before the first load.
  const char* before;  // the file's text before the launcher touches it
  // Sets bindings so that at least one value differs from what was loaded.
  std::function<void(const char* path)> change;
  // Flattens every binding the module holds into one list in a fixed order, so two states compare
  // with ==.
  std::function<std::vector<int>(const char* path)> read_all;
  // Drops the module's memory and loads again from the file.
  std::function<void(const char* path)> restart;
  // Sets one binding to the value it already has.
  std::function<void(const char* path)> rewrite_one;
};

// The folder part of path, slash included, followed by game; with no slash, rfind gives npos, npos
// + 1 wraps to 0, and the result is just game. The keyboard module is started with this path, not
// the file's.
std::string game_in(const char* path) {
  const std::string p = path;
  return p.substr(0, p.rfind('/') + 1) + "game";
}

// Each change includes at least one binding that differs from what the restart loaded, since the
// test requires the two lists to differ. The genesis and gb entries start from a file that already
// holds other text, which must come through the writes.
const Console kConsoles[] = {
    {"keyboard", "keybinds.ini", "",
     [](const char* path) {
       tesselui_keybinds_init(game_in(path).c_str());
       tesselui_keybinds_set_button(1, 3, SDL_SCANCODE_F1);
       tesselui_keybinds_set_button(2, 15, SDL_SCANCODE_KP_COMMA);
       tesselui_keybinds_set_button(2, 0, 0);
       // The keyboard entry saves after its changes; the other entries pass the file path to each
       // set call.
       tesselui_keybinds_save();
     },
     [](const char*) {
       std::vector<int> all;
       for (int p = 1; p <= 2; ++p)
         for (int i = 0; i < TESSELUI_KEYBINDS_BUTTONS; ++i) all.push_back(tesselui_keybinds_get_button(p, i));
       return all;
     },
     [](const char* path) {
       tesselui_keybinds_reset_for_testing();
       tesselui_keybinds_init(game_in(path).c_str());
     },
     [](const char*) { tesselui_keybinds_save(); }},
    {"psx", "keybinds.ini", "",
     [](const char* path) {
       tui_psx_binds_set_slot(path, 0, 6, 1, 513);
       tui_psx_binds_set_slot(path, 4, 23, 0, SDL_SCANCODE_COMMA);
       tui_psx_binds_set_slot(path, 4, 23, 1, SDL_SCANCODE_KP_COMMA);
       tui_psx_binds_set(path, 2, 0, 0);
     },
     [](const char* path) {
       std::vector<int> all;
       // Two slots per input for every player.
       for (int p = 0; p < TUI_PSX_PLAYERS; ++p)
         for (int i = 0; i < TUI_PSX_INPUTS; ++i)
           for (int s = 0; s < 2; ++s) all.push_back(tui_psx_binds_get_slot(path, p, i, s));
       return all;
     },
     [](const char* path) {
       tui_psx_binds_reset_for_testing();
       tui_psx_binds_init(path);
     },
     [](const char* path) { tui_psx_binds_set_slot(path, 1, 3, 0, tui_psx_binds_get_slot(path, 1, 3, 0)); }},
    {"nes", "keybinds.ini", "",
     [](const char* path) {
       tui_nes_binds_set(path, 3, 7, SDL_SCANCODE_F1);
       tui_nes_binds_set(path, 0, 0, 0);
       tui_nes_camera_bind_set(path, 2, SDL_SCANCODE_KP_COMMA);
       tui_nes_zapper_set(path, 0, 1);
     },
     [](const char* path) {
       std::vector<int> all;
       for (int p = 0; p < TUI_NES_PLAYERS; ++p)
         for (int i = 0; i < TUI_NES_INPUTS; ++i) all.push_back(tui_nes_binds_get(path, p, i));
       for (int i = 0; i < TUI_NES_CAMERA_KEYS; ++i) all.push_back(tui_nes_camera_bind_get(path, i));
       int mouse = -1, crosshair = -1;
       tui_nes_zapper_get(path, &mouse, &crosshair);
       // The zapper's two values follow the camera keys, so they are compared too.
       all.push_back(mouse);
       all.push_back(crosshair);
       return all;
     },
     [](const char* path) {
       tui_nes_binds_reset_for_testing();
       tui_nes_binds_init(path);
     },
     [](const char* path) { tui_nes_binds_set(path, 1, 2, tui_nes_binds_get(path, 1, 2)); }},
    {"n64", "input.cfg", "",
     [](const char* path) {
       tui_n64_binds_set(path, 0, 2, 1, 1, SDL_SCANCODE_F2);
       tui_n64_binds_set(path, 1, 5, 0, 0, -1);
       tui_n64_binds_set(path, 1, 0, 0, 7, 3);
     },
     [](const char* path) {
       std::vector<int> all;
       for (int d = 0; d < TUI_N64_DEVICES; ++d)
         for (int i = 0; i < TUI_N64_INPUTS; ++i)
           for (int s = 0; s < TUI_N64_SLOTS; ++s) {
             int type = 0, value = 0;
             tui_n64_binds_get(path, d, i, s, &type, &value);
             // Each slot adds its type and value, so a change to either is caught.
             all.push_back(type);
             all.push_back(value);
           }
       return all;
     },
     [](const char* path) {
       tui_n64_binds_reset_for_testing();
       tui_n64_binds_init(path);
     },
     [](const char* path) {
       int type = 0, value = 0;
       // Reads slot 0 of input 4 on device 0 and writes it back unchanged.
       tui_n64_binds_get(path, 0, 4, 0, &type, &value);
       tui_n64_binds_set(path, 0, 4, 0, type, value);
     }},
    {"genesis", "settings.ini", "[video]\nscale = 3\n\n[input.p2]\n# mine\nkey.Up = 12\n",
     [](const char* path) {
       tui_genesis_binds_set_key(path, 2, 11, SDL_SCANCODE_F3);
       tui_genesis_binds_set_pad(path, 3, 4, 2, 1, -1);
       tui_genesis_binds_set_pad(path, 0, 0, 0, 0, 0);
     },
     [](const char* path) {
       std::vector<int> all;
       for (int p = 0; p < TUI_GENESIS_PLAYERS; ++p)
         for (int b = 0; b < TUI_GENESIS_BUTTONS; ++b) {
           int kind = 0, index = 0, direction = 0;
           tui_genesis_binds_get_pad(path, p, b, &kind, &index, &direction);
           // Each button adds its key and the pad binding's three fields.
           all.insert(all.end(), {tui_genesis_binds_get_key(path, p, b), kind, index, direction});
         }
       return all;
     },
     [](const char* path) {
       tui_genesis_binds_reset_for_testing();
       tui_genesis_binds_init(path);
     },
     [](const char* path) { tui_genesis_binds_set_key(path, 0, 0, tui_genesis_binds_get_key(path, 0, 0)); }},
    {"gb", "runtime_prefs.ini", "volume=3\n",
     [](const char* path) {
       tui_gb_binds_set_slot(path, 6, 1, SDL_SCANCODE_F4);
       tui_gb_binds_set_slot(path, 0, 0, 0);
     },
     [](const char* path) {
       std::vector<int> all;
       for (int b = 0; b < TUI_GB_BUTTONS; ++b)
         for (int s = 0; s < TUI_GB_SLOTS; ++s) all.push_back(tui_gb_binds_get_slot(path, b, s));
       return all;
     },
     [](const char* path) {
       tui_gb_binds_reset_for_testing();
       tui_gb_binds_init(path);
     },
     [](const char* path) { tui_gb_binds_set_slot(path, 2, 1, tui_gb_binds_get_slot(path, 2, 1)); }},
};

// Clears all six modules, so no console sees another's loaded state; it runs again after the loop
// so later tests start empty.
void reset_all() {
  tesselui_keybinds_reset_for_testing();
  tui_psx_binds_reset_for_testing();
  tui_nes_binds_reset_for_testing();
  tui_n64_binds_reset_for_testing();
  tui_genesis_binds_reset_for_testing();
  tui_gb_binds_reset_for_testing();
}

TEST(ConsoleBindings, ChangesSurviveARestartAndAnUnchangedWriteKeepsTheBytes) {
  // For each console: load, record the values, change, check the change took, keep the file's
  // bytes, load again and compare every binding, then write one unchanged binding and compare the
  // bytes.
  for (const Console& c : kConsoles) {
    SCOPED_TRACE(c.name);
    reset_all();
    // A fresh folder per console, so no file is shared between consoles.
    TempDir dir;
    const std::string path = dir / c.file;
    if (*c.before) write_file(path, c.before);
    // gtest allows one stdout capture at a time, so each iteration ends its capture before the
    // next one starts.
    testing::internal::CaptureStdout();  // the keyboard file reports its writes
    c.restart(path.c_str());
    const std::vector<int> defaults = c.read_all(path.c_str());
    c.change(path.c_str());
    const std::vector<int> changed = c.read_all(path.c_str());
    EXPECT_NE(changed, defaults);
    const std::string written = read_file(path);

    // restart clears memory first, so the values compared can only come from the file.
    c.restart(path.c_str());
    EXPECT_EQ(c.read_all(path.c_str()), changed);
    c.rewrite_one(path.c_str());
    // Writing a binding with its current value must leave the file byte for byte as it was.
    EXPECT_EQ(read_file(path), written);
    // The game's own lines before the bindings stay.
    EXPECT_EQ(written.substr(0, std::string(c.before).size()), c.before);
    testing::internal::GetCapturedStdout();
  }
  reset_all();
}

}  // namespace
