// The launcher window's model: a plain record that the launcher's parts
// share. Each part adds the members it uses; keep it a C-compatible record
// (no constructors), zero-initialised by its owner.
#pragma once

#include <stdint.h>

#include "tesselui/launcher_settings.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LAUNCHER_MODEL_PLAYERS 8
#define LAUNCHER_HOTKEY_COUNT 18
#define LAUNCHER_HOTKEY_TEXT 32
#define LAUNCHER_BIND_TEXTS 24
#define LAUNCHER_BIND_TEXT 32
#define LAUNCHER_CAMERA_TEXTS 12

// What the launcher knows about the game's console. code is "psx", "n64",
// "nes", "genesis", "gb", "gbc", "snes", ...
typedef struct LauncherConsole {
  const char* code;
  const char* name;
} LauncherConsole;

typedef struct LauncherModel {
  RecompLauncherCSettings settings;   // editable copy of the host's settings
  const RecompLauncherCGame* game;    // or null
  const LauncherConsole* console;     // or null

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
} LauncherModel;

// Remembered by launcher_binds_load for the bindings layer's writers.
extern char g_launcher_config_path[1024];    // settings file ("config.ini")
extern char g_launcher_keybinds_path[1024];  // input configuration file, may be ""

// Forgets the remembered paths (tests only).
void launcher_binds_reset_for_testing(void);

#ifdef __cplusplus
}
#endif
