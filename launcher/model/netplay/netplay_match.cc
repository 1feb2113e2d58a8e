// The waiting room's footer, the hand-over of a ready match and the texts of
// the game's netplay error codes.
#include <cstdio>
#include <cstring>
#include <string>

#include "model/parts_internal.h"
#include "model/netplay/netplay_lobby.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

// Returns the game's netplay callback table, or null when there is no model, no game, or the game
// supplies none; every caller checks the result before touching any callback.
const RecompLauncherCNetplayCallbacks* np(const LauncherModel* m) {
  return m && m->game ? m->game->netplay : nullptr;
}

// Falls back to "ROM" both when the game gives no noun and when it gives an empty one, so messages
// built from it always have a word to print.
const char* media_noun(const LauncherModel* m) {
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  return g && g->media_noun && *g->media_noun ? g->media_noun : "ROM";
}

// Counted from the game's member records.
struct LobbySnapshot {
  int players = 0;          // members that are not spectators
  int worst_ping = 0;
  // Set only by the record flagged as the local player.
  bool self_missing = false;
  // Starts true, so a lobby with no players counts as all ready; only a non-spectator member that
  // is not ready clears it.
  bool all_ready = true;
  // Set by any other player's record that reports missing files.
  bool peer_missing = false;
};

// Walks every member index the game reports, skipping spectators and records the member callback
// fails to fill. Without the count or member callback it returns the defaults. Example: two
// players with pings 40 and 90, one not ready, gives players 2, worst_ping 90, all_ready false.
LobbySnapshot snapshot(const LauncherModel* m) {
  LobbySnapshot s;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (!cb || !cb->member_count || !cb->member) return s;
  const int n = cb->member_count(cb->user_data);
  for (int i = 0; i < n; ++i) {
    RecompLauncherCNetplayMember mem;
    // Zeroing first makes any field the game leaves unset read as zero or false.
    std::memset(&mem, 0, sizeof mem);
    if (!cb->member(cb->user_data, i, &mem) || mem.spectator) continue;
    s.players++;
    if (mem.ping_ms > s.worst_ping) s.worst_ping = mem.ping_ms;
    if (!mem.ready) s.all_ready = false;
    if (mem.missing_files) (mem.is_self ? s.self_missing : s.peer_missing) = true;
  }
  return s;
}


// Messages for the game's error codes, looked up by code_text and exposed through
// lobby_error_texts; a code not listed here falls through to the relay texts or a generic line.
const LobbyErrorText kErrorTexts[] = {
    {"password_invalid", "That password can't be used. Use a shorter one without control characters."},
    {"need_players", "Need two players before starting."},
    {"missing_endpoints", "Peer connection info missing — have guests rejoin, then retry Play."},
    {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
    {"not_host", "Only the host can start the match."},
    {"not_all_ready", "Lobby server is outdated (ready gate). Retry Play, or redeploy lobbyhall main."},
    {"connect_timeout_ice", "Online connection timed out. Allow the game through your firewall, then rejoin and retry."},
    {"connect_timeout_lan",
     "LAN connection timed out. Check the address, firewall, and that both players are still in the lobby."},
    {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
    {"transport_unavailable", "Online transport could not start. This build must include ICE/NAT traversal."},
    {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
    {"disc_mismatch", "Disc dump does not match the host (TOC / tracks). Mount the same supported .cue dump."},
    {"version_mismatch", "Game version does not match the lobby."},
    {"game_mismatch", "This lobby is for a different game."},
    {"peer_needs_mods",
     "Cannot start yet: a player is missing mods this lobby uses. Open Mods to see who, or turn the mod off."},
    {"peer_not_ready", "Cannot start yet: a player has not selected their copy of the game."},
    {"local_not_ready", "Cannot start yet: select your copy of the game first."},
    {"peer_needs_files",
     "Cannot start yet: a player has not selected the files this lobby's mods need (a ROM of another game)."},
    {"need_mods", "This lobby needs mods you do not have. Open Mods to see which, install them, then join again."},
    {"mod_offer_too_large", "Too many mods installed to announce to the lobby. Remove some and try again."},
};

// Exact, case-sensitive linear match; returns null for a code not in the table.
const char* code_text(const std::string& code) {
  for (const LobbyErrorText& e : kErrorTexts)
    if (code == e.code) return e.text;
  return nullptr;
}

}  // namespace

std::span<const LobbyErrorText> lobby_error_texts() { return kErrorTexts; }

}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Maps the worst ping to frames of input delay. With rollback it uses fixed bands: under 50 ms
// gives 4, and 200 ms or more gives 10. Without rollback it adds 3 to one frame per 33 ms, rounded
// up, and caps the result at 20. For example, 100 ms gives 132/33 = 4, plus 3 makes 7; 1000 ms
// gives 31 + 3 = 34, capped to 20.
int launcher_np_auto_delay(int worst_ping_ms, int rollback) {
  const int m = worst_ping_ms;
  if (rollback) {
    if (m < 50) return 4;
    if (m < 80) return 5;
    if (m < 120) return 7;
    if (m < 160) return 8;
    if (m < 200) return 9;
    return 10;
  }
  // A missing or non-positive ping gives 4, where the formula would give 3 at zero.
  if (m <= 0) return 4;
  const int d = (m + 32) / 33 + 3;
  return d > 20 ? 20 : d;
}

// The window is the delay plus 4, capped at 16: a delay of 7 gives 11, and 14 gives 16. Delays
// below 2 get 6 rather than 4 or 5.
int launcher_np_rollback_window(int delay) {
  if (delay < 2) return 6;
  return delay + 4 > 16 ? 16 : delay + 4;
}

// Ready means launchable and, unless the console uses discs, a verified ROM.
int launcher_model_np_rom_ready(const LauncherModel* m) {
  if (!launcher_model_can_launch(m)) return 0;
  // Discs are not hashed here; the game's own disc check stands for them.
  if (m->console && m->console->media_discs) return 1;
  return launcher_model_rom_verified(m);
}

// Returns the first unmet condition for pressing Play, or null when none remain. The checks run in
// a fixed order: player count, the local copy, the local mod files, everyone ready, then the
// peers' mod files. A null model reads like an empty lobby.
const char* launcher_model_np_play_blocked(const LauncherModel* m) {
  if (!m) return "Waiting for another player to join";
  const LobbySnapshot s = snapshot(m);
  if (s.players < 2) return "Waiting for another player to join";
  if (!launcher_model_np_rom_ready(m)) return "Select your copy of the game first";
  if (s.self_missing) return "Select the files this lobby's mods need first";
  if (!s.all_ready) return "Waiting for every player to be ready (their copy of the game, or this lobby's mods)";
  if (s.peer_missing) return "Waiting for every player to select the files this lobby's mods need";
  return nullptr;
}

// Pushes options to the game before asking it to start: the rollback flag, then the input delay,
// then the rollback window. The window is derived from the delay, so the delay must be settled
// first. It returns 0 only when the start fails.
int launcher_model_np_play(LauncherModel* m) {
  if (!m) return 0;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->set_rollback) cb->set_rollback(cb->user_data, m->np.rollback ? 1 : 0);
  const LobbySnapshot s = snapshot(m);
  if (m->np.input_delay_auto && cb && cb->set_input_delay) {
    // The computed delay is stored in the model so the window step below and the UI both see it.
    m->np.input_delay = launcher_np_auto_delay(s.worst_ping, m->np.rollback);
    cb->set_input_delay(cb->user_data, m->np.input_delay);
  }
  if (m->np.rollback && m->np.rollback_window_auto && cb && cb->set_rollback_window) {
    m->np.rollback_window = launcher_np_rollback_window(m->np.input_delay);
    cb->set_rollback_window(cb->user_data, m->np.rollback_window);
  }
  // A room_players value above 1 overrides max_players as the seat count.
  if (cb && cb->set_room_options) cb->set_room_options(cb->user_data, m->np.room_players > 1 ? m->np.room_players : m->np.max_players, m->np.spectators);
  // A missing start callback is treated as a failed start, the same as a nonzero return.
  if (!cb || !cb->start_lobby || cb->start_lobby(cb->user_data, &m->settings) != 0) {
    copy_text(m->np.lobby_message, sizeof m->np.lobby_message,
              "Could not start lobby (need at least two players, or server rejected start).");
    return 0;
  }
  m->np.lobby_message[0] = '\0';
  // If the match is already ready it launches now; otherwise later calls to
  // launcher_model_np_frame pick it up.
  if (cb->match_ready && cb->match_ready(cb->user_data)) np_try_launch(m);
  else copy_text(m->np.lobby_message, sizeof m->np.lobby_message, "Starting match…");
  return 1;
}

const char* launcher_model_np_guest_label(const LauncherModel* m) {
  // Static storage: the returned text is overwritten by the next call.
  static char label[96];
  if (m && !launcher_model_np_rom_ready(m)) {
    std::snprintf(label, sizeof label, "Select %s…", media_noun(m));
    return label;
  }
  return "Waiting for the host to start…";
}

// Resets the LAN, room and host state and returns to the netplay view, even when the game has no
// leave callback.
void launcher_model_np_leave_lobby(LauncherModel* m) {
  if (!m) return;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->leave_lobby) cb->leave_lobby(cb->user_data);
  m->np.lan_mode = 0;
  m->np.room_players = 0;
  m->np.lobby_host = 0;
  launcher_model_set_view(m, LAUNCHER_VIEW_NETPLAY);
}

// Runs once the game reports a match. If the local copy is not ready, it refuses but still
// acknowledges the match through accepted. If the mods cannot be cleared for the match, it reports
// the error and returns without acknowledging. Otherwise it stores the session, acknowledges it,
// and requests the play action.
void np_try_launch(LauncherModel* m) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (!cb || !cb->query_match) return;
  RecompLauncherCNetplayMatch match;
  std::memset(&match, 0, sizeof match);
  // Because the match was zeroed, valid stays 0 unless the game fills it.
  if (!cb->query_match(cb->user_data, &match) || match.valid == 0) return;
  if (!launcher_model_np_rom_ready(m)) {
    std::fprintf(stderr, "netplay: launch refused: no verified %s selected\n", media_noun(m));
    std::snprintf(m->np.lobby_message, sizeof m->np.lobby_message, "Cannot start: select your %s first.", media_noun(m));
    if (cb->accepted) cb->accepted(cb->user_data);
    return;
  }
  // m->game is non-null here, because np returned a table.
  const RecompLauncherCModCallbacks* mods = m->game->mods;
  if (mods && mods->clear_for_match && !mods->clear_for_match(mods->user_data, launcher_model_rom_path(m))) {
    const char* err = mods->last_error ? mods->last_error(mods->user_data) : nullptr;
    const bool has = err && *err;
    copy_text(m->status_text, sizeof m->status_text, has ? err : "The mod operation failed.");
    std::snprintf(m->np.lobby_message, sizeof m->np.lobby_message, "Cannot start: %s",
                  has ? err : "this lobby's mods could not be applied on this machine.");
    return;
  }
  // The session is copied into the settings before the play action, so the launch uses it.
  m->settings.netplay_session = match;
  if (cb->accepted) cb->accepted(cb->user_data);
  m->action = LAUNCHER_ACTION_PLAY;
}

// Returns text only for the four relay codes, and null otherwise, which np_ingest_last_error
// relies on as a membership test. The flag changes only the relay_unavailable text: nonzero blames
// a guest with no connection yet, and zero blames port forwarding or a missing public endpoint.
const char* launcher_model_relay_error_text(const char* code, int flag) {
  if (!code) return nullptr;
  if (!std::strcmp(code, "ice_not_connected"))
    return "Couldn't start: not every player has a connection to the host yet. Wait for each seat to show "
           "connected, remove anyone stuck, and press Play again. Spectators can't join a match carried by the host.";
  if (!std::strcmp(code, "host_relay_unproven"))
    return "Couldn't start through the host: a guest hasn't proven it can reach you. Wait for every seat to show "
           "connected, then press Play again.";
  if (!std::strcmp(code, "host_relay_spectators"))
    return "A match carried by the host can't include spectators. Remove them and press Play again.";
  if (!std::strcmp(code, "relay_unavailable"))
    return flag ? "Couldn't start through the host. A guest has no connection to you yet. Wait for each seat to "
                  "show connected and remove any spectators."
                : "Couldn't start through the host. A guest can't reach your port, or no public endpoint was found. "
                  "Check port forwarding/UPnP and remove any spectators.";
  return nullptr;
}

void np_ingest_last_error(LauncherModel* m) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (!cb || !cb->last_error_code) return;
  const char* code = cb->last_error_code(cb->user_data);
  if (!code || !*code) return;
  const std::string c = code;  // the game may reuse its buffer on clear
  char* line = m->np.lobby_message;
  const size_t size = sizeof m->np.lobby_message;
  // The two name rejections reopen the matching dialog instead of writing the lobby line; the
  // cooldown uses the game's own text when it gives one.
  if (c == "name_rejected") {
    copy_text(m->np.player_name_message, sizeof m->np.player_name_message,
              "That name can't be used. Please pick another one.");
    m->np.player_name[0] = '\0';
    m->np.netplay_dialog = LAUNCHER_NP_DIALOG_PLAYER_NAME;
  } else if (c == "lobby_name_rejected") {
    m->np.netplay_dialog = LAUNCHER_NP_DIALOG_HOST;
    m->np.dialog_message[0] = '\0';
    m->np.lobby_name_message = 1;
  } else if (c == "cooldown") {
    const char* t = cb->cooldown_text ? cb->cooldown_text(cb->user_data) : nullptr;
    std::snprintf(line, size, "Matchmaking: %s", t && *t ? t : "Cooldown For Declining");
  } else {
    const char* text = code_text(c);
    if (!text) {
      // The first call, with flag 0, only tests whether the code is a relay code, so relay_query
      // is asked only for those codes.
      const bool relay = launcher_model_relay_error_text(c.c_str(), 0) != nullptr;
      const int flag = relay && cb->relay_query ? cb->relay_query(cb->user_data, 0) != 0 : 0;
      text = launcher_model_relay_error_text(c.c_str(), flag);
    }
    if (text) copy_text(line, size, text);
    else std::snprintf(line, size, "Lobby error: %s", c.c_str());
  }
  // Clearing after handling keeps the next frame from reporting the same code again.
  if (cb->clear_error) cb->clear_error(cb->user_data);
}

// Runs each frame: it ticks the game, turns any pending error into a message, drops a stale
// disconnect notice, and launches when the match is ready.
void launcher_model_np_frame(LauncherModel* m) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (!cb) return;
  if (cb->frame) cb->frame(cb->user_data);
  np_ingest_last_error(m);
  // A player who stopped responding is old news once the room is full again.
  if (std::strcmp(m->np.lobby_message, code_text("peer_disconnected")) == 0 && snapshot(m).players >= 2)
    m->np.lobby_message[0] = '\0';
  // Polled every frame, so a match that becomes ready after launcher_model_np_play returned still
  // launches.
  if (cb->match_ready && cb->match_ready(cb->user_data)) np_try_launch(m);
}

}  // extern "C"
