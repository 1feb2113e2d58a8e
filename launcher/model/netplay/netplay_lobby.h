// The netplay lobby's dialogs (Host Lobby, Join Lobby, Join Direct, Network
// Settings), the network settings file and the waiting room's footer and
// match start: plain functions over LauncherModel that the ImGui pages call
// and the tests drive without a window. The game's netplay layer is reached
// through the game record's RecompLauncherCNetplayCallbacks.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "model/record.h"
#include "netplay/local_addresses.h"

#ifdef __cplusplus
#include <span>
#include <string>
#include <string_view>
#include <vector>
extern "C" {
#endif

/* Dialogs of the netplay pages. */
enum {
  LAUNCHER_NP_DIALOG_NONE = 0,
  LAUNCHER_NP_DIALOG_HOST = 1,
  LAUNCHER_NP_DIALOG_JOIN_LOBBY = 2,
  LAUNCHER_NP_DIALOG_JOIN_DIRECT = 3,
  LAUNCHER_NP_DIALOG_NETWORK = 4,
  LAUNCHER_NP_DIALOG_PLAYER_NAME = 5
};

/* The lobby's texts that the dialogs' fields edit. */
enum {
  LAUNCHER_NP_TEXT_LOBBY_NAME = 0,
  LAUNCHER_NP_TEXT_HOST_IP = 1,
  LAUNCHER_NP_TEXT_HOST_PORT = 2,
  LAUNCHER_NP_TEXT_HOST_PASSWORD = 3,
  LAUNCHER_NP_TEXT_JOIN_PASSWORD = 4,
  LAUNCHER_NP_TEXT_DIRECT_IP = 5,
  LAUNCHER_NP_TEXT_DIRECT_PORT = 6,
  LAUNCHER_NP_TEXT_LOBBY_URL = 7,
  LAUNCHER_NP_TEXT_PLAYER_NAME = 8
};

/* The lobby's state to read; only the functions of this header change it. */
const LauncherNetplayLobby* launcher_model_np_state(const LauncherModel* m);
/* Text `which` (LAUNCHER_NP_TEXT_*; "" for any other) and the bytes its
 * field holds, terminator included (0 for any other). */
const char* launcher_model_np_text(const LauncherModel* m, int which);
size_t launcher_model_np_text_room(int which);
/* Replaces text `which`, cut to fit. A changed lobby name hides the
 * rejected-name line. */
void launcher_model_np_set_text(LauncherModel* m, int which, const char* text);
void launcher_model_np_set_lan_only(LauncherModel* m, int on);
void launcher_model_np_set_spectators(LauncherModel* m, int on);
void launcher_model_np_set_rollback(LauncherModel* m, int on);

/* Defaults of the netplay state; reads the network settings file back. */
void launcher_model_netplay_init(LauncherModel* m);

/* Opens a dialog (LAUNCHER_NP_DIALOG_*), clearing its message. Join Lobby
 * takes the lobby's id; the others ignore it. */
void launcher_model_np_open_dialog(LauncherModel* m, int dialog, const char* lobby_id);
void launcher_model_np_close_dialog(LauncherModel* m);

/* 1 when text is all digits with a value of 1 to 65535. */
int launcher_np_port_text_ok(const char* text);

/* Players a room seats (2 to 8) for LAN-only or online hosting. */
int launcher_model_netplay_room_max_players(const LauncherModel* m, int lan_only);
/* 1 when the selected media may be used for netplay; else the reason (the
 * game's, or fallback) goes into msg. */
int launcher_model_netplay_disc_ok(const LauncherModel* m, char* msg, size_t msg_size, const char* fallback);

/* ---- Host Lobby ---- */
/* Choices 2..n of "Max Players" (n = launcher_model_np_host_room_size) and
 * when the choice is fixed, with the note to show (null when free). */
int launcher_model_np_host_room_size(const LauncherModel* m);
const char* launcher_model_np_max_players_note(const LauncherModel* m);
void launcher_model_np_set_max_players(LauncherModel* m, int players);
int launcher_model_np_max_players(const LauncherModel* m);
void launcher_model_np_set_lobby_type(LauncherModel* m, int type);
/* 1 when "Create Lobby" is usable; when only the disc check fails, the
 * hover text goes into why. */
int launcher_model_np_create_usable(const LauncherModel* m, char* why, size_t why_size);
/* "Create Lobby" pressed: 1 when the lobby was created (dialog closed), 0
 * with dialog_message (or the name line) set. */
int launcher_model_np_create_lobby(LauncherModel* m);
/* Picks local address index as host and preferred IP; writes the file. */
void launcher_model_np_pick_host_ip(LauncherModel* m, int index);
/* The host port field was left after an edit: writes the file. */
void launcher_model_np_host_port_edited(LauncherModel* m);
/* Fills the local IPv4 addresses and settles the host IP on the preferred
 * one, the first one, or "Unavailable". */
void launcher_model_np_detect_addresses(LauncherModel* m);

/* ---- Join Lobby / Join Direct ---- */
int launcher_model_np_join_lobby(LauncherModel* m);
int launcher_model_np_join_direct_usable(const LauncherModel* m);
int launcher_model_np_join_direct(LauncherModel* m);

/* ---- Network Settings ---- */
int launcher_model_np_network_save_usable(const LauncherModel* m);
void launcher_model_np_network_save(LauncherModel* m);
void launcher_model_np_network_cancel(LauncherModel* m);

/* Writes "saves/netplay/network settings" (folders created first) crash-
 * safely; a file that cannot be written is skipped silently. */
void launcher_model_np_write_network_settings(const LauncherModel* m);

/* ---- Waiting room and match start ---- */
/* Input delay in frames from the worst ping, and the rollback window. */
int launcher_np_auto_delay(int worst_ping_ms, int rollback);
int launcher_np_rollback_window(int delay);
/* 1 when this machine's copy of the game may join a match: a ROM that
 * launches and is verified (a disc is checked by the game's disc test). */
int launcher_model_np_rom_ready(const LauncherModel* m);
/* Why PLAY is not usable (the hover text), or null when it is. */
const char* launcher_model_np_play_blocked(const LauncherModel* m);
/* The host's PLAY: 1 when the game accepted the start. */
int launcher_model_np_play(LauncherModel* m);
/* The guest's footer label: "Select %s…" or "Waiting for the host to start…". */
const char* launcher_model_np_guest_label(const LauncherModel* m);
void launcher_model_np_leave_lobby(LauncherModel* m);

/* Hands a match that the game reports ready to the game (action 1). */
void np_try_launch(LauncherModel* m);
/* Shows the game's last netplay error (if any) and clears it. */
void np_ingest_last_error(LauncherModel* m);
/* The text of a relay error code, or null for any other code. */
const char* launcher_model_relay_error_text(const char* code, int flag);
/* Every frame on the netplay pages: the game's per-frame call, its errors,
 * and a ready match. */
void launcher_model_np_frame(LauncherModel* m);

#ifdef __cplusplus
}

namespace tesselui {

// The network settings file's values.
struct NetworkSettings {
  std::string lobby_url;
  std::string preferred_ip;
  std::string preferred_port;
};

// Reads the network settings file's text: "key=value" lines, unknown keys
// and malformed lines ignored, values trimmed. Plain text in, so it can be
// fuzzed.
NetworkSettings parse_network_settings(std::string_view text);
// The file's text for the model's values.
std::string format_network_settings(const LauncherModel* m);

// A lobby error code and the line the lobby shows for it.
struct LobbyErrorText {
  const char* code;
  const char* text;
};
// The error lines that need no answer from the game (the relay ones do).
std::span<const LobbyErrorText> lobby_error_texts();

}  // namespace tesselui
#endif
