// The launcher window's model: a plain record that the launcher's parts
// share. A concept that has its own sub-record (settings choices, ROM,
// setup, netplay lobby) is written only by the model file that owns it; pages read
// it and change it through that file's calls. Keep it a C-compatible record
// (no constructors). launcher_model_create zero-initialises it; code that
// owns one itself zero-initialises it and calls launcher_model_init.
#pragma once

#include <stdint.h>

#include "input/bindings.h"
#include "tesselui/launcher_model.h"
#include "tesselui/launcher_settings.h"

#ifdef __cplusplus
extern "C" {
#endif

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

// The settings panels' state beside the settings copy: the quality
// presets and the restore-defaults and skip-on-boot confirmations. Only the
// settings choices (settings_choices.cc) write it.
typedef struct LauncherSettingsChoices {
  int32_t settings_changed;        // a preset or restore changed many values
  int32_t restore_defaults_request;
  int32_t skip_launcher_request;
  int32_t quality_current;         // 1..4 a preset, 5 Custom, 0 none
  int32_t quality_last;            // the last preset chosen
  int32_t quality_has_snapshot;
  RecompLauncherCSettings quality_snapshot;
} LauncherSettingsChoices;

// The chosen ROM: its identity, the patch made of it and the messages of
// both. Only the ROM functions (rom.cc) write it.
typedef struct LauncherRom {
  int32_t rom_selected;
  int32_t rom_unopenable;          // a path is set but opens no file (missing, a folder, too long to keep)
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
} LauncherRom;

// The setup jobs (disc preparation, rebuild, build tools, BIOS) and the
// setup wizard that walks them. Only the setup functions (model/setup)
// write it.
typedef struct LauncherSetup {
  int32_t job_running;
  float job_progress;              // -1 while unknown
  float job_spinner;               // 0..1, moves each frame for an endless bar
  char job_title[128];
  char job_busy_text[256];
  char job_result[256];            // shown under the busy text
  int32_t relaunch_after_build;
  int32_t auto_build_after_disc;
  int32_t toolchain_done;          // the build-tools step is done
  int32_t toolchain_auto_download; // the user allows downloading the tools
  char toolchain_zip[512];         // the chosen toolchain zip, or ""
  char bios_path[512];             // the chosen BIOS
  int32_t bios_ready;              // the game's last answer
  int32_t setup_media_confirmed;

  // Outcomes collected and the wizard's steps.
  int32_t job_outcomes;            // setup jobs collected so far
  int32_t job_last_kind;           // kind and success of the last one collected
  int32_t job_last_success;
  int32_t wizard_chosen;           // the step the player picked + 1; 0: the first missing one
  int32_t wizard_confirm;          // the job awaiting the player's yes (LAUNCHER_WIZ_*), 0 none
  int32_t wizard_defaults_set;     // the wizard's options got their defaults
  int32_t wizard_setup_needed;     // the game said at start that it cannot start yet
  int32_t wizard_done[5];          // a job of this step succeeded in this run
  int32_t wizard_outcomes_seen;    // job_outcomes the wizard has looked at
  int32_t wizard_step_moved;       // the current step changed: its page places the focus again
} LauncherSetup;

// The netplay lobby's dialogs, this machine's addresses and the match's
// choices. The netplay lobby functions (netplay_lobby.h) are its only
// writers; pages read it through launcher_model_np_state.
typedef struct LauncherNetplayLobby {
  int32_t netplay_dialog;          // LAUNCHER_NP_DIALOG_*
  int32_t lan_only;
  int32_t lan_mode;
  char lobby_name[96];
  int32_t lobby_name_message;      // show the rejected-name line
  char lobby_url[256];
  char host_password[64];
  char host_port[16];
  char host_ip[64];
  char preferred_ip[64];
  int32_t local_address_count;
  char local_address[8][64];
  char local_adapter[8][64];
  char join_password[64];
  char join_lobby_id[64];
  char direct_host_ip[64];
  char direct_port[16];
  int32_t max_players;             // 2..8
  int32_t room_players;            // the joined room's size, 0 = forgotten
  int32_t lobby_host;              // this machine created the current lobby
  int32_t spectators;              // allow spectators when hosting
  char lobby_endpoint[96];
  char dialog_message[160];
  char lobby_message[256];         // room for the longest relay text
  char player_name[64];
  char player_name_message[160];
  int32_t rollback;                // rollback chosen
  int32_t input_delay_auto;
  int32_t input_delay;
  int32_t rollback_window_auto;
  int32_t rollback_window;
} LauncherNetplayLobby;

typedef struct LauncherModel {
  RecompLauncherCSettings settings;   // editable copy of the host's settings
  const RecompLauncherCGame* game;    // or null
  const LauncherConsole* console;     // or null

  // Players' pads, the game's hotkeys and the key texts of the controller
  // pages, as the bindings loader fills them.
  LauncherBindings binds;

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

  LauncherSettingsChoices choices;

  LauncherRom rom;

  // ---- Front end pages ----
  int32_t current_player;       // the controller page's player, 0..7
  int32_t capture_index;        // input or hotkey that a running capture binds
  int32_t netplay_connected;    // the netplay view made its first connection
  char assist_message[256];     // the last assist tool's message

  LauncherNetplayLobby np;

  LauncherSetup setup;
} LauncherModel;

#ifdef __cplusplus
}
#endif
