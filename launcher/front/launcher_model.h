// The launcher window's model: a plain record that the launcher's parts
// share. Each part adds the members it uses; keep it a C-compatible record
// (no constructors). launcher_model_create zero-initialises it; code that
// owns one itself zero-initialises it and calls launcher_model_init.
#pragma once

#include <stdint.h>

#include "tesselui/launcher_model.h"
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
#define LAUNCHER_MODEL_DISCS 8

// What the launcher knows about the game's console. code is "psx", "n64",
// "nes", "genesis", "gb", "gbc", "snes", ...; the rest may be null or 0.
typedef struct LauncherConsole {
  const char* code;
  const char* name;
  int32_t media_discs;               // the console's games come on discs
  int32_t ws_cells;                  // it supports widescreen cells
  const char* const* screen_kinds;   // names of its screen kinds, or null
  int32_t screen_kind_count;
  const char* renderer_labels[2];    // its own names for software/OpenGL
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

  // ---- Window state (entry and front end) ----
  int32_t view;                // LAUNCHER_VIEW_*
  int32_t action;              // LAUNCHER_ACTION_*
  int32_t is_snes;             // the game's system is the Super Nintendo
  int32_t resume;              // opened over a running game: PLAY reads RESUME
  char relaunch_exe[512];      // executable chosen for action 3
  char status_text[256];       // mods view message (mod preparation errors)
  int32_t mods_ready_to_check; // the front end may run the mod readiness check
  // Netplay: available (the game has netplay callbacks), active (a netplay
  // view was entered), the netplay page's status line and the activity hook.
  int32_t netplay_available;
  int32_t netplay_active;
  char netplay_status[256];
  void (*netplay_activity_hook)(struct LauncherModel* model, int32_t active);
  // Binding capture in progress (the front end routes key and pad events to
  // it) and the automatic mapping step (-1 idle).
  int32_t capture_key;
  int32_t capture_pad;
  int32_t capture_hotkey;
  int32_t capture_camera;
  int32_t automap_index;
  // The setup wizard is running (nothing is remembered then); discs listed.
  int32_t setup_wizard;
  int32_t disc_count;
  char disc_paths[LAUNCHER_MODEL_DISCS][512];

  // ---- Settings choices ----
  int32_t settings_changed;        // a preset or restore changed many values
  int32_t restore_defaults_request;
  int32_t skip_launcher_request;
  int32_t quality_current;         // 1..4 a preset, 5 Custom, 0 none
  int32_t quality_last;            // the last preset chosen
  int32_t quality_has_snapshot;
  RecompLauncherCSettings quality_snapshot;

  // ---- ROM identity and patch ----
  int32_t rom_selected;
  char rom_path[512];
  char rom_sha1[41];               // lowercase; empty unless the game lists SHA-1s
  char rom_name[128];              // file name part, "(none)" without a ROM
  char rom_size_label[48];         // "%.2f MB (%ld Mbit)" or "--"
  int32_t crc_match;
  int32_t sha256_match;
  int32_t sha1_match;
  char patched_rom_path[512];
  char patched_sha1[41];
  char patch_status[256];
  int32_t msu1_pending;
  int32_t msu1_applied;
  char sbi_message[256];

  // ---- Front end pages ----
  int32_t current_player;       // the controller page's player, 0..7
  int32_t capture_index;        // input or hotkey that a running capture binds
  int32_t netplay_connected;    // the netplay view made its first connection
  char assist_message[256];     // the last assist tool's message
} LauncherModel;

#ifdef __cplusplus
}
#endif
