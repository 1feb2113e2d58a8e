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
#include <vector>

#include "lan_guard.h"
#include "lan_netplay.h"
#include "lan_protocol.h"
#include "testing/test_util.h"

namespace {

using namespace std::chrono_literals;

const std::string kToken = "00112233aabbccdd";
const std::string kNonce = "0123456789abcdef";
const std::string kChallenge = "5a5a0000ffff1234";

LanMsg parse(const std::string& s) {
  LanMsg m;
  EXPECT_EQ(lan_msg_parse(s.data(), s.size(), &m), 1) << s;
  return m;
}

TEST(LanProtocol, GoodMessagesParseWithTheirValues) {
  LanMsg m = parse("TVLAN2 JOIN " + kNonce + " 706173 Ana Lúcia");
  EXPECT_EQ(m.type, LAN_MSG_JOIN);
  EXPECT_EQ(m.key, 0x0123456789abcdefULL);
  EXPECT_STREQ(m.password, "pas");
  EXPECT_STREQ(m.name, "Ana Lúcia");
  m = parse("TVLAN2 JOIN " + kNonce + " - ");
  EXPECT_STREQ(m.name, "");
  EXPECT_STREQ(m.password, "");
  m = parse("TVLAN2 WELCOME " + kNonce + " " + kToken + " " + kChallenge + " 1 0 Host");
  EXPECT_EQ(m.token, 0x00112233aabbccddULL);
  EXPECT_EQ(m.challenge, 0x5a5a0000ffff1234ULL);
  EXPECT_EQ(m.slot, 1);
  m = parse("TVLAN2 SEAT " + kToken + " " + kChallenge + " 1");
  EXPECT_EQ(m.type, LAN_MSG_SEAT);
  EXPECT_EQ(m.key, 0x00112233aabbccddULL);
  EXPECT_EQ(m.challenge, 0x5a5a0000ffff1234ULL);
  EXPECT_EQ(m.ready, 1);
  m = parse("TVLAN2 START " + kToken + " 2147483647 20 16 2");
  EXPECT_EQ(m.session, 2147483647u);
  EXPECT_EQ(m.delay, 20);
  EXPECT_EQ(m.rollback, 16) << "a window in frames";
  EXPECT_EQ(m.players, 2);
  m = parse("TVLAN2 ACCEPT " + kToken + " 2147483647");
  EXPECT_EQ(m.type, LAN_MSG_ACCEPT);
  EXPECT_EQ(m.session, 2147483647u);
  EXPECT_EQ(parse("TVLAN2 DENY " + kNonce + " wait").reason, LAN_DENY_WAIT);
  m = parse("TVLAN2 PONG " + kToken + " 4294967295 1");
  EXPECT_EQ(m.seq, 4294967295u);
  EXPECT_EQ(parse("TVLAN2 DENY " + kNonce + " full").reason, LAN_DENY_FULL);
  EXPECT_EQ(parse("TVLAN2 BYE " + kToken).type, LAN_MSG_BYE);
}

TEST(LanProtocol, MalformedOrOutOfRangeMessagesAreRefused) {
  const std::string start = "TVLAN2 START " + kToken + " ";
  const std::string cases[] = {
      "",
      "TVLAN2",
      "TVLAN2 ",
      "TVLAN1 BYE " + kToken,                 // the older messages
      "tvlan2 BYE " + kToken,
      "TVLAN2 HELLO " + kToken,
      "TVLAN2 BYE 00112233AABBCCDD",          // upper-case hex
      "TVLAN2 BYE 00112233aabbccd",           // 15 digits
      "TVLAN2 BYE 00112233aabbccdd0",         // 17 digits
      "TVLAN2 BYE " + kToken + " ",           // trailing space
      "TVLAN2 BYE " + kToken + " extra",
      "TVLAN2  BYE " + kToken,                // empty field
      start + "12345 1 -7 2",                 // negative delay
      start + "12345 21 0 2",                 // delay above the launcher's largest
      start + "0 4 0 2",                      // session 0
      start + "2147483648 4 0 2",             // session beyond 31 bits
      start + "12345 4 17 2",                 // a window beyond the launcher's largest
      start + "12345 4 0 3",                  // three players in a two-seat room
      start + "12345 4 0 1",
      start + "+12345 4 0 2",
      start + "12345 4 0",
      start + "99999999999 4 0 2",            // 11 digits
      "TVLAN2 PING " + kToken + " 4294967296 1",
      "TVLAN2 PING " + kToken + " 1 2",       // ready is a flag
      "TVLAN2 PONG " + kToken + " 1",
      "TVLAN2 WELCOME " + kNonce + " " + kToken + " " + kChallenge + " 0 1 Host",  // the host's own slot
      "TVLAN2 WELCOME " + kNonce + " " + kToken + " " + kChallenge + " 2 1 Host",
      "TVLAN2 WELCOME " + kNonce + " " + kToken + " " + kChallenge + " 1 1",       // no name field
      "TVLAN2 WELCOME " + kNonce + " " + kToken + " 1 1 Host",  // no challenge
      "TVLAN2 SEAT " + kToken + " " + kChallenge,                // no readiness
      "TVLAN2 SEAT " + kToken + " " + kChallenge + " 1 Name",
      "TVLAN2 ACCEPT " + kToken + " 0",
      "TVLAN2 ACCEPT " + kToken + " 2147483648",
      "TVLAN2 ACCEPT " + kToken,
      "TVLAN2 DENY " + kNonce + " busy",
      "TVLAN2 JOIN " + kNonce + " 70617 Odd",                   // odd hex password
      "TVLAN2 JOIN " + kNonce + " 700073 Nul",                  // NUL in the password
      "TVLAN2 JOIN " + kNonce + " " + std::string(128, 'a') + " Long",  // 64-byte password
      "TVLAN2 JOIN " + kNonce + " - " + std::string(500, 'x'),          // beyond 512 bytes
      "TVLAN2 JOIN " + kNonce + " 1 - Ready",                   // a JOIN carries no readiness
  };
  for (const std::string& c : cases) {
    LanMsg m;
    std::memset(&m, 0x5a, sizeof m);
    EXPECT_EQ(lan_msg_parse(c.data(), c.size(), &m), 0) << c;
    EXPECT_EQ(m.type, LAN_MSG_NONE) << "zeroed on refusal: " << c;
  }
  // A NUL inside the fixed fields.
  const std::string nul = std::string("TVLAN2 BYE 0011223\0aabbccdd", 27);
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

TEST(LanGuard, WrongTriesCostADoublingWaitPerSenderAndPerLobby) {
  LanGuard g;
  lan_guard_reset(&g);
  const uint32_t ip = 0x0a000001;
  // The wait after each wrong try from one address, tried as soon as allowed.
  const long waits[] = {0, 0, 0, 1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
  long now = 1000;
  for (const long w : waits) {
    EXPECT_EQ(lan_guard_wait(&g, ip, now), 0);
    lan_guard_wrong(&g, ip, now);
    EXPECT_EQ(lan_guard_wait(&g, ip, now), w) << "after " << &w - waits + 1 << " wrong tries";
    now += w;
  }
  // The lobby has had eleven: past its free ten, a new address waits too.
  EXPECT_EQ(lan_guard_wait(&g, ip + 1, now), 0);
  lan_guard_wrong(&g, ip + 1, now);
  EXPECT_EQ(lan_guard_wait(&g, ip + 2, now), 2000);
  // The right password clears the sender's own count, not the lobby's.
  lan_guard_reset(&g);
  for (int i = 0; i < LAN_FREE_TRIES_PER_SENDER + 1; ++i) lan_guard_wrong(&g, ip, 0);
  EXPECT_GT(lan_guard_wait(&g, ip, 0), 0);
  lan_guard_right(&g, ip);
  EXPECT_EQ(lan_guard_wait(&g, ip, 0), 0);
  // More senders than it remembers: the longest quiet one is forgotten.
  lan_guard_reset(&g);
  for (uint32_t i = 0; i <= LAN_GUARD_SENDERS; ++i)
    for (int k = 0; k < LAN_FREE_TRIES_PER_SENDER + 1; ++k) lan_guard_wrong(&g, ip + i, static_cast<long>(i));
  g.until_ms = 0;  // set the lobby's own wait aside
  EXPECT_EQ(lan_guard_wait(&g, ip, 0), 0) << "forgotten";
  EXPECT_GT(lan_guard_wait(&g, ip + LAN_GUARD_SENDERS, 0), 0);
}

// ---- The layer over loopback ----

// A UDP socket on a loopback address (all of 127/8 is this machine's).
class Udp {
 public:
  explicit Udp(uint32_t ip = INADDR_LOOPBACK) {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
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
  // The next datagram whose text begins with one of the prefixes, within
  // the time given ("" when none came).
  std::string receive(const std::vector<std::string>& prefixes,
                      std::chrono::steady_clock::duration within = 2s) const {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[1024];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      const std::string got(buf, n > 0 ? static_cast<size_t>(n) : 0);
      for (const std::string& prefix : prefixes)
        if (n > 0 && got.rfind(prefix, 0) == 0) return got;
    }
    return "";
  }
  std::string receive(const std::string& prefix) const { return receive(std::vector<std::string>{prefix}); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port that was free a moment ago.
int free_port() { return Udp().port(); }

std::string hex16(uint64_t v) {
  char s[17];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

std::string hex_bytes(const std::string& s) {
  std::string out;
  for (const unsigned char c : s) out += hex16(c).substr(14);
  return s.empty() ? "-" : out;
}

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
  void SetUp() override { join(); }
  // (Re)joins the test's host; the guest's JOIN arrives there.
  void join() {
    const std::string bind = "0.0.0.0:" + std::to_string(free_port());
    const std::string endpoint = "lan:127.0.0.1:" + std::to_string(host_.port());
    ASSERT_EQ(guest_.cb.join(guest_.cb.user_data, endpoint.c_str(), nullptr, "pw", bind.c_str()), 0);
    guest_.frame();
    const std::string join = host_.receive("TVLAN2 JOIN ");
    LanMsg m;
    ASSERT_EQ(lan_msg_parse(join.data(), join.size(), &m), 1) << join;
    EXPECT_STREQ(m.password, "pw");
    EXPECT_STREQ(m.name, "Guest");
    guest_port_ = std::stoi(bind.substr(8));
    char nonce[17];
    std::snprintf(nonce, sizeof nonce, "%016llx", static_cast<unsigned long long>(m.key));
    nonce_ = nonce;
  }
  // Welcomes the guest, takes its SEAT and seats it with a first PING.
  void welcome() {
    host_.send(guest_port_, "TVLAN2 WELCOME " + nonce_ + " " + kToken + " " + kChallenge + " 1 1 Fake Host");
    ASSERT_TRUE(guest_.until([&] { return guest_.member(0).name == std::string("Fake Host"); }));
    EXPECT_NE(host_.receive("TVLAN2 SEAT " + kToken + " " + kChallenge + " "), "");
    host_.send(guest_port_, "TVLAN2 PING " + kToken + " 1 1");
    EXPECT_NE(host_.receive("TVLAN2 PONG " + kToken + " 1 "), "");
  }
  std::string host_address() const { return "127.0.0.1:" + std::to_string(host_.port()); }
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
  stranger_.send(guest_port_, "TVLAN2 WELCOME " + nonce_ + " " + kToken + " " + kChallenge + " 1 1 Stranger");
  host_.send(guest_port_, "TVLAN2 WELCOME fedcba9876543210 " + kToken + " " + kChallenge + " 1 1 Other");
  welcome();
  EXPECT_EQ(guest_.member(1).slot, 1);
}

TEST_F(GuestOfAFakeHost, OnlyTheHostWithTheTokenAndSaneValuesStartsTheMatch) {
  welcome();
  const std::string good = "TVLAN2 START " + kToken + " 4242 7 8 2";
  const struct {
    const Udp* from;
    std::string msg;
  } refused[] = {
      {&stranger_, good},                                       // right token, wrong sender
      {&host_, "TVLAN2 START 00112233aabbccde 4242 7 1 2"},    // wrong token
      {&host_, "TVLAN2 START " + kToken + " 12345 -7 1 2"},   // the delay of the report
      {&host_, "TVLAN2 START " + kToken + " 12345 40 1 2"},
      {&host_, "TVLAN2 START " + kToken + " 0 7 1 2"},
      {&stranger_, "TVLAN2 PONG " + kToken + " 1 1"},         // would answer our first ping
      {&host_, "TVLAN2 START " + kToken + " 4242 7 17 2"},    // a window beyond the launcher's
  };
  for (const auto& r : refused) r.from->send(guest_port_, r.msg);
  unsigned long received = 0, refused_count = 0;
  ASSERT_TRUE(guest_.until([&] {
    lan_netplay_counts(guest_.np, &received, &refused_count);
    return refused_count >= std::size(refused);
  }));
  EXPECT_EQ(guest_.cb.match_ready(guest_.cb.user_data), 0);
  EXPECT_EQ(guest_.member(0).ping_ms, -1) << "a stranger's PONG sets no ping: it is still unmeasured";
  host_.send(guest_port_, good);
  ASSERT_TRUE(guest_.until([&] { return guest_.cb.match_ready(guest_.cb.user_data) != 0; }));
  RecompLauncherCNetplayMatch match;
  ASSERT_EQ(guest_.cb.query_match(guest_.cb.user_data, &match), 1);
  EXPECT_EQ(match.session, 4242u);
  EXPECT_EQ(match.input_delay, 7);
  EXPECT_EQ(match.rollback, 8) << "frames";
  EXPECT_EQ(match.local_slot, 1);
  EXPECT_EQ(match.player_count, 2);
  EXPECT_EQ(match.peer, host_address());
  // The guest accepts the start, and again for a copy (its answer may be lost).
  EXPECT_NE(host_.receive("TVLAN2 ACCEPT " + kToken + " 4242"), "");
  host_.send(guest_port_, good);
  EXPECT_NE(host_.receive("TVLAN2 ACCEPT " + kToken + " 4242"), "");
}

// The host hands over once the guest accepts and then leaves its lobby: its
// BYE may come before the guest's launcher has looked at the match.
TEST_F(GuestOfAFakeHost, AStartFollowedByTheHostsByeStillNamesTheHost) {
  welcome();
  host_.send(guest_port_, "TVLAN2 START " + kToken + " 77 3 0 2");
  host_.send(guest_port_, "TVLAN2 BYE " + kToken);
  unsigned long received = 0, refused = 0;
  ASSERT_TRUE(guest_.until([&] {
    lan_netplay_counts(guest_.np, &received, &refused);
    return received >= 4;  // the WELCOME, the PING, the START and the BYE
  }));
  ASSERT_EQ(guest_.cb.match_ready(guest_.cb.user_data), 1);
  RecompLauncherCNetplayMatch match;
  ASSERT_EQ(guest_.cb.query_match(guest_.cb.user_data, &match), 1);
  EXPECT_EQ(match.session, 77u);
  EXPECT_EQ(match.rollback, 0);
  EXPECT_EQ(match.peer, host_address());
  EXPECT_EQ(guest_.error(), "");
}

TEST_F(GuestOfAFakeHost, ASilentHostIsDroppedWithTheDisconnectCode) {
  lan_netplay_set_peer_timeout(guest_.np, 300);
  welcome();
  // Pings come, unanswered; the host is gone after the timeout.
  EXPECT_NE(host_.receive("TVLAN2 PING " + kToken + " "), "");
  ASSERT_TRUE(guest_.until([&] { return guest_.count() == 1; }));
  EXPECT_EQ(guest_.error(), "peer_disconnected");
  EXPECT_EQ(guest_.member(0).is_self, 1);
  guest_.cb.clear_error(guest_.cb.user_data);
  EXPECT_EQ(guest_.error(), "");
}

TEST_F(GuestOfAFakeHost, ARefusedJoinEndsInItsCode) {
  const struct {
    std::string reason, code;
  } cases[] = {{"password", "wrong_password"}, {"full", "lobby_full"}, {"started", "lobby_started"}, {"wait", "cooldown"}};
  for (const auto& c : cases) {
    if (&c != cases) join();
    host_.send(guest_port_, "TVLAN2 DENY " + nonce_ + " " + c.reason);
    ASSERT_TRUE(guest_.until([&] { return guest_.count() == 1; })) << c.reason;
    EXPECT_EQ(guest_.error(), c.code);
    guest_.cb.clear_error(guest_.cb.user_data);
  }
  EXPECT_STRNE(guest_.cb.cooldown_text(guest_.cb.user_data), "") << "the cooldown says why";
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
    create("");
  }
  void create(const char* password) {
    const std::string endpoint = "127.0.0.1:" + std::to_string(port_);
    ASSERT_EQ(host_.cb.create_lobby(host_.cb.user_data, "Lobby", endpoint.c_str(), password, nullptr, 2, 1), 0);
    host_.frame();
  }
  // Sends a JOIN from `from` until the host answers it: the WELCOME, the
  // DENY's reason, or "" when no answer came.
  std::string ask(const Udp& from, const std::string& nonce, const std::string& password, LanMsg* welcome = nullptr) {
    for (int i = 0; i < 10; ++i) {
      from.send(port_, "TVLAN2 JOIN " + nonce + " " + hex_bytes(password) + " Guest");
      const std::string a = from.receive({"TVLAN2 WELCOME " + nonce, "TVLAN2 DENY " + nonce}, 300ms);
      if (a.empty()) continue;  // the host answers few DENYs at a time
      LanMsg m;
      EXPECT_EQ(lan_msg_parse(a.data(), a.size(), &m), 1) << a;
      if (welcome) *welcome = m;
      return m.type == LAN_MSG_WELCOME ? "WELCOME" : a.substr(a.rfind(' ') + 1);
    }
    return "";
  }
  // Joins and seats the guest (its SEAT says ready); returns the token.
  std::string join(const std::string& name, int ready = 1) {
    guest_.send(port_, "TVLAN2 JOIN " + kNonce + " - " + name);
    const std::string w = guest_.receive("TVLAN2 WELCOME ");
    LanMsg m;
    EXPECT_EQ(lan_msg_parse(w.data(), w.size(), &m), 1) << w;
    const std::string token = hex16(m.token);
    guest_.send(port_, "TVLAN2 SEAT " + token + " " + hex16(m.challenge) + " " + std::to_string(ready));
    EXPECT_NE(guest_.receive("TVLAN2 PING " + token + " "), "") << "seated: the host pings";
    return token;
  }
  std::string guest_address() const { return "127.0.0.1:" + std::to_string(guest_.port()); }
  Layer host_{"Host"};
  Udp guest_, stranger_;
  int port_ = 0;
};

TEST_F(HostWithAFakeGuest, StrangersChangeNothingAndASecondJoinIsRefused) {
  const std::string token = join("Guest");
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  // The stranger knows the token (it could have listened) but is not the guest.
  stranger_.send(port_, "TVLAN2 BYE " + token);
  stranger_.send(port_, "TVLAN2 PING " + token + " 1 0");
  stranger_.send(port_, "TVLAN2 JOIN fedcba9876543210 - Intruder");
  EXPECT_NE(stranger_.receive("TVLAN2 DENY fedcba9876543210 full"), "");
  guest_.send(port_, "TVLAN2 BYE 0000000000000001");  // the guest, with a wrong token
  // A JOIN carries no token: another one from the guest's address renames nobody.
  guest_.send(port_, "TVLAN2 JOIN fedcba9876543211 - Renamed");
  EXPECT_NE(guest_.receive("TVLAN2 DENY fedcba9876543211 full"), "");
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
  guest_.send(port_, "TVLAN2 PING " + token + " 1 1");
  ASSERT_TRUE(host_.until([&] { return host_.member(1).ready == 1; }));
  host_.ready = 0;
  host_.frame();
  EXPECT_NE(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  EXPECT_EQ(host_.error(), "local_not_ready");
  host_.ready = 1;
  ASSERT_EQ(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  const std::string start = guest_.receive("TVLAN2 START " + token + " ");
  LanMsg m;
  ASSERT_EQ(lan_msg_parse(start.data(), start.size(), &m), 1) << start;
  EXPECT_EQ(m.delay, LAN_MAX_DELAY);
  // The match is the host's only once the guest has accepted this session.
  RecompLauncherCNetplayMatch match;
  EXPECT_EQ(host_.cb.match_ready(host_.cb.user_data), 0);
  EXPECT_EQ(host_.cb.query_match(host_.cb.user_data, &match), 0);
  stranger_.send(port_, "TVLAN2 ACCEPT " + token + " " + std::to_string(m.session));
  guest_.send(port_, "TVLAN2 ACCEPT " + token + " " + std::to_string(m.session % LAN_MAX_SESSION + 1));
  unsigned long received = 0, refused = 0;
  ASSERT_TRUE(host_.until([&] {
    lan_netplay_counts(host_.np, &received, &refused);
    return refused >= 2;
  }));
  EXPECT_EQ(host_.cb.match_ready(host_.cb.user_data), 0);
  guest_.send(port_, "TVLAN2 ACCEPT " + token + " " + std::to_string(m.session));
  ASSERT_TRUE(host_.until([&] { return host_.cb.match_ready(host_.cb.user_data) != 0; }));
  ASSERT_EQ(host_.cb.query_match(host_.cb.user_data, &match), 1);
  EXPECT_EQ(match.session, m.session);
  EXPECT_EQ(match.local_slot, 0);
  EXPECT_EQ(match.peer, guest_address());
}

TEST_F(HostWithAFakeGuest, AStartTheGuestDoesNotAcceptKeepsTheHostInItsLobby) {
  const std::string token = join("Guest");
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  ASSERT_EQ(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  const std::string start = guest_.receive("TVLAN2 START " + token + " ");
  EXPECT_EQ(guest_.receive("TVLAN2 START " + token + " "), start) << "sent again until accepted";
  // The guest answers nothing: dropped, and the host stays in its lobby.
  ASSERT_TRUE(host_.until([&] { return host_.error() == "peer_disconnected"; }));
  EXPECT_EQ(host_.count(), 1);
  EXPECT_EQ(host_.cb.match_ready(host_.cb.user_data), 0);
  EXPECT_EQ(host_.cb.is_host(host_.cb.user_data), 1);
  // A late ACCEPT starts nothing.
  LanMsg m;
  ASSERT_EQ(lan_msg_parse(start.data(), start.size(), &m), 1) << start;
  guest_.send(port_, "TVLAN2 ACCEPT " + token + " " + std::to_string(m.session));
  unsigned long received = 0, refused = 0;
  ASSERT_TRUE(host_.until([&] {
    lan_netplay_counts(host_.np, &received, &refused);
    return refused >= 1;
  }));
  RecompLauncherCNetplayMatch match;
  EXPECT_EQ(host_.cb.query_match(host_.cb.user_data, &match), 0);
}

TEST_F(HostWithAFakeGuest, AJoinerIsSeatedOnlyOnceItEchoesTheChallengeFromItsAddress) {
  LanMsg w;
  ASSERT_EQ(ask(guest_, kNonce, "", &w), "WELCOME");
  const std::string token = hex16(w.token), challenge = hex16(w.challenge);
  // Welcomed but silent, or answered by someone else or with wrong words:
  // nobody is seated and PLAY has nobody to start with.
  stranger_.send(port_, "TVLAN2 SEAT " + token + " " + challenge + " 1");
  guest_.send(port_, "TVLAN2 SEAT " + token + " " + hex16(w.challenge ^ 1) + " 1");
  guest_.send(port_, "TVLAN2 SEAT " + hex16(w.token ^ 1) + " " + challenge + " 1");
  guest_.send(port_, "TVLAN2 PING " + token + " 1 1");
  unsigned long received = 0, refused = 0;
  ASSERT_TRUE(host_.until([&] {
    lan_netplay_counts(host_.np, &received, &refused);
    return refused >= 4;
  }));
  EXPECT_EQ(host_.count(), 1);
  EXPECT_NE(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
  EXPECT_EQ(host_.error(), "need_players");
  // The joiner's own echo seats it, with the readiness it gives there.
  guest_.send(port_, "TVLAN2 SEAT " + token + " " + challenge + " 0");
  ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
  EXPECT_EQ(host_.member(1).name, std::string("Guest"));
  EXPECT_EQ(host_.member(1).ready, 0);
  EXPECT_EQ(host_.member(1).ping_ms, -1) << "not measured yet";
  const std::string ping = guest_.receive("TVLAN2 PING " + token + " ");
  LanMsg p;
  ASSERT_EQ(lan_msg_parse(ping.data(), ping.size(), &p), 1) << ping;
  guest_.send(port_, "TVLAN2 PONG " + token + " " + std::to_string(p.seq) + " 1");
  ASSERT_TRUE(host_.until([&] { return host_.member(1).ping_ms >= 0; }));
  EXPECT_EQ(host_.member(1).ready, 1);
}

TEST_F(HostWithAFakeGuest, PasswordGuessesCostAGrowingWait) {
  create("7391");
  // A burst of wrong guesses, then the right password: refused for the wait.
  for (int i = 0; i < 20; ++i)
    guest_.send(port_, "TVLAN2 JOIN " + hex16(1000 + i) + " " + hex_bytes(std::to_string(1000 + i)) + " Guesser");
  EXPECT_EQ(ask(guest_, hex16(1), "7391"), "wait");
  // The wait is this address's: another one with the right password gets in.
  const Udp elsewhere(INADDR_LOOPBACK + 1);
  EXPECT_EQ(ask(elsewhere, hex16(2), "7391"), "WELCOME");
  // After the wait the right password gets in from the guesser too.
  std::string answer;
  ASSERT_TRUE(thv::testing::wait_until([&] { return (answer = ask(guest_, hex16(3), "7391")) == "WELCOME"; }, 10s, 100ms))
      << answer;
  // Wrong guesses spread over many senders make the whole lobby wait.
  for (uint32_t i = 0; i < LAN_FREE_TRIES_PER_LOBBY; ++i) {
    const std::string a = ask(Udp(INADDR_LOOPBACK + 0x100 + i), hex16(100 + i), "0000");
    EXPECT_TRUE(a == "password" || a == "wait") << a;
  }
  const Udp late(INADDR_LOOPBACK + 2);
  EXPECT_EQ(ask(late, hex16(4), "7391"), "wait");
}

TEST_F(HostWithAFakeGuest, TheRollbackWindowGoesOutAndComesBackInFrames) {
  const struct {
    int on, window, frames;
  } cases[] = {{1, -1, 6},  // none given: the launcher's smallest automatic window
               {0, 9, 0},
               {1, 9, 9},
               {1, 99, LAN_MAX_ROLLBACK}};
  for (const auto& c : cases) {
    create("");
    const std::string token = join("Guest");
    ASSERT_TRUE(host_.until([&] { return host_.count() == 2; }));
    host_.cb.set_rollback(host_.cb.user_data, c.on);
    if (c.window >= 0) host_.cb.set_rollback_window(host_.cb.user_data, c.window);
    ASSERT_EQ(host_.cb.start_lobby(host_.cb.user_data, nullptr), 0);
    const std::string start = guest_.receive("TVLAN2 START " + token + " ");
    LanMsg m;
    ASSERT_EQ(lan_msg_parse(start.data(), start.size(), &m), 1) << start;
    EXPECT_EQ(m.rollback, c.frames) << start;
    guest_.send(port_, "TVLAN2 ACCEPT " + token + " " + std::to_string(m.session));
    ASSERT_TRUE(host_.until([&] { return host_.cb.match_ready(host_.cb.user_data) != 0; }));
    RecompLauncherCNetplayMatch match;
    ASSERT_EQ(host_.cb.query_match(host_.cb.user_data, &match), 1);
    EXPECT_EQ(match.rollback, c.frames);
  }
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
