// The netplay lobby dialogs and the network settings file.
#include "model/netplay/netplay_lobby.h"


#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "common/ini_text.h"
#include "model/parts_internal.h"
#include "tesselui/launcher_window.h"
#include "tesselui/udp_endpoint.h"

namespace tesselui {
namespace {

// Relative paths, so they resolve against the working directory; the folder comes before its
// subfolder for the creation loop.
constexpr const char* kSettingsDir = "saves";
constexpr const char* kNetplayDir = "saves/netplay";
constexpr const char* kSettingsFile = "saves/netplay/network settings";

// The game's netplay callback table, or null when there is no model or no game, so every caller
// checks for null before using a callback.
const RecompLauncherCNetplayCallbacks* np(const LauncherModel* m) {
  return m && m->game ? m->game->netplay : nullptr;
}

void set_message(char* dst, size_t size, const char* fmt, const char* arg) {
  std::snprintf(dst, size, fmt, arg);
}

// Strips spaces, tabs and carriage returns from both ends, so CRLF files parse like LF ones.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Rejects null, empty and the two placeholder texts that init and address detection put into
// host_ip, so a placeholder is never hosted on or saved as preferred.
bool host_ip_usable(const char* ip) {
  return ip && *ip && std::strcmp(ip, "Unavailable") != 0 && std::strcmp(ip, "Detecting...") != 0;
}

// Caps a room at 8 seats; the lower bound is left to the callers, which only pass values above 1.
int clamp_room(int n) { return n > 8 ? 8 : n; }

// The field of an editable text (LAUNCHER_NP_TEXT_*) and its size, or null.
template <typename Lobby>  // LauncherNetplayLobby, const or not
auto text_field(Lobby& l, int which, size_t* room) -> decltype(&l.lobby_name[0]) {
  // field binds to the char array itself, so sizeof gives the array's full size and not a
  // pointer's size.
  auto pick = [room](auto& field) {
    *room = sizeof field;
    return &field[0];
  };
  switch (which) {
    case LAUNCHER_NP_TEXT_LOBBY_NAME: return pick(l.lobby_name);
    case LAUNCHER_NP_TEXT_HOST_IP: return pick(l.host_ip);
    case LAUNCHER_NP_TEXT_HOST_PORT: return pick(l.host_port);
    case LAUNCHER_NP_TEXT_HOST_PASSWORD: return pick(l.host_password);
    case LAUNCHER_NP_TEXT_JOIN_PASSWORD: return pick(l.join_password);
    case LAUNCHER_NP_TEXT_DIRECT_IP: return pick(l.direct_host_ip);
    case LAUNCHER_NP_TEXT_DIRECT_PORT: return pick(l.direct_port);
    case LAUNCHER_NP_TEXT_LOBBY_URL: return pick(l.lobby_url);
    case LAUNCHER_NP_TEXT_PLAYER_NAME: return pick(l.player_name);
    // Unknown ids report no room, which launcher_model_np_text_room passes on as 0.
    default: *room = 0; return nullptr;
  }
}

}  // namespace

NetworkSettings parse_network_settings(std::string_view text) {
  NetworkSettings out;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack a newline; npos then ends the loop after this line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    size_t eq = line.find('=');
    // Lines without '=' (comments, garbage) are skipped; a later duplicate key overwrites an
    // earlier one.
    if (eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    std::string value(trim(line.substr(eq + 1)));
    if (key == "lobby_url") out.lobby_url = value;
    else if (key == "preferred_ip") out.preferred_ip = value;
    else if (key == "preferred_port") out.preferred_port = value;
  }
  return out;
}

// Writes the three keys in a fixed order. The preferred IP falls back to the current host IP, so a
// save before any pick still records an address.
std::string format_network_settings(const LauncherModel* m) {
  std::string s = "lobby_url=";
  s += m->np.lobby_url;
  s += "\npreferred_ip=";
  s += m->np.preferred_ip[0] ? m->np.preferred_ip : m->np.host_ip;
  s += "\npreferred_port=";
  s += m->np.host_port;
  s += "\n";
  return s;
}

}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Digits only, no sign or spaces. The running value is checked after every digit, so
// "999999999999" stops at 65535 + 1 instead of overflowing long.
int launcher_np_port_text_ok(const char* text) {
  if (!text || !*text) return 0;
  long v = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    v = v * 10 + (*p - '0');
    if (v > 65535) return 0;
  }
  // "0" and "00" pass the digit loop but are refused here.
  return v >= 1;
}

// Defaults first, then the game's URL, then the settings file, so saved values win. A missing or
// unreadable file leaves the defaults.
void launcher_model_netplay_init(LauncherModel* m) {
  if (!m) return;
  copy_text(m->np.host_port, sizeof m->np.host_port, "7777");
  copy_text(m->np.host_ip, sizeof m->np.host_ip, "Detecting...");
  m->np.max_players = 2;
  m->np.input_delay_auto = 1;
  m->np.rollback_window_auto = 1;
  m->np.input_delay = 4;
  m->np.rollback_window = 8;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->lobby_url) copy_text(m->np.lobby_url, sizeof m->np.lobby_url, cb->lobby_url(cb->user_data));
  std::string text;
  if (read_whole_file(kSettingsFile, &text) != ReadStatus::kOk) return;
  NetworkSettings ns = parse_network_settings(text);
  if (!ns.lobby_url.empty()) {
    copy_text(m->np.lobby_url, sizeof m->np.lobby_url, ns.lobby_url.c_str());
    // A saved URL is handed back to the game, so its own default is replaced at startup.
    if (cb && cb->set_lobby_url) cb->set_lobby_url(cb->user_data, m->np.lobby_url);
  }
  // Saved placeholders are ignored, and invalid saved ports keep the "7777" default.
  if (host_ip_usable(ns.preferred_ip.c_str())) copy_text(m->np.preferred_ip, sizeof m->np.preferred_ip, ns.preferred_ip.c_str());
  if (launcher_np_port_text_ok(ns.preferred_port.c_str()))
    copy_text(m->np.host_port, sizeof m->np.host_port, ns.preferred_port.c_str());
}

void launcher_model_np_write_network_settings(const LauncherModel* m) {
  if (!m) return;
  // Creates "saves" then "saves/netplay". An existing folder leaves ec clear; any other error
  // gives up without writing.
  for (const char* dir : {kSettingsDir, kNetplayDir}) {
    std::error_code ec;
    std::filesystem::create_directory(u8_path(dir), ec);  // an existing folder is no error
    if (ec) return;
  }
  write_file_atomic(kSettingsFile, format_network_settings(m));
}

const LauncherNetplayLobby* launcher_model_np_state(const LauncherModel* m) {
  // A zeroed lobby, so callers with a null model still read empty fields instead of crashing.
  static const LauncherNetplayLobby kNone{};
  return m ? &m->np : &kNone;
}

const char* launcher_model_np_text(const LauncherModel* m, int which) {
  if (!m) return "";
  size_t room = 0;
  const char* field = text_field(m->np, which, &room);
  return field ? field : "";
}

size_t launcher_model_np_text_room(int which) {
  // An empty lobby is enough to learn field sizes, so no model is needed.
  static const LauncherNetplayLobby kProbe{};
  size_t room = 0;
  text_field(kProbe, which, &room);
  return room;
}

void launcher_model_np_set_text(LauncherModel* m, int which, const char* text) {
  if (!m) return;
  size_t room = 0;
  char* field = text_field(m->np, which, &room);
  if (!field) return;
  // The rejected-name line is only cleared when the name really changes; a null text counts as "".
  if (which == LAUNCHER_NP_TEXT_LOBBY_NAME && std::strcmp(field, text ? text : "") != 0) m->np.lobby_name_message = 0;
  copy_text(field, room, text);
}

void launcher_model_np_set_lan_only(LauncherModel* m, int on) {
  if (m) m->np.lan_only = on ? 1 : 0;
}
void launcher_model_np_set_spectators(LauncherModel* m, int on) {
  if (m) m->np.spectators = on ? 1 : 0;
}
void launcher_model_np_set_rollback(LauncherModel* m, int on) {
  if (m) m->np.rollback = on ? 1 : 0;
}

// Any dialog clears the previous message and the name line. Join Lobby records the chosen id.
void launcher_model_np_open_dialog(LauncherModel* m, int dialog, const char* lobby_id) {
  if (!m) return;
  m->np.netplay_dialog = dialog;
  m->np.dialog_message[0] = '\0';
  m->np.lobby_name_message = 0;
  if (dialog == LAUNCHER_NP_DIALOG_JOIN_LOBBY) copy_text(m->np.join_lobby_id, sizeof m->np.join_lobby_id, lobby_id);
  // Addresses are detected when Host opens and none are known yet, so reopening keeps the earlier
  // list.
  if (dialog == LAUNCHER_NP_DIALOG_HOST && m->np.local_address_count == 0) launcher_model_np_detect_addresses(m);
}

void launcher_model_np_close_dialog(LauncherModel* m) {
  if (!m) return;
  m->np.netplay_dialog = LAUNCHER_NP_DIALOG_NONE;
  m->np.dialog_message[0] = '\0';
}

// A configured size of 0 means "ask the game". For example: configured 4 with the game answering 1
// keeps 4; an answer of 12 becomes 8; configured 1 with no usable answer gives 2.
int launcher_model_netplay_room_max_players(const LauncherModel* m, int lan_only) {
  if (!m) return 2;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  const int configured = m->game ? m->game->netplay_room_size : 0;
  if (configured > 0) {
    if (cb && cb->room_size) {
      int n = cb->room_size(cb->user_data, lan_only, configured);
      if (n > 1) return clamp_room(n);
    }
    if (configured != 1) return clamp_room(configured);
    return 2;
  }
  if (cb && cb->room_size) {
    int n = cb->room_size(cb->user_data, lan_only, 0);
    if (n > 1) return clamp_room(n);
  }
  return 2;
}

int launcher_model_netplay_disc_ok(const LauncherModel* m, char* msg, size_t msg_size, const char* fallback) {
  if (!m || !m->game || !m->game->netplay_disc_ok) return 1;
  // A 160-byte buffer starting empty: when the game leaves it empty, the caller's fallback text is
  // used.
  char why[160] = "";
  if (m->game->netplay_disc_ok(m->game->callback_user_data, launcher_model_rom_path(m), why, sizeof why)) return 1;
  if (msg && msg_size) copy_text(msg, msg_size, why[0] ? why : fallback);
  return 0;
}

int launcher_model_np_host_room_size(const LauncherModel* m) {
  if (!m) return 2;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  // When the game offers lobby types, the type alone fixes the room: type 1 seats 4, the other
  // type 2.
  if (cb && cb->lobby_types_supported && cb->lobby_types_supported(cb->user_data))
    return cb->lobby_type && cb->lobby_type(cb->user_data) == 1 ? 4 : 2;
  return launcher_model_netplay_room_max_players(m, m->np.lan_only);
}

const char* launcher_model_np_max_players_note(const LauncherModel* m) {
  if (!m) return nullptr;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->lobby_types_supported && cb->lobby_types_supported(cb->user_data))
    return cb->lobby_type && cb->lobby_type(cb->user_data) == 1 ? "(set by lobby type)" : "(one console seats 2)";
  if (launcher_model_np_host_room_size(m) < 3) return "(this game is 2-player)";
  return nullptr;
}

// Clamps the stored choice to 2..8, then to the host room size, never below 2.
int launcher_model_np_max_players(const LauncherModel* m) {
  if (!m) return 2;
  int n = m->np.max_players;
  if (n < 2) n = 2;
  if (n > 8) n = 8;
  const int room = launcher_model_np_host_room_size(m);
  if (n > room) n = room < 2 ? 2 : room;
  return n;
}

// Store first, then store again clamped, because the clamp reads the stored value: 9 with a room
// of 6 becomes 6.
void launcher_model_np_set_max_players(LauncherModel* m, int players) {
  if (!m) return;
  m->np.max_players = players;
  m->np.max_players = launcher_model_np_max_players(m);
}

void launcher_model_np_set_lobby_type(LauncherModel* m, int type) {
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->set_lobby_type) cb->set_lobby_type(cb->user_data, type == 1 ? 1 : 0);
  // Changing lobby type resets the choice to the new room's full size.
  if (m) m->np.max_players = launcher_model_np_host_room_size(m);
}

// why is cleared first, so a failure before the disc check leaves it empty, as the header
// promises.
int launcher_model_np_create_usable(const LauncherModel* m, char* why, size_t why_size) {
  if (why && why_size) why[0] = '\0';
  if (!m || !launcher_np_port_text_ok(m->np.host_port) || !host_ip_usable(m->np.host_ip)) return 0;
  return launcher_model_netplay_disc_ok(m, why, why_size, "Mount the supported .cue dump for netplay.");
}

// The steps run in order: name check, disc check, server connect, port check, room options, game's
// create call. Only full success writes the settings file and switches to the lobby view.
int launcher_model_np_create_lobby(LauncherModel* m) {
  if (!m) return 0;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  m->np.dialog_message[0] = '\0';
  m->np.lobby_name_message = 0;
  const char* name = m->np.lobby_name[0] ? m->np.lobby_name : "Netplay Lobby";
  // An empty name is checked as the default name that will later be stored.
  if (cb && cb->lobby_name_rejected && cb->lobby_name_rejected(cb->user_data, name)) {
    m->np.lobby_name_message = 1;
    return 0;
  }
  if (!launcher_model_netplay_disc_ok(m, m->np.dialog_message, sizeof m->np.dialog_message,
                                      "Disc TOC not valid for netplay."))
    return 0;
  const bool lan = m->np.lan_only != 0;
  // Online lobbies connect to the server before the port search.
  if (!lan && cb && cb->connect_server) cb->connect_server(cb->user_data);
  char endpoint[96];
  // Empty host fields fall back to loopback and port 7777.
  std::snprintf(endpoint, sizeof endpoint, "%s:%s", m->np.host_ip[0] ? m->np.host_ip : "127.0.0.1",
                m->np.host_port[0] ? m->np.host_port : "7777");
  const int wanted = launcher_endpoint_port(endpoint);
  char wanted_text[16];
  std::snprintf(wanted_text, sizeof wanted_text, "%d", wanted);
  if (!lan) {
    // Online hosting moves to a free port among the 32 from the wanted one and writes it into
    // endpoint. LAN hosting below needs the exact port, because guests type it in.
    const int port = launcher_udp_find_free_port(wanted, 32);
    if (port < 0 || launcher_endpoint_set_port(endpoint, sizeof endpoint, port) != 0) {
      set_message(m->np.dialog_message, sizeof m->np.dialog_message, "No free UDP port near %s. Try again.", wanted_text);
      return 0;
    }
  } else if (!launcher_udp_port_available(wanted)) {
    set_message(m->np.dialog_message, sizeof m->np.dialog_message,
                "Port %s is already in use. Choose a different port for this LAN lobby.", wanted_text);
    return 0;
  }
  if (!m->np.lobby_name[0]) copy_text(m->np.lobby_name, sizeof m->np.lobby_name, "Netplay Lobby");
  const int room = launcher_model_np_host_room_size(m);
  int players = launcher_model_np_max_players(m);
  if (players > room) players = room;
  // Spectators are offered only online, and only when the user asked and the game allows them.
  const int spectators = !lan && m->np.spectators && cb && cb->spectators_offered && cb->spectators_offered(cb->user_data);
  if (cb && cb->set_room_options) cb->set_room_options(cb->user_data, players, spectators);
  if (cb && cb->set_spectators_allowed) cb->set_spectators_allowed(cb->user_data, spectators);
  // A missing create callback counts as failure (-1).
  const int rc = cb && cb->create_lobby ? cb->create_lobby(cb->user_data, m->np.lobby_name, endpoint, m->np.host_password,
                                                           &m->settings, players, lan ? 1 : 0)
                                        : -1;
  // -4 is the game's busy-port answer, shown with the same text as the launcher's own check for
  // this mode.
  if (rc == -4) {
    set_message(m->np.dialog_message, sizeof m->np.dialog_message,
                lan ? "Port %s is already in use. Choose a different port for this LAN lobby."
                    : "No free UDP port near %s. Try again.",
                wanted_text);
    return 0;
  }
  if (rc != 0) {
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "Could not create lobby.");
    return 0;
  }
  // Stores the port actually used, which may differ from the typed one after the online search.
  std::snprintf(m->np.host_port, sizeof m->np.host_port, "%d", launcher_endpoint_port(endpoint));
  copy_text(m->np.lobby_endpoint, sizeof m->np.lobby_endpoint, endpoint);
  copy_text(m->np.preferred_ip, sizeof m->np.preferred_ip, m->np.host_ip);
  m->np.max_players = players;
  m->np.room_players = players;
  m->np.lobby_host = 1;
  launcher_model_np_write_network_settings(m);
  // An online lobby is still run as LAN when the server is not reachable after the connect
  // request.
  m->np.lan_mode = lan || !(cb && cb->server_connected && cb->server_connected(cb->user_data));
  launcher_model_np_close_dialog(m);
  m->np.lobby_message[0] = '\0';
  launcher_model_set_view(m, LAUNCHER_VIEW_LOBBY);
  return 1;
}

void launcher_model_np_pick_host_ip(LauncherModel* m, int index) {
  // Out-of-range indexes are ignored; a valid pick sets host and preferred IP and writes the file.
  if (!m || index < 0 || index >= m->np.local_address_count) return;
  copy_text(m->np.host_ip, sizeof m->np.host_ip, m->np.local_address[index]);
  copy_text(m->np.preferred_ip, sizeof m->np.preferred_ip, m->np.local_address[index]);
  launcher_model_np_write_network_settings(m);
}

void launcher_model_np_host_port_edited(LauncherModel* m) { launcher_model_np_write_network_settings(m); }

void launcher_model_np_detect_addresses(LauncherModel* m) {
  if (!m) return;
  std::vector<LocalAddress> found = local_ipv4_addresses();
  m->np.local_address_count = 0;
  for (const LocalAddress& a : found) {
    // At most 8 addresses are kept; later ones are dropped.
    if (m->np.local_address_count == 8) break;
    copy_text(m->np.local_address[m->np.local_address_count], 64, a.address.c_str());
    copy_text(m->np.local_adapter[m->np.local_address_count], 64, a.adapter.c_str());
    m->np.local_address_count++;
  }
  // With no address, a usable IP the user already has stays; only a placeholder becomes
  // "Unavailable".
  if (m->np.local_address_count == 0) {
    if (!host_ip_usable(m->np.host_ip)) copy_text(m->np.host_ip, sizeof m->np.host_ip, "Unavailable");
    return;
  }
  // The saved preferred IP wins when it is still present; otherwise a placeholder is replaced by
  // the first address.
  for (int i = 0; i < m->np.local_address_count; ++i)
    if (m->np.preferred_ip[0] && std::strcmp(m->np.local_address[i], m->np.preferred_ip) == 0) {
      copy_text(m->np.host_ip, sizeof m->np.host_ip, m->np.preferred_ip);
      return;
    }
  if (!host_ip_usable(m->np.host_ip)) copy_text(m->np.host_ip, sizeof m->np.host_ip, m->np.local_address[0]);
}

int launcher_model_np_join_lobby(LauncherModel* m) {
  if (!m) return 0;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  m->np.dialog_message[0] = '\0';
  RecompLauncherCNetplayLobby lobby;
  std::memset(&lobby, 0, sizeof lobby);
  // Lookup and join callbacks must both exist; an unknown lobby id gives the generic failure text.
  if (!cb || !cb->find_lobby || !cb->join || !cb->find_lobby(cb->user_data, m->np.join_lobby_id, &lobby)) {
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "Could not join lobby.");
    return 0;
  }
  char bind[32];
  // The guest's local UDP bind is reserved before joining; the test expects a port from 7778 to
  // 7809.
  if (launcher_udp_prepare_guest_bind(bind, sizeof bind) != 0) {
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "No free UDP port near 7778. Try again.");
    return 0;
  }
  const int rc = cb->join(cb->user_data, lobby.endpoint, &lobby, m->np.join_password, bind);
  // -2 and -3 have their own texts; any other non-zero code gets the generic one.
  if (rc == -2) copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "Incorrect password.");
  else if (rc == -3) copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "No LAN/Direct IP lobby at that address.");
  else if (rc != 0) copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "Could not join lobby.");
  if (rc != 0) return 0;
  // LAN lobbies are recognised by the "lan:" prefix of the endpoint. Only they keep the endpoint,
  // and the lobby's seat count wins when above 1.
  m->np.lan_mode = std::strncmp(lobby.endpoint, "lan:", 4) == 0;
  copy_text(m->np.lobby_endpoint, sizeof m->np.lobby_endpoint, m->np.lan_mode ? lobby.endpoint : "");
  m->np.room_players = m->np.max_players =
      lobby.max_players > 1 ? lobby.max_players : launcher_model_netplay_room_max_players(m, m->np.lan_mode);
  m->np.lobby_host = 0;
  launcher_model_np_close_dialog(m);
  m->np.lobby_message[0] = '\0';
  launcher_model_set_view(m, LAUNCHER_VIEW_LOBBY);
  return 1;
}

int launcher_model_np_join_direct_usable(const LauncherModel* m) {
  return m && m->np.direct_host_ip[0] && launcher_np_port_text_ok(m->np.direct_port);
}

int launcher_model_np_join_direct(LauncherModel* m) {
  if (!m) return 0;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  m->np.dialog_message[0] = '\0';
  char endpoint[96];
  // Direct joins always use the "lan:ip:port" form and pass no lobby record.
  std::snprintf(endpoint, sizeof endpoint, "lan:%s:%s", m->np.direct_host_ip, m->np.direct_port);
  char bind[32];
  if (launcher_udp_prepare_guest_bind(bind, sizeof bind) != 0) {
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "No free UDP port near 7778. Try again.");
    return 0;
  }
  const int rc = cb && cb->join ? cb->join(cb->user_data, endpoint, nullptr, m->np.join_password, bind) : -1;
  if (rc == -2) copy_text(m->np.dialog_message, sizeof m->np.dialog_message, "Incorrect password.");
  else if (rc == -3)
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message,
              "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, and the "
              "firewall allows the game port.");
  else if (rc != 0)
    copy_text(m->np.dialog_message, sizeof m->np.dialog_message,
              "Could not join (lobby full, already started, or game/version mismatch).");
  if (rc != 0) return 0;
  m->np.lan_mode = 1;
  copy_text(m->np.lobby_endpoint, sizeof m->np.lobby_endpoint, endpoint);
  // The seat count comes from the LAN room size, since a direct join has no lobby record.
  m->np.room_players = m->np.max_players = launcher_model_netplay_room_max_players(m, 1);
  m->np.lobby_host = 0;
  launcher_model_np_close_dialog(m);
  m->np.lobby_message[0] = '\0';
  launcher_model_set_view(m, LAUNCHER_VIEW_LOBBY);
  return 1;
}

// Saving needs a non-empty lobby URL.
int launcher_model_np_network_save_usable(const LauncherModel* m) { return m && m->np.lobby_url[0]; }

// The game gets the URL before the file is written and the server reconnects.
void launcher_model_np_network_save(LauncherModel* m) {
  if (!launcher_model_np_network_save_usable(m)) return;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->set_lobby_url) cb->set_lobby_url(cb->user_data, m->np.lobby_url);
  launcher_model_np_write_network_settings(m);
  if (cb && cb->connect_server) cb->connect_server(cb->user_data);
  launcher_model_np_close_dialog(m);
}

// Cancel drops the edit by reloading the game's current URL.
void launcher_model_np_network_cancel(LauncherModel* m) {
  if (!m) return;
  const RecompLauncherCNetplayCallbacks* cb = np(m);
  if (cb && cb->lobby_url) copy_text(m->np.lobby_url, sizeof m->np.lobby_url, cb->lobby_url(cb->user_data));
  launcher_model_np_close_dialog(m);
}

}  // extern "C"
