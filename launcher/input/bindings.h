// The bindings loader's own record: what it fills for the launcher's
// controller pages. The launcher model holds one and hands it over with the
// game's console code; the loader knows nothing else of the model.
#pragma once

#include <stdint.h>

#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_settings.h"

#define LAUNCHER_MODEL_PLAYERS 8
#define LAUNCHER_HOTKEY_COUNT 18
#define LAUNCHER_HOTKEY_TEXT 32
#define LAUNCHER_BIND_TEXTS 24
#define LAUNCHER_BIND_TEXT 32
#define LAUNCHER_CAMERA_TEXTS 12

typedef struct LauncherBindings {
  // Players' input sources (RECOMP_LAUNCHER_INPUT_*), gamepad GUIDs and the
  // pads' display names.
  int32_t player_source[LAUNCHER_MODEL_PLAYERS];
  char player_guid[LAUNCHER_MODEL_PLAYERS][40];
  char player_pad_name[LAUNCHER_MODEL_PLAYERS][64];

  // The game's hotkeys as shown to the user ("Ctrl+R", "(unbound)").
  char hotkey_text[LAUNCHER_HOTKEY_COUNT][LAUNCHER_HOTKEY_TEXT];

  // NES Zapper: mouse aiming and crosshair (1 on).
  int32_t nes_zapper_mouse;
  int32_t nes_zapper_crosshair;

  // Keyboard binding texts for the controller pages: per player, one text
  // per input of the console's keyboard file (bind_text_count of them), and
  // the NES camera keys.
  int32_t bind_text_count;
  int32_t bind_player_count;
  char bind_text[LAUNCHER_MODEL_PLAYERS][LAUNCHER_BIND_TEXTS][LAUNCHER_BIND_TEXT];
  int32_t camera_text_count;
  char camera_text[LAUNCHER_CAMERA_TEXTS][LAUNCHER_BIND_TEXT];
} LauncherBindings;

#ifdef __cplusplus
#include <string>

namespace tesselui {

// The NES Zapper options when the game keeps them in its settings record
// instead of the binding file (values as the settings hold them, -1 off).
struct ZapperInSettings {
  bool in_settings = false;
  int32_t mouse = 0;
  int32_t crosshair = 0;
};

// Opens the binding files of the console (code "psx", "nes", ...; "" for the
// keyboard file) and remembers the paths for the writers; then, when b is
// not null, fills its texts. settings_path null or "" means "config.ini".
void bindings_load(LauncherBindings* b, const char* console_code, const ZapperInSettings& zapper,
                   const char* settings_path, const char* input_path);
// Names the PlayStation pads of players on a gamepad without a name.
void bindings_name_psx_pads(LauncherBindings* b, const char* console_code);
// key: SDL key code (0 for none); modifiers: SDL key modifiers.
void bindings_set_hotkey(LauncherBindings* b, int index, int key, int modifiers);

// The pads of the players (pad_follow.cc); the C entry points of the same
// names in tesselui/launcher_binds.h describe each. settings is the model's
// editable settings record: players 1 and 2's sources, GUIDs and deadzones.
void bindings_sync_psx_ports(LauncherBindings* b, RecompLauncherCSettings* settings, const char* console_code,
                             const LauncherPolledPad* pads, int count);
void bindings_follow_snes_pads(LauncherBindings* b, const RecompLauncherCSettings* settings,
                               const char* console_code, const LauncherPolledPad* pads, int count);
void bindings_prepare_psx_launch(LauncherBindings* b, RecompLauncherCSettings* settings, const char* console_code,
                                 const LauncherPolledPad* pads, int count);
int bindings_capture_pad(LauncherBindings* b, RecompLauncherCSettings* settings, const char* console_code,
                         int player, int input, const LauncherPolledPad* pad, int sdl_button);
void bindings_pad_text(const LauncherBindings* b, const char* console_code, int player, int input, char* out,
                       int size);
// The gamepad profile file of the console: "input.ini" beside the input
// configuration path (or beside "keybinds.ini").
std::string bindings_pad_path();

}  // namespace tesselui
#endif
