// The example host's LAN lobby: its message format as a table of good and
// malformed datagrams, and the layer itself over real loopback sockets with
// the test playing the other side (and a stranger) by hand.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>

#include "lan_netplay.h"
#include "lan_protocol.h"
#include "testing/test_util.h"

namespace {

using namespace std::chrono_literals;

const std::string kToken = "00112233aabbccdd";
const std::string kNonce = "0123456789abcdef";

LanMsg parse(const std::string& s) {
  LanMsg m;
  EXPECT_EQ(lan_msg_parse(s.data(), s.size(), &m), 1) << s;
  return m;
}

TEST(LanProtocol, GoodMessagesParseWithTheirValues) {
  LanMsg m = parse("TVLAN1 JOIN " + kNonce + " 1 706173 Ana Lúcia");
  EXPECT_EQ(m.type, LAN_MSG_JOIN);
  EXPECT_EQ(m.key, 0x0123456789abcdefULL);
  EXPECT_EQ(m.ready, 1);
  EXPECT_STREQ(m.password, "pas");
  EXPECT_STREQ(m.name, "Ana Lúcia");
  m = parse("TVLAN1 JOIN " + kNonce + " 0 - ");
  EXPECT_STREQ(m.name, "");
  EXPECT_STREQ(m.password, "");
  m = parse("TVLAN1 WELCOME " + kNonce + " " + kToken + " 1 0 Host");
  EXPECT_EQ(m.token, 0x00112233aabbccddULL);
  EXPECT_EQ(m.slot, 1);
  m = parse("TVLAN1 START " + kToken + " 2147483647 20 1 2");
  EXPECT_EQ(m.session, 2147483647u);
  EXPECT_EQ(m.delay, 20);
  EXPECT_EQ(m.rollback, 1);
  EXPECT_EQ(m.players, 2);
  m = parse("TVLAN1 PONG " + kToken + " 4294967295 1");
  EXPECT_EQ(m.seq, 4294967295u);
  EXPECT_EQ(parse("TVLAN1 DENY " + kNonce + " full").reason, LAN_DENY_FULL);
  EXPECT_EQ(parse("TVLAN1 BYE " + kToken).type, LAN_MSG_BYE);
}

TEST(LanProtocol, MalformedOrOutOfRangeMessagesAreRefused) {
  const std::string start = "TVLAN1 START " + kToken + " ";
  const std::string cases[] = {
      "",
      "TVLAN1",
      "TVLAN1 ",
      "TVLAN2 BYE " + kToken,
      "tvlan1 BYE " + kToken,
      "TVLAN1 HELLO " + kToken,
      "TVLAN1 BYE 00112233AABBCCDD",          // upper-case hex
      "TVLAN1 BYE 00112233aabbccd",           // 15 digits
      "TVLAN1 BYE 00112233aabbccdd0",         // 17 digits
      "TVLAN1 BYE " + kToken + " ",           // trailing space
      "TVLAN1 BYE " + kToken + " extra",
      "TVLAN1  BYE " + kToken,                // empty field
      start + "12345 1 -7 2",                 // negative delay
      start + "12345 21 0 2",                 // delay above the launcher's largest
      start + "0 4 0 2",                      // session 0
      start + "2147483648 4 0 2",             // session beyond 31 bits
      start + "12345 4 2 2",                  // rollback is a flag
      start + "12345 4 0 3",                  // three players in a two-seat room
      start + "12345 4 0 1",
      start + "+12345 4 0 2",
      start + "12345 4 0",
      start + "99999999999 4 0 2",            // 11 digits
      "TVLAN1 PING " + kToken + " 4294967296 1",
      "TVLAN1 PING " + kToken + " 1 2",       // ready is a flag
      "TVLAN1 PONG " + kToken + " 1",
      "TVLAN1 WELCOME " + kNonce + " " + kToken + " 0 1 Host",  // the host's own slot
      "TVLAN1 WELCOME " + kNonce + " " + kToken + " 2 1 Host",
      "TVLAN1 WELCOME " + kNonce + " " + kToken + " 1 1",       // no name field
      "TVLAN1 DENY " + kNonce + " busy",
      "TVLAN1 JOIN " + kNonce + " 1 70617 Odd",                 // odd hex password
      "TVLAN1 JOIN " + kNonce + " 1 700073 Nul",                // NUL in the password
      "TVLAN1 JOIN " + kNonce + " 1 " + std::string(128, 'a') + " Long",  // 64-byte password
      "TVLAN1 JOIN " + kNonce + " 1 - " + std::string(500, 'x'),          // beyond 512 bytes
  };
  for (const std::string& c : cases) {
    LanMsg m;
    std::memset(&m, 0x5a, sizeof m);
    EXPECT_EQ(lan_msg_parse(c.data(), c.size(), &m), 0) << c;
    EXPECT_EQ(m.type, LAN_MSG_NONE) << "zeroed on refusal: " << c;
  }
  // A NUL inside the fixed fields.
  const std::string nul = std::string("TVLAN1 BYE 0011223\0aabbccdd", 27);
  LanMsg m;
  EXPECT_EQ(lan_msg_parse(nul.data(), nul.size(), &m), 0);
}

TEST(LanProtocol, FormattedMessagesReadBackAndBadValuesAreNotWritten) {
  LanMsg m;
  std::memset(&m, 0, sizeof m);
  m.type = LAN_MSG_JOIN;
  m.key = 7;
  m.ready = 1;
  std::strcpy(m.password, "p w");
  std::strcpy(m.name, "Zoë 🎮");
  char buf[LAN_MSG_MAX_BYTES + 1];
  const size_t n = lan_msg_format(&m, buf, sizeof buf);
  ASSERT_GT(n, 0u);
  LanMsg back;
  ASSERT_EQ(lan_msg_parse(buf, n, &back), 1) << buf;
  EXPECT_EQ(back.key, 7u);
  EXPECT_STREQ(back.password, "p w");
  EXPECT_STREQ(back.name, "Zoë 🎮");
  std::memset(&m, 0, sizeof m);
  m.type = LAN_MSG_START;
  m.session = 5;
  m.players = 2;
  m.delay = 21;
  EXPECT_EQ(lan_msg_format(&m, buf, sizeof buf), 0u);
  m.delay = 20;
  EXPECT_GT(lan_msg_format(&m, buf, sizeof buf), 0u);
  EXPECT_EQ(lan_msg_format(&m, buf, 10), 0u) << "does not fit";
}

TEST(LanProtocol, NamesAreCleanUtf8CutOnACharacterBoundary) {
  const std::string fffd = "\xef\xbf\xbd";
  const struct {
    std::string in;
    size_t size;
    std::string out;
  } cases[] = {
      {"Ana", 128, "Ana"},
      {"Jérôme ゲーム 🎮", 128, "Jérôme ゲーム 🎮"},
      {"a\xff" "b", 128, "a" + fffd + "b"},
      {"\xc0\xaf", 128, fffd + fffd},                 // overlong "/"
      {"\xed\xa0\x80", 128, fffd + fffd + fffd},      // a surrogate
      {"\xf4\x90\x80\x80", 128, fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\xe3\x82", 128, fffd + fffd},                 // cut short
      {"tab\there\n", 128, "tab" + fffd + "here" + fffd},
      {"\xc2\x85", 128, fffd + fffd},                 // C1 control
      {std::string(126, 'x') + "é", 128, std::string(126, 'x')},  // é would end past 127 bytes
      {std::string(125, 'x') + "é", 128, std::string(125, 'x') + "é"},
      {"ab\xff", 5, "ab"},                            // the replacement does not fit either
  };
  for (const auto& c : cases) {
    char out[256];
    const size_t n = lan_utf8_clean(c.in.data(), c.in.size(), out, c.size);
    EXPECT_EQ(std::string(out, n), c.out) << c.in;
    EXPECT_EQ(out[n], '\0');
  }
}

// ---- The layer over loopback ----

class Udp {
 public:
  Udp() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Udp() { ::close(fd_); }
  int port() const { return port_; }
  void send(int port, const std::string& data) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  // The next datagram whose text begins with prefix, within about two seconds.
  std::string receive(const std::string& prefix) const {
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[1024];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n > 0 && std::string(buf, static_cast<size_t>(n)).rfind(prefix, 0) == 0)
        return std::string(buf, static_cast<size_t>(n));
    }
    return "";
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port that was free a moment ago.
int free_port() { return Udp().port(); }

struct Layer {
  explicit Layer(const char* name) : np(lan_netplay_create(name)) {
    lan_netplay_callbacks(np, &cb);
    lan_netplay_set_ready_fn(np, [](void* u) { return static_cast<std::atomic<int>*>(u)->load(); }, &ready);
  }
  ~Layer() { lan_netplay_destroy(np); }
  void frame() { cb.frame(cb.user_data); }
  int count() { return cb.member_count(cb.user_data); }
  RecompLauncherCNetplayMember member(int i) {
    RecompLauncherCNetplayMember m;
    EXPECT_EQ(cb.member(cb.user_data, i, &m), 1);
    return m;
  }
  std::string error() { return cb.last_error_code(cb.user_data); }
  // Runs frames until pred holds (false after about three seconds).
  bool until(const std::function<bool()>& pred) {
    return thv::testing::wait_until([&] { frame(); return pred(); }, 3s, 5ms);
  }
  std::atomic<int> ready{1};
  LanNetplay* np;
  RecompLauncherCNetplayCallbacks cb;
};

// The test plays the host: a guest joined to it, and the token it was given.
class GuestOfAFakeHost : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string bind = "0.0.0.0:" + std::to_string(free_port());
    const std::string endpoint = "lan:127.0.0.1:" + std::to_string(host_.port());
    ASSERT_EQ(guest_.cb.join(guest_.cb.user_data, endpoint.c_str(), nullptr, "pw", bind.c_str()), 0);
    guest_.frame();
    const std::string join = host_.receive("TVLAN1 JOIN ");
    LanMsg m;
    ASSERT_EQ(lan_msg_parse(join.data(), join.size(), &m), 1) << join;
    EXPECT_STREQ(m.password, "pw");
    EXPECT_STREQ(m.name, "Guest");
    guest_port_ = std::stoi(bind.substr(8));
    char nonce[17];
    std::snprintf(nonce, sizeof nonce, "%016llx", static_cast<unsigned long long>(m.key));
    nonce_ = nonce;
  }
  void welcome() {
    host_.send(guest_port_, "TVLAN1 WELCOME " + nonce_ + " " + kToken + " 1 1 Fake Host");
    ASSERT_TRUE(guest_.until([&] { return guest_.member(0).name == std::string("Fake Host"); }));
  }
  Layer guest_{"Guest"};
  Udp host_, stranger_;
  int guest_port_ = 0;
  std::string nonce_;
};

TEST_F(GuestOfAFakeHost, JoinReturnsAtOnceAndListsTheHostAsJoining) {
  ASSERT_EQ(guest_.count(), 2);
  EXPECT_EQ(guest_.member(0).name, "Joining 127.0.0.1:" + std::to_string(host_.port()) + "…");
  EXPECT_EQ(guest_.member(0).ready, 0);
  EXPECT_EQ(guest_.member(1).is_self, 1);
  // A welcome from anyone but the host, or for another join, is refused.
  stranger_.send(guest_port_, "TVLAN1 WELCOME " + nonce_ + " " + kToken + " 1 1 Stranger");
  host_.send(guest_port_, "TVLAN1 WELCOME fedcba9876543210 " + kToken + " 1 1 Other");
  welcome();
  EXPECT_EQ(guest_.member(1).slot, 1);
}

TEST_F(GuestOfAFakeHost, OnlyTheHostWithTheTokenAndSaneValuesStartsTheMatch) {
  welcome();
  const std::string good = "TVLAN1 START " + kToken + " 4242 7 1 2";
  const struct {
    const Udp* from;
    std::string msg;
  } refused[] = {
      {&stranger_, good},                                       // right token, wrong sender
      {&host_, "TVLAN1 START 00112233aabbccde 4242 7 1 2"},    // wrong token
      {&host_, "TVLAN1 START " + kToken + " 12345 -7 1 2"},   // the delay of the report
      {&host_, "TVLAN1 START " + kToken + " 12345 40 1 2"},
      {&host_, "TVLAN1 START " + kToken + " 0 7 1 2"},
      {&stranger_, "TVLAN1 PONG " + kToken + " 1 1"},         // would answer our first ping
  };
  for (const auto& r : refused) r.from->send(guest_port_, r.msg);
  unsigned long received = 0, refused_count = 0;
  ASSERT_TRUE(guest_.until([&] {
    lan_netplay_counts(guest_.np, &received, &refused_count);
    return refused_count >= std::size(refused);
  }));
  EXPECT_EQ(guest_.cb.match_ready(guest_.cb.user_data), 0);
  EXPECT_EQ(guest_.member(0).ping_ms, 0) << "a stranger's PONG sets no ping";
  host_.send(guest_port_, good);
  ASSERT_TRUE(guest_.until([&] { return guest_.cb.match_ready(guest_.cb.user_data) != 0; }));
  RecompLauncherCNetplayMatch match;
  ASSERT_EQ(guest_.cb.query_match(guest_.cb.user_data, &match), 1);
  EXPECT_EQ(match.session, 4242u);
  EXPECT_EQ(match.input_delay, 7);
  EXPECT_EQ(match.local_slot, 1);
  EXPECT_EQ(match.player_count, 2);
  EXPECT_EQ(match.peer, "127.0.0.1:" + std::to_string(host_.port()));
}

TEST_F(GuestOfAFakeHost, ASilentHostIsDroppedWithTheDisconnectCode) {
  lan_netplay_set_peer_timeout(guest_.np, 300);
  welcome();
  // Pings come, unanswered; the host is gone after the timeout.
  EXPECT_NE(host_.receive("TVLAN1 PING " + kToken + " "), "");
  ASSERT_TRUE(guest_.until([&] { return guest_.count() == 1; }));
  EXPECT_EQ(guest_.error(), "peer_disconnected");
  EXPECT_EQ(guest_.member(0).is_self, 1);
  guest_.cb.clear_error(guest_.cb.user_data);
  EXPECT_EQ(guest_.error(), "");
}

TEST_F(GuestOfAFakeHost, ARefusedJoinEndsInItsCode) {
  host_.send(guest_port_, "TVLAN1 DENY " + nonce_ + " password");
  ASSERT_TRUE(guest_.until([&] { return guest_.count() == 1; }));
  EXPECT_EQ(guest_.error(), "wrong_password");
}

TEST(LanGuest, AJoinNobodyAnswersTimesOut) {
  Layer guest("Guest");
  Udp silent;
  const std::string bind = "0.0.0.0:" + std::to_string(free_port());
  const std::string endpoint = "lan:127.0.0.1:" + std::to_string(silent.port());
  ASSERT_EQ(guest.cb.join(guest.cb.user_data, endpoint.c_str(), nullptr, "", bind.c_str()), 0);
  ASSERT_TRUE(thv::testing::wait_until(
      [&] {
        guest.frame();
        return guest.error() == "connect_timeout_lan";
      },
      8s, 10ms));
  EXPECT_EQ(guest.count(), 1);
}

// The test plays the guest of a real host layer.
class HostWithAFakeGuest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = free_port();
    const std::string endpoint = "127.0.0.1:" + std::to_string(port_);
    ASSERT_EQ(host_.cb.create_lobby(host_.cb.user_data, "Lobby", endpoint.c_str(), "", nullptr, 2, 1), 0);
    host_.frame();
  }
  // Joins as name with readiness ready; returns the token handed over.
  std::string join(const std::string& name, int ready = 1) {
    guest_.send(port_, "TVLAN1 JOIN " + kNonce + " " + std::to_string(ready) + " - " + name);
    const std::string w = guest_.receive("TVLAN1 WELCOME ");
    LanMsg m;
    EXPECT_EQ(lan_msg_parse(w.data(), w.size(), &m), 1) << w;
    char token[17];
    std::snprintf(token, sizeof token, "%016llx", static_cast<unsigned long long>(m.token));
    return token;
  }
  Layer host_{"Host"};
  Udp guest_, stranger_;
  int port_ = 0;
};

TEST_F(HostWithAFakeGuest, StrangersChangeNothingAndASecondJoinIsRefused) {
  const std::string token = join("Guest");
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  // The stranger knows the token (it could have listened) but is not the guest.
  stranger_.send(port_, "TVLAN1 BYE " + token);
  stranger_.send(port_, "TVLAN1 PING " + token + " 1 0");
  stranger_.send(port_, "TVLAN1 JOIN fedcba9876543210 1 - Intruder");
  EXPECT_NE(stranger_.receive("TVLAN1 DENY fedcba9876543210 full"), "");
  guest_.send(port_, "TVLAN1 BYE 0000000000000001");  // the guest, with a wrong token
  // A JOIN carries no token: another one from the guest's address renames nobody.
  guest_.send(port_, "TVLAN1 JOIN fedcba9876543211 0 - Renamed");
  EXPECT_NE(guest_.receive("TVLAN1 DENY fedcba9876543211 full"), "");
  unsigned long received = 0, refused = 0;
  ASSERT_TRUE(host_.until([&] {
    lan_netplay_counts(host_.np, &received, &refused);
    return refused >= 3;
  }));
  ASSERT_EQ(host_.count(), 2);
  EXPECT_EQ(host_.member(1).name, std::string("Guest"));
  EXPECT_EQ(host_.member(1).ready, 1);
}

TEST_F(HostWithAFakeGuest, PlayWaitsForTheGuestsOwnReadiness) {
  const std::string token = join("Guest", 0);
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  EXPECT_EQ(host_.member(1).ready, 0);
  host_.cb.set_input_delay(host_.cb.user_data, 99);  // kept within the format's range
  EXPECT_NE(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  EXPECT_EQ(host_.error(), "peer_not_ready");
  guest_.send(port_, "TVLAN1 PING " + token + " 1 1");
  ASSERT_TRUE(host_.until([&] { return host_.member(1).ready == 1; }));
  host_.ready = 0;
  host_.frame();
  EXPECT_NE(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  EXPECT_EQ(host_.error(), "local_not_ready");
  host_.ready = 1;
  ASSERT_EQ(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  const std::string start = guest_.receive("TVLAN1 START " + token + " ");
  LanMsg m;
  ASSERT_EQ(lan_msg_parse(start.data(), start.size(), &m), 1) << start;
  EXPECT_EQ(m.delay, LAN_MAX_DELAY);
  RecompLauncherCNetplayMatch match;
  ASSERT_EQ(host_.cb.query_match(host_.cb.user_data, &match), 1);
  EXPECT_EQ(match.session, m.session);
  EXPECT_EQ(match.local_slot, 0);
}

TEST_F(HostWithAFakeGuest, ASilentGuestLeavesTheListWithTheDisconnectCode) {
  lan_netplay_set_peer_timeout(host_.np, 300);
  join("Guest");
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  ASSERT_TRUE(host_.until([&] { return host_.count() == 1; }));
  EXPECT_EQ(host_.error(), "peer_disconnected");
  EXPECT_NE(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  EXPECT_EQ(host_.error(), "need_players");
}

TEST_F(HostWithAFakeGuest, AGuestNameIsShownCleanAndCut) {
  join("Bad\xff" "Name" + std::string(200, 'z'));
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  const std::string name = host_.member(1).name;
  EXPECT_EQ(name.substr(0, 10), "Bad\xef\xbf\xbdName");
  EXPECT_EQ(name.size(), 127u);
}

}  // namespace
