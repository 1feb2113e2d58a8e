// The lobby dialogs' rules, the network settings file and the match start,
// on a real model with a fake netplay layer; port checks use real UDP
// sockets.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/record.h"
#include "model/netplay/netplay_lobby.h"
#include "testing/test_util.h"
#include "tesselui/launcher_window.h"
#include "tesselui/udp_endpoint.h"

namespace tesselui {
namespace {

using thv::testing::TempDir;
using thv::testing::read_file;
using thv::testing::write_file;

// Holds a UDP port on every address; port 0 lets the system choose one,
// which no other test process can be holding.
struct HeldPort {
  // -1 until bound, and left there on failure.
  int fd = -1;
  // 0 on failure, which fails the tests' ASSERT_GT.
  int port = 0;
  explicit HeldPort(int wanted) {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons(static_cast<uint16_t>(wanted));
    socklen_t len = sizeof a;
    // getsockname reads back the port the system picked when wanted is 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      ::close(fd);
      fd = -1;
      return;
    }
    port = ntohs(a.sin_port);
  }
  ~HeldPort() {
    if (fd >= 0) ::close(fd);
  }
};

// The game's netplay layer: records what the launcher passes, answers as set.
struct FakeNet {
  // Answers the fake gives; tests set them before each call.
  int create_rc = 0;
  int join_rc = 0;
  int name_rejected = 0;
  int connected = 1;
  int room = 0;
  int match_ready = 0;
  int start_rc = 0;
  int relay_flag = 0;
  std::string url = "https://lobby.example";
  std::string error;
  std::string cooldown;
  std::vector<RecompLauncherCNetplayMember> members;
  RecompLauncherCNetplayMatch match{};
  // Seen.
  std::string created_endpoint, created_name, joined_endpoint, bind;
  int created_players = 0, created_lan = -1, accepted = 0, cleared = 0, left = 0, connects = 0;
  int delay = -1, window = -1, rollback = -1;
  // Points at the launcher's local lobby record during join; only compared to null.
  const RecompLauncherCNetplayLobby* joined_lobby = nullptr;
};

FakeNet& F(void* u) { return *static_cast<FakeNet*>(u); }

// Captureless lambdas convert to the C function pointers. Each reaches this FakeNet through
// user_data.
RecompLauncherCNetplayCallbacks make_table(FakeNet* f) {
  RecompLauncherCNetplayCallbacks t{};
  t.user_data = f;
  t.accepted = [](void* u) { F(u).accepted++; };
  t.query_match = [](void* u, RecompLauncherCNetplayMatch* out) {
    *out = F(u).match;
    return 1;
  };
  t.lobby_url = [](void* u) { return F(u).url.c_str(); };
  t.set_lobby_url = [](void* u, const char* url) { F(u).url = url; };
  t.connect_server = [](void* u) { F(u).connects++; };
  t.server_connected = [](void* u) { return F(u).connected; };
  // LAN-only rooms always answer 2; online rooms answer room, whose default 0 makes the launcher
  // fall back.
  t.room_size = [](void* u, int lan_only, int) { return lan_only ? 2 : F(u).room; };
  t.lobby_name_rejected = [](void* u, const char*) { return F(u).name_rejected; };
  t.create_lobby = [](void* u, const char* name, const char* ep, const char*, const RecompLauncherCSettings*, int max,
                      int lan) {
    F(u).created_name = name;
    F(u).created_endpoint = ep;
    F(u).created_players = max;
    F(u).created_lan = lan;
    return F(u).create_rc;
  };
  // Only the id "L1" exists, a LAN lobby seating 4; any other id fails the lookup.
  t.find_lobby = [](void*, const char* id, RecompLauncherCNetplayLobby* out) {
    if (std::strcmp(id, "L1") != 0) return 0;
    std::strcpy(out->id, "L1");
    std::strcpy(out->endpoint, "lan:10.0.0.9:7777");
    out->max_players = 4;
    return 1;
  };
  // Records the endpoint, lobby pointer and bind address the launcher passed.
  t.join = [](void* u, const char* ep, const RecompLauncherCNetplayLobby* lobby, const char*, const char* bind) {
    F(u).joined_endpoint = ep ? ep : "";
    F(u).joined_lobby = lobby;
    F(u).bind = bind;
    return F(u).join_rc;
  };
  t.leave_lobby = [](void* u) { F(u).left++; };
  t.last_error_code = [](void* u) { return F(u).error.c_str(); };
  t.clear_error = [](void* u) {
    F(u).error.clear();
    F(u).cleared++;
  };
  t.cooldown_text = [](void* u) { return F(u).cooldown.c_str(); };
  t.relay_query = [](void* u, int) { return F(u).relay_flag; };
  t.member_count = [](void* u) { return static_cast<int>(F(u).members.size()); };
  t.member = [](void* u, int i, RecompLauncherCNetplayMember* out) {
    *out = F(u).members[static_cast<size_t>(i)];
    return 1;
  };
  t.set_rollback = [](void* u, int on) { F(u).rollback = on; };
  t.set_input_delay = [](void* u, int d) { F(u).delay = d; };
  t.set_rollback_window = [](void* u, int w) { F(u).window = w; };
  t.start_lobby = [](void* u, const RecompLauncherCSettings*) { return F(u).start_rc; };
  t.match_ready = [](void* u) { return F(u).match_ready; };
  return t;
}

// Defaults give a ready, non-self, seated player with all files.
RecompLauncherCNetplayMember member(int ping, bool ready = true, bool self = false, bool spectator = false,
                                    bool missing = false) {
  RecompLauncherCNetplayMember mem{};
  mem.ping_ms = ping;
  mem.ready = ready;
  mem.is_self = self;
  mem.spectator = spectator;
  mem.missing_files = missing;
  return mem;
}

class Lobby : public ::testing::Test {
 protected:
  // Runs in a temporary folder so the settings file's relative path lands there and not in the
  // real saves.
  void SetUp() override {
    ASSERT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    table_ = make_table(&net_);
    game_.netplay = &table_;
    game_.media_noun = "Disc";
    m_ = launcher_model_create();
    // Init reads the settings file, so the chdir must come first.
    launcher_model_init(m_, nullptr, &game_, nullptr);
  }
  void TearDown() override {
    launcher_model_destroy(m_);
    // Restores the directory so later tests and the temp folder's cleanup work from the old place.
    ASSERT_EQ(chdir(old_cwd_), 0);
  }
  std::string settings_file() { return read_file(dir_ / "saves/netplay/network settings"); }
  // A ROM that the game recognises by its CRC.
  void select_verified_rom() {
    game_.has_rom_crc32 = 1;
    m_->rom.rom_selected = 1;
    m_->rom.crc_match = 1;
  }

  char old_cwd_[4096];
  TempDir dir_;
  FakeNet net_;
  RecompLauncherCNetplayCallbacks table_{};
  RecompLauncherCGame game_{};
  LauncherModel* m_ = nullptr;
};

// Leading spaces, signs, 0, values above 65535 and very long digit runs are all refused.
TEST(LobbyRules, PortTexts) {
  struct {
    const char* text;
    int ok;
  } cases[] = {{"7777", 1}, {"1", 1}, {"65535", 1}, {"0", 0},     {"65536", 0}, {"77a7", 0},
               {"", 0},     {" 77", 0}, {"-1", 0},  {"999999999999", 0}};
  for (const auto& c : cases) EXPECT_EQ(launcher_np_port_text_ok(c.text), c.ok) << c.text;
}

TEST_F(Lobby, CreateAndJoinDirectUsableOnlyWithAValidPort) {
  std::strcpy(m_->np.host_ip, "192.168.1.20");
  std::strcpy(m_->np.direct_host_ip, "192.168.1.20");
  for (const char* port : {"0", "65536", "77a7"}) {
    std::strcpy(m_->np.host_port, port);
    std::strcpy(m_->np.direct_port, port);
    EXPECT_FALSE(launcher_model_np_create_usable(m_, nullptr, 0)) << port;
    EXPECT_FALSE(launcher_model_np_join_direct_usable(m_)) << port;
  }
  std::strcpy(m_->np.host_port, "7777");
  std::strcpy(m_->np.direct_port, "7777");
  EXPECT_TRUE(launcher_model_np_create_usable(m_, nullptr, 0));
  EXPECT_TRUE(launcher_model_np_join_direct_usable(m_));
  // The two placeholders and an empty IP block Create even with a valid port.
  for (const char* ip : {"", "Unavailable", "Detecting..."}) {
    std::strcpy(m_->np.host_ip, ip);
    EXPECT_FALSE(launcher_model_np_create_usable(m_, nullptr, 0)) << ip;
  }
  m_->np.direct_host_ip[0] = '\0';
  EXPECT_FALSE(launcher_model_np_join_direct_usable(m_));
}

TEST_F(Lobby, DiscCheckBlocksCreateWithTheGamesTextOrTheDefault) {
  // Static so the captureless lambda can read it; reset at the end because it outlives the test.
  static const char* reason = nullptr;
  game_.netplay_disc_ok = [](void*, const char*, char* msg, int32_t size) {
    if (reason) std::snprintf(msg, static_cast<size_t>(size), "%s", reason);
    return 0;
  };
  std::strcpy(m_->np.host_ip, "127.0.0.1");
  char why[160];
  // With no reason from the game, create_usable uses its mount hint and create_lobby its TOC text.
  EXPECT_FALSE(launcher_model_np_create_usable(m_, why, sizeof why));
  EXPECT_STREQ(why, "Mount the supported .cue dump for netplay.");
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_STREQ(m_->np.dialog_message, "Disc TOC not valid for netplay.");
  reason = "Track 2 is missing.";
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_STREQ(m_->np.dialog_message, "Track 2 is missing.");
  reason = nullptr;
}

TEST_F(Lobby, ServerLobbyOnATakenPortMovesToTheNextFreeOne) {
  // Port 0 lets the system pick a free port, then keeps it taken for the test.
  HeldPort held(0);
  ASSERT_GT(held.port, 0);
  ASSERT_FALSE(launcher_udp_port_available(held.port));
  // The launcher searches from the wanted port, so the first free port after the held one is the
  // one it should pick.
  const int expected = launcher_udp_find_free_port(held.port + 1, 31);
  ASSERT_GT(expected, held.port);
  std::strcpy(m_->np.host_ip, "127.0.0.1");
  launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_HOST, nullptr);
  std::snprintf(m_->np.host_port, sizeof m_->np.host_port, "%d", held.port);
  ASSERT_TRUE(launcher_model_np_create_lobby(m_)) << m_->np.dialog_message;
  EXPECT_EQ(net_.created_endpoint, "127.0.0.1:" + std::to_string(expected));
  EXPECT_EQ(std::string(m_->np.host_port), std::to_string(expected));
  EXPECT_EQ(net_.created_name, "Netplay Lobby");
  EXPECT_EQ(net_.created_lan, 0);
  // An online create calls connect once.
  EXPECT_EQ(net_.connects, 1);
  EXPECT_EQ(m_->np.netplay_dialog, LAUNCHER_NP_DIALOG_NONE);
  EXPECT_EQ(m_->np.lan_mode, 0);
  EXPECT_EQ(launcher_model_view(m_), LAUNCHER_VIEW_LOBBY);
  // The file records the moved port, not the typed one.
  EXPECT_EQ(settings_file(), "lobby_url=https://lobby.example\npreferred_ip=127.0.0.1\npreferred_port=" +
                                 std::to_string(expected) + "\n");
}

TEST_F(Lobby, LanLobbyOnATakenPortShowsTheBusyMessage) {
  HeldPort held(0);
  ASSERT_GT(held.port, 0);
  ASSERT_FALSE(launcher_udp_port_available(held.port));
  m_->np.lan_only = 1;
  std::strcpy(m_->np.host_ip, "127.0.0.1");
  launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_HOST, nullptr);
  std::snprintf(m_->np.host_port, sizeof m_->np.host_port, "%d", held.port);
  // A LAN lobby never moves ports; it fails and keeps the Host dialog open.
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_EQ(std::string(m_->np.dialog_message), "Port " + std::to_string(held.port) +
                                                 " is already in use. Choose a different port for this LAN lobby.");
  EXPECT_EQ(net_.created_endpoint, "");
  EXPECT_EQ(m_->np.netplay_dialog, LAUNCHER_NP_DIALOG_HOST);
}

TEST_F(Lobby, CreateResultsAndTheNameCheck) {
  std::strcpy(m_->np.host_ip, "127.0.0.1");
  std::strcpy(m_->np.host_port, "7777");
  m_->np.lan_only = 1;
  // A port that is free now, for the LAN cases.
  const int port = launcher_udp_find_free_port(40000, 500);
  ASSERT_GT(port, 0);
  std::snprintf(m_->np.host_port, sizeof m_->np.host_port, "%d", port);
  // A rejected name only sets the name line and leaves dialog_message empty.
  net_.name_rejected = 1;
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_EQ(m_->np.lobby_name_message, 1);
  EXPECT_STREQ(m_->np.dialog_message, "");
  net_.name_rejected = 0;
  // The game's -4 uses the LAN busy text here, then the online text once lan_only is cleared.
  net_.create_rc = -4;
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_EQ(std::string(m_->np.dialog_message), "Port " + std::to_string(port) +
                                                 " is already in use. Choose a different port for this LAN lobby.");
  m_->np.lan_only = 0;
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_EQ(std::string(m_->np.dialog_message), "No free UDP port near " + std::to_string(port) + ". Try again.");
  net_.create_rc = -1;
  EXPECT_FALSE(launcher_model_np_create_lobby(m_));
  EXPECT_STREQ(m_->np.dialog_message, "Could not create lobby.");
  net_.create_rc = 0;
  // Create succeeds, but with the server unreachable the lobby runs as LAN.
  net_.connected = 0;  // the game could not reach the server: a LAN lobby
  std::strcpy(m_->np.lobby_name, "Friday");
  EXPECT_TRUE(launcher_model_np_create_lobby(m_));
  EXPECT_EQ(net_.created_name, "Friday");
  EXPECT_EQ(m_->np.lan_mode, 1);
}

TEST_F(Lobby, JoinDirectBuildsTheLanEndpointAndMapsResults) {
  std::strcpy(m_->np.direct_host_ip, "192.168.1.20");
  std::strcpy(m_->np.direct_port, "7777");
  struct {
    int rc;
    const char* message;
  } cases[] = {
      {-2, "Incorrect password."},
      {-3, "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, and the "
           "firewall allows the game port."},
      {-9, "Could not join (lobby full, already started, or game/version mismatch)."},
      {0, ""},
  };
  // Each case reopens the dialog, which clears the last message; the final case, 0, succeeds.
  for (const auto& c : cases) {
    net_.join_rc = c.rc;
    launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_JOIN_DIRECT, nullptr);
    EXPECT_EQ(launcher_model_np_join_direct(m_), c.rc == 0);
    EXPECT_STREQ(m_->np.dialog_message, c.message);
    EXPECT_EQ(net_.joined_endpoint, "lan:192.168.1.20:7777");
    EXPECT_EQ(net_.joined_lobby, nullptr);
    // The guest bind is on all addresses, at a port from 7778 to 7809.
    EXPECT_EQ(net_.bind.rfind("0.0.0.0:", 0), 0u) << net_.bind;
    const int bind_port = launcher_endpoint_port(net_.bind.c_str());
    EXPECT_TRUE(bind_port >= 7778 && bind_port <= 7809) << net_.bind;
  }
  EXPECT_EQ(m_->np.lan_mode, 1);
  EXPECT_STREQ(m_->np.lobby_endpoint, "lan:192.168.1.20:7777");
  // A direct join takes the LAN room size, which this fake answers as 2.
  EXPECT_EQ(m_->np.max_players, 2);
}

TEST_F(Lobby, JoinWithEveryGuestPortTakenSaysSo) {
  std::vector<std::unique_ptr<HeldPort>> held;
  // Holds all 32 guest ports, so both joins fail before calling the game's join.
  for (int p = 7778; p <= 7809; ++p) held.push_back(std::make_unique<HeldPort>(p));
  for (int p = 7778; p <= 7809; ++p) ASSERT_FALSE(launcher_udp_port_available(p)) << p;
  std::strcpy(m_->np.direct_host_ip, "127.0.0.1");
  std::strcpy(m_->np.direct_port, "7777");
  EXPECT_FALSE(launcher_model_np_join_direct(m_));
  EXPECT_STREQ(m_->np.dialog_message, "No free UDP port near 7778. Try again.");
  launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_JOIN_LOBBY, "L1");
  EXPECT_FALSE(launcher_model_np_join_lobby(m_));
  EXPECT_STREQ(m_->np.dialog_message, "No free UDP port near 7778. Try again.");
  EXPECT_EQ(net_.joined_endpoint, "");
}

TEST_F(Lobby, JoinListedLobby) {
  struct {
    int rc;
    const char* message;
  } cases[] = {{-2, "Incorrect password."}, {-3, "No LAN/Direct IP lobby at that address."},
               {-7, "Could not join lobby."}, {0, ""}};
  for (const auto& c : cases) {
    net_.join_rc = c.rc;
    launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_JOIN_LOBBY, "L1");
    EXPECT_EQ(launcher_model_np_join_lobby(m_), c.rc == 0);
    EXPECT_STREQ(m_->np.dialog_message, c.message);
    EXPECT_NE(net_.joined_lobby, nullptr);
  }
  EXPECT_EQ(m_->np.lan_mode, 1);
  EXPECT_STREQ(m_->np.lobby_endpoint, "lan:10.0.0.9:7777");
  // The listed lobby's 4 seats win over the LAN room size.
  EXPECT_EQ(m_->np.max_players, 4);
  launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_JOIN_LOBBY, "gone");
  EXPECT_FALSE(launcher_model_np_join_lobby(m_));
  EXPECT_STREQ(m_->np.dialog_message, "Could not join lobby.");
}

TEST_F(Lobby, NetworkSettingsSaveCancelAndReadBack) {
  launcher_model_np_open_dialog(m_, LAUNCHER_NP_DIALOG_NETWORK, nullptr);
  m_->np.lobby_url[0] = '\0';
  EXPECT_FALSE(launcher_model_np_network_save_usable(m_));
  std::strcpy(m_->np.lobby_url, "https://other.example");
  // Cancel restores the game's URL and drops the typed one.
  launcher_model_np_network_cancel(m_);
  EXPECT_STREQ(m_->np.lobby_url, "https://lobby.example");
  std::strcpy(m_->np.lobby_url, "https://mine.example");
  std::strcpy(m_->np.host_ip, "10.1.2.3");
  std::strcpy(m_->np.host_port, "7790");
  launcher_model_np_network_save(m_);
  EXPECT_EQ(net_.url, "https://mine.example");
  EXPECT_EQ(net_.connects, 1);
  EXPECT_EQ(settings_file(), "lobby_url=https://mine.example\npreferred_ip=10.1.2.3\npreferred_port=7790\n");

  // A new start reads the file back and hands the URL to the game.
  net_.url = "https://default.example";
  LauncherModel* again = launcher_model_create();
  launcher_model_init(again, nullptr, &game_, nullptr);
  EXPECT_STREQ(again->np.lobby_url, "https://mine.example");
  EXPECT_STREQ(again->np.preferred_ip, "10.1.2.3");
  EXPECT_STREQ(again->np.host_port, "7790");
  EXPECT_EQ(net_.url, "https://mine.example");
  launcher_model_destroy(again);
}

TEST_F(Lobby, PickingAnAddressWritesThePreferredIp) {
  m_->np.local_address_count = 2;
  std::strcpy(m_->np.local_address[0], "192.168.1.20");
  std::strcpy(m_->np.local_address[1], "10.0.0.5");
  launcher_model_np_pick_host_ip(m_, 1);
  EXPECT_STREQ(m_->np.host_ip, "10.0.0.5");
  EXPECT_NE(settings_file().find("\npreferred_ip=10.0.0.5\n"), std::string::npos);
}

TEST(NetworkSettingsText, ParsesKeysAndIgnoresTheRest) {
  NetworkSettings s = parse_network_settings(
      "lobby_url= https://a.example \r\n# comment\ngarbage\npreferred_ip=1.2.3.4\npreferred_port=7790\nother=x");
  EXPECT_EQ(s.lobby_url, "https://a.example");
  EXPECT_EQ(s.preferred_ip, "1.2.3.4");
  EXPECT_EQ(s.preferred_port, "7790");
  // Five bytes with an embedded NUL and an empty key: no known key, so the fields stay empty.
  NetworkSettings empty = parse_network_settings(std::string("\0=\n==", 5));
  EXPECT_EQ(empty.lobby_url, "");
}

TEST(LocalAddresses, AreIpv4Texts) {
  for (const LocalAddress& a : local_ipv4_addresses()) {
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, a.address.c_str(), &parsed), 1) << a.address;
    EXPECT_FALSE(a.adapter.empty());
  }
  LauncherModel* m = launcher_model_create();
  launcher_model_netplay_init(m);
  launcher_model_np_detect_addresses(m);
  EXPECT_STRNE(m->np.host_ip, "Detecting...");
  // With no preferred IP set, detection settles on the first address, or "Unavailable" when there
  // are none.
  if (m->np.local_address_count > 0) EXPECT_STREQ(m->np.host_ip, m->np.local_address[0]);
  else EXPECT_STREQ(m->np.host_ip, "Unavailable");
  launcher_model_destroy(m);
}

TEST_F(Lobby, RoomSizes) {
  EXPECT_EQ(launcher_model_netplay_room_max_players(nullptr, 0), 2);
  net_.room = 12;
  // Unconfigured: the answer 12 is capped to 8, and lan_only makes the fake answer 2.
  EXPECT_EQ(launcher_model_netplay_room_max_players(m_, 0), 8);
  EXPECT_EQ(launcher_model_netplay_room_max_players(m_, 1), 2);
  net_.room = 1;
  // An answer of 1 is not above 1, so it falls back to 2.
  EXPECT_EQ(launcher_model_netplay_room_max_players(m_, 0), 2);
  game_.netplay_room_size = 4;
  EXPECT_EQ(launcher_model_netplay_room_max_players(m_, 0), 4);  // answer 1: the configured size
  net_.room = 6;
  EXPECT_EQ(launcher_model_netplay_room_max_players(m_, 0), 6);
  // This fake offers no lobby types, so the host room follows the room size of 6; at 3 or more
  // there is no note.
  EXPECT_STREQ(launcher_model_np_max_players_note(m_), nullptr);
  // 9 clamps to 8, then to the room of 6.
  launcher_model_np_set_max_players(m_, 9);
  EXPECT_EQ(m_->np.max_players, 6);
  m_->np.lan_only = 1;
  // lan_only makes the room 2, which brings the 2-player note and caps the choice at 2.
  EXPECT_STREQ(launcher_model_np_max_players_note(m_), "(this game is 2-player)");
  EXPECT_EQ(launcher_model_np_max_players(m_), 2);
}

// ---- Waiting room and match start ----

TEST(MatchDelay, FromWorstPing) {
  struct {
    int ping, rollback, delay;
  } cases[] = {{0, 0, 4},   {-5, 0, 4},  {1, 0, 4},   {100, 0, 7},  {700, 0, 20}, {33, 0, 4},
               {34, 0, 5},  {10, 1, 4},  {50, 1, 5},  {100, 1, 7},  {120, 1, 8},  {160, 1, 9},
               {199, 1, 9}, {200, 1, 10}, {900, 1, 10}};
  for (const auto& c : cases) EXPECT_EQ(launcher_np_auto_delay(c.ping, c.rollback), c.delay) << c.ping;
  struct {
    int delay, window;
  } windows[] = {{0, 6}, {1, 6}, {2, 6}, {7, 11}, {12, 16}, {20, 16}};
  for (const auto& w : windows) EXPECT_EQ(launcher_np_rollback_window(w.delay), w.window) << w.delay;
}

TEST_F(Lobby, PlayIsBlockedInOrder) {
  EXPECT_STREQ(launcher_model_np_play_blocked(m_), "Waiting for another player to join");
  // A spectator does not count as a second player, so PLAY still waits.
  net_.members = {member(10, true, true), member(20, true, false, true)};  // the second is a spectator
  EXPECT_STREQ(launcher_model_np_play_blocked(m_), "Waiting for another player to join");
  // A third, not-ready player with missing files makes the room big enough, so the copy check
  // comes next.
  net_.members.push_back(member(30, false, false, false, true));
  EXPECT_STREQ(launcher_model_np_play_blocked(m_), "Select your copy of the game first");
  m_->rom.rom_selected = 1;  // selected, but not recognised
  game_.has_rom_crc32 = 1;
  EXPECT_STREQ(launcher_model_np_play_blocked(m_), "Select your copy of the game first");
  select_verified_rom();
  net_.members[0].missing_files = 1;
  // This machine's own missing files block before the other players' readiness is checked.
  EXPECT_STREQ(launcher_model_np_play_blocked(m_), "Select the files this lobby's mods need first");
  net_.members[0].missing_files = 0;
  EXPECT_STREQ(launcher_model_np_play_blocked(m_),
               "Waiting for every player to be ready (their copy of the game, or this lobby's mods)");
  // Once ready, the third player still blocks for missing files; clearing that leaves nothing to
  // block.
  net_.members[2].ready = 1;
  EXPECT_STREQ(launcher_model_np_play_blocked(m_),
               "Waiting for every player to select the files this lobby's mods need");
  net_.members[2].missing_files = 0;
  EXPECT_EQ(launcher_model_np_play_blocked(m_), nullptr);
}

TEST_F(Lobby, PlayDerivesDelayAndWindowFromTheWorstPing) {
  select_verified_rom();
  // The spectator's 900 ms is not counted, so the worst ping is 100 and the delay 7.
  net_.members = {member(40, true, true), member(100), member(900, true, false, true)};
  EXPECT_TRUE(launcher_model_np_play(m_));
  EXPECT_EQ(net_.rollback, 0);
  EXPECT_EQ(net_.delay, 7);
  // With rollback off, no window is sent, so the fake keeps -1.
  EXPECT_EQ(net_.window, -1);
  EXPECT_STREQ(m_->np.lobby_message, "Starting match…");
  m_->np.rollback = 1;
  net_.members[1].ping_ms = 200;
  EXPECT_TRUE(launcher_model_np_play(m_));
  EXPECT_EQ(net_.delay, 10);
  // Ping 200 with rollback gives delay 10 and window 14.
  EXPECT_EQ(net_.window, 14);
  m_->np.input_delay_auto = 0;
  m_->np.input_delay = 7;
  EXPECT_TRUE(launcher_model_np_play(m_));
  // A manual delay of 7 replaces the ping-based one; the window follows it as 11.
  EXPECT_EQ(net_.window, 11);
  net_.start_rc = 1;
  EXPECT_FALSE(launcher_model_np_play(m_));
  EXPECT_STREQ(m_->np.lobby_message, "Could not start lobby (need at least two players, or server rejected start).");
  // Started with the match already ready: launched at once.
  net_.start_rc = 0;
  net_.match_ready = 1;
  net_.match.valid = 1;
  net_.match.session = 4242;
  EXPECT_TRUE(launcher_model_np_play(m_));
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_PLAY);
  EXPECT_EQ(m_->settings.netplay_session.session, 4242u);
}

TEST_F(Lobby, GuestFooterAndLeave) {
  EXPECT_STREQ(launcher_model_np_guest_label(m_), "Select Disc…");
  m_->rom.rom_selected = 1;  // selected, but not recognised
  game_.has_rom_crc32 = 1;
  EXPECT_STREQ(launcher_model_np_guest_label(m_), "Select Disc…");
  select_verified_rom();
  EXPECT_STREQ(launcher_model_np_guest_label(m_), "Waiting for the host to start…");
  m_->np.lan_mode = 1;
  m_->np.room_players = 4;
  launcher_model_set_view(m_, LAUNCHER_VIEW_LOBBY);
  launcher_model_np_leave_lobby(m_);
  EXPECT_EQ(net_.left, 1);
  EXPECT_EQ(m_->np.lan_mode, 0);
  EXPECT_EQ(m_->np.room_players, 0);
  EXPECT_EQ(launcher_model_view(m_), LAUNCHER_VIEW_NETPLAY);
}

TEST_F(Lobby, TryLaunch) {
  // A zeroed match is not valid, so nothing is accepted.
  np_try_launch(m_);  // no valid match: nothing
  EXPECT_EQ(net_.accepted, 0);
  net_.match.valid = 1;
  net_.match.session = 77;
  ::testing::internal::CaptureStderr();
  np_try_launch(m_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "netplay: launch refused: no verified Disc selected\n");
  EXPECT_STREQ(m_->np.lobby_message, "Cannot start: select your Disc first.");
  // A refused match is still acknowledged to the game: accepted counts up each time.
  EXPECT_EQ(net_.accepted, 1);
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_NONE);
  // A ROM that is selected but not recognised is refused the same way.
  m_->rom.rom_selected = 1;
  game_.has_rom_crc32 = 1;
  std::strcpy(m_->rom.rom_path, "/games/disc.cue");
  ::testing::internal::CaptureStderr();
  np_try_launch(m_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "netplay: launch refused: no verified Disc selected\n");
  EXPECT_EQ(net_.accepted, 2);
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_NONE);

  select_verified_rom();
  // Static so the captureless mod callbacks can reach them.
  static std::string error, cleared_rom;
  static int clear_ok = 0;
  RecompLauncherCModCallbacks mods{};
  mods.clear_for_match = [](void*, const char* rom) {
    cleared_rom = rom;
    return clear_ok;
  };
  mods.last_error = [](void*) { return error.c_str(); };
  game_.mods = &mods;
  np_try_launch(m_);
  EXPECT_EQ(cleared_rom, "/games/disc.cue");
  // Mods failing with an empty error give the generic status text; a given error is shown in both
  // places.
  EXPECT_STREQ(m_->status_text, "The mod operation failed.");
  EXPECT_STREQ(m_->np.lobby_message, "Cannot start: this lobby's mods could not be applied on this machine.");
  error = "mod X needs a newer game";
  np_try_launch(m_);
  EXPECT_STREQ(m_->status_text, "mod X needs a newer game");
  EXPECT_STREQ(m_->np.lobby_message, "Cannot start: mod X needs a newer game");
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_NONE);
  // Once mods apply, the match launches with the session 77 set above.
  clear_ok = 1;
  np_try_launch(m_);
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_PLAY);
  EXPECT_EQ(m_->settings.netplay_session.session, 77u);
  EXPECT_EQ(net_.accepted, 3);
  game_.mods = nullptr;
}

// The host's lobby: a guest dropped, then another one seated.
TEST_F(Lobby, TheDisconnectTextGoesOnceTheRoomIsFullAgain) {
  // The host alone, after the peer dropped; the text stays until a second member appears.
  net_.members = {member(0, true, true)};
  net_.error = "peer_disconnected";
  launcher_model_np_frame(m_);
  EXPECT_STREQ(m_->np.lobby_message, "The other player stopped responding. Rejoin to retry.");
  launcher_model_np_frame(m_);
  EXPECT_STREQ(m_->np.lobby_message, "The other player stopped responding. Rejoin to retry.") << "still alone";
  net_.members.push_back(member(-1));
  launcher_model_np_frame(m_);
  EXPECT_STREQ(m_->np.lobby_message, "");
  // Any other text stays.
  std::strcpy(m_->np.lobby_message, "Starting match…");
  launcher_model_np_frame(m_);
  EXPECT_STREQ(m_->np.lobby_message, "Starting match…");
}

TEST(RelayTexts, ByCodeAndFlag) {
  EXPECT_EQ(launcher_model_relay_error_text("need_players", 0), nullptr);
  EXPECT_EQ(launcher_model_relay_error_text(nullptr, 1), nullptr);
  EXPECT_STREQ(launcher_model_relay_error_text("host_relay_spectators", 1),
               "A match carried by the host can't include spectators. Remove them and press Play again.");
  // relay_unavailable reads differently depending on the game's relay answer.
  EXPECT_STRNE(launcher_model_relay_error_text("relay_unavailable", 1),
               launcher_model_relay_error_text("relay_unavailable", 0));
  EXPECT_STREQ(launcher_model_relay_error_text("relay_unavailable", 0),
               "Couldn't start through the host. A guest can't reach your port, or no public endpoint was found. "
               "Check port forwarding/UPnP and remove any spectators.");
}

TEST_F(Lobby, ErrorCodesBecomeTexts) {
  // With the relay flag set, every listed code should show its listed text, and each read clears
  // the game's error once.
  net_.relay_flag = 1;
  int cleared = 0;
  std::set<std::string> codes;
  for (const LobbyErrorText& e : lobby_error_texts()) {
    EXPECT_TRUE(codes.insert(e.code).second) << e.code << " listed twice";
    EXPECT_GT(std::strlen(e.text), 0u) << e.code;
    net_.error = e.code;
    np_ingest_last_error(m_);
    EXPECT_STREQ(m_->np.lobby_message, e.text) << e.code;
    EXPECT_EQ(net_.cleared, ++cleared);
  }
  // Twenty distinct codes are expected in the list.
  EXPECT_EQ(codes.size(), 20u);
  // The relay codes take the game's answer; the rest read as they came.
  struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"ice_not_connected",
       "Couldn't start: not every player has a connection to the host yet. Wait for each seat to show connected, "
       "remove anyone stuck, and press Play again. Spectators can't join a match carried by the host."},
      {"host_relay_unproven",
       "Couldn't start through the host: a guest hasn't proven it can reach you. Wait for every seat to show "
       "connected, then press Play again."},
      {"host_relay_spectators",
       "A match carried by the host can't include spectators. Remove them and press Play again."},
      {"relay_unavailable",
       "Couldn't start through the host. A guest has no connection to you yet. Wait for each seat to show "
       "connected and remove any spectators."},
      {"cooldown", "Matchmaking: Cooldown For Declining"},
      {"brand_new_code", "Lobby error: brand_new_code"},
  };
  for (const auto& c : cases) {
    net_.error = c.code;
    np_ingest_last_error(m_);
    EXPECT_STREQ(m_->np.lobby_message, c.text) << c.code;
    EXPECT_EQ(net_.cleared, ++cleared);
  }
  // Cooldown text from the game replaces the default after the "Matchmaking:" prefix.
  net_.cooldown = "wait 5 minutes";
  net_.error = "cooldown";
  np_ingest_last_error(m_);
  EXPECT_STREQ(m_->np.lobby_message, "Matchmaking: wait 5 minutes");

  // No error: nothing changes, nothing is cleared.
  np_ingest_last_error(m_);
  // The empty error leaves the message alone and does not clear, so the count is one above, from
  // the cooldown case.
  EXPECT_EQ(net_.cleared, cleared + 1);

  std::strcpy(m_->np.player_name, "Bad Name");
  net_.error = "name_rejected";
  np_ingest_last_error(m_);
  // A rejected player name is wiped and its dialog reopened with the message; a rejected lobby
  // name reopens Host with the name line.
  EXPECT_STREQ(m_->np.player_name, "");
  EXPECT_STREQ(m_->np.player_name_message, "That name can't be used. Please pick another one.");
  EXPECT_EQ(m_->np.netplay_dialog, LAUNCHER_NP_DIALOG_PLAYER_NAME);
  net_.error = "lobby_name_rejected";
  np_ingest_last_error(m_);
  EXPECT_EQ(m_->np.netplay_dialog, LAUNCHER_NP_DIALOG_HOST);
  EXPECT_EQ(m_->np.lobby_name_message, 1);
}

}  // namespace
}  // namespace tesselui
