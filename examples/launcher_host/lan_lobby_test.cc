// Two example hosts meet in a LAN lobby while a third party sends them
// forged and malformed datagrams and then floods them; the guest is killed
// and the host shows the disconnect. Everything runs in a private network
// namespace on its own loopback, so the lobby's usual ports (7777 for the
// host, 7778 for the guest) are free and nothing on the machine sees them.
// Needs root (CI runs as root); skipped otherwise.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lan_protocol.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using thv::testing::TempDir;
using thv::testing::read_file;

constexpr int kHostPort = 7777;
constexpr int kGuestPort = 7778;  // the first port the launcher's guest bind tries

// Moves this process into a fresh network namespace with its loopback up;
// "" on success, else why not.
std::string private_network() {
  static const std::string why = []() -> std::string {
    if (::unshare(CLONE_NEWNET) != 0) return std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strcpy(ifr.ifr_name, "lo");
    const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &ifr) == 0 &&
                    (ifr.ifr_flags |= IFF_UP | IFF_RUNNING, ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0);
    if (s >= 0) ::close(s);
    return up ? "" : std::string("bringing lo up: ") + std::strerror(errno);
  }();
  return why;
}

// A host process started in the background, output into files.
struct Child {
  pid_t pid = -1;
  std::string out, err;
  int status = -1;
  std::string stderr_text() const { return read_file(err); }
  bool said(const std::string& s) const { return stderr_text().find(s) != std::string::npos; }
  bool running() {
    if (pid < 0) return false;
    int st = 0;
    if (::waitpid(pid, &st, WNOHANG) != pid) return true;
    status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid = -1;
    return false;
  }
  // Waits for the exit (killed after the timeout).
  int wait(std::chrono::seconds timeout) {
    thv::testing::wait_until([&] { return !running(); }, timeout, 20ms);
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      int st = 0;
      ::waitpid(pid, &st, 0);
      pid = -1;
      status = -1;
    }
    return status;
  }
};

// A UDP sender; spoof() writes its own UDP header on a raw socket, so the
// datagram seems to come from any loopback port (a LAN neighbour can do
// the same).
class Sender {
 public:
  Sender() {
    udp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    raw_ = ::socket(AF_INET, SOCK_RAW, IPPROTO_UDP);
  }
  ~Sender() {
    ::close(udp_);
    if (raw_ >= 0) ::close(raw_);
  }
  bool can_spoof() const { return raw_ >= 0; }
  // The next answer to this sender that begins with prefix, within a few
  // seconds ("" when none came).
  std::string receive(const std::string& prefix) const {
    std::string got;
    thv::testing::wait_until(
        [&] {
          char buf[1024];
          for (ssize_t n; (n = ::recv(udp_, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
            if (std::string(buf, static_cast<size_t>(n)).rfind(prefix, 0) == 0) {
              got.assign(buf, static_cast<size_t>(n));
              return true;
            }
          return false;
        },
        10s, 10ms);
    return got;
  }
  void send(int port, const std::string& data) const {
    ::sendto(udp_, data.data(), data.size(), 0, to(port), sizeof(sockaddr_in));
  }
  void spoof(int from_port, int port, const std::string& data) const {
    std::vector<unsigned char> d(8 + data.size());
    const auto put16 = [&](size_t at, unsigned v) {
      d[at] = static_cast<unsigned char>(v >> 8);
      d[at + 1] = static_cast<unsigned char>(v);
    };
    put16(0, static_cast<unsigned>(from_port));
    put16(2, static_cast<unsigned>(port));
    put16(4, static_cast<unsigned>(d.size()));
    put16(6, 0);  // no checksum (allowed for IPv4)
    std::memcpy(d.data() + 8, data.data(), data.size());
    ::sendto(raw_, d.data(), d.size(), 0, to(port), sizeof(sockaddr_in));
  }

 private:
  const sockaddr* to(int port) const {
    addr_ = sockaddr_in{};
    addr_.sin_family = AF_INET;
    addr_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr_.sin_port = htons(static_cast<uint16_t>(port));
    return reinterpret_cast<const sockaddr*>(&addr_);
  }
  int udp_ = -1, raw_ = -1;
  mutable sockaddr_in addr_{};
};

struct FrameStats {
  size_t frames = 0;
  long median_ms = 0, worst_ms = 0;
};

// Frames logged from `from` to `to` (monotonic milliseconds).
FrameStats frames_between(const std::string& log, long from, long to) {
  std::vector<long> t;
  for (size_t at = 0, nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
    const long v = std::stol(log.substr(at, nl - at));
    if (v >= from && v <= to) t.push_back(v);
  }
  FrameStats s;
  s.frames = t.size();
  std::vector<long> gaps;
  for (size_t i = 1; i < t.size(); ++i) gaps.push_back(t[i] - t[i - 1]);
  if (!gaps.empty()) {
    std::sort(gaps.begin(), gaps.end());
    s.median_ms = gaps[gaps.size() / 2];
    s.worst_ms = gaps.back();
  }
  return s;
}

long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Whether the child, still running, has logged `count` frames at `when` or
// later (monotonic milliseconds, as its frame log); waits a while for them.
bool drew_after(Child& c, const TempDir& dir, long when, size_t count = 1) {
  return thv::testing::wait_until(
             [&] {
               if (!c.running()) return true;
               const std::string log = read_file(dir / "frames.txt");
               return frames_between(log, when, std::numeric_limits<long>::max()).frames >= count;
             },
             60s, 20ms) &&
         c.running();
}

// A PNG written to its end (the picture is read while the program runs).
bool whole_png(const std::string& path) {
  static const std::string kEnd("IEND\xae\x42\x60\x82", 8);
  const std::string png = read_file(path);
  return png.size() > kEnd.size() && png.compare(png.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

class LanLobby : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = private_network();
    if (!why.empty()) GTEST_SKIP() << "no private network namespace for the LAN lobby test (" << why << ")";
    if (thv::testing::x_display().empty()) GTEST_SKIP() << "no X server";
    rom_ = thv::testing::synthetic_files().rom;
  }
  void TearDown() override {
    for (Child* c : {&host_, &guest_})
      if (c->pid > 0) {
        ::kill(c->pid, SIGKILL);
        ::waitpid(c->pid, nullptr, 0);
      }
  }

  Child start(const TempDir& dir, const std::string& script, const std::string& player) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string kv = *e;
      const size_t eq = kv.find('=');
      if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    // The peer timeout stays at its 5 s: a flood on a busy machine drops
    // many datagrams, the peers' pings among them.
    for (const char* k : {"LAUNCHER_HOST_NP_TIMEOUT_MS", "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "LNG_SMOKE_FRAMES",
                          "LNG_FORCE_USABLE_BOUNDS", "LNG_FORCE_SCALE", "RECOMP_NETPLAY_LAUNCH",
                          "LAUNCHER_HOST_MOD_FAIL", "LAUNCHER_HOST_MOD_PASSES", "LAUNCHER_HOST_RESUME"})
      env.erase(k);
    const std::map<std::string, std::string> set = {
        {"DISPLAY", thv::testing::x_display()},
        {"LIBGL_ALWAYS_SOFTWARE", "1"},
        {"HOME", dir.path()},
        {"XDG_CONFIG_HOME", dir / "config"},
        {"XDG_DATA_HOME", dir / "data"},
        {"XDG_CACHE_HOME", dir / "cache"},
        {"SDL_VIDEODRIVER", "x11"},
        {"PATH", dir / "no-programs"},
        {"LNG_SCRIPT", script},
        {"LNG_TEST_HIDDEN", "1"},
        {"LAUNCHER_HOST_MOD_MS", "150"},
        {"LAUNCHER_HOST_ROM_CFG", dir / "launcher_host_rom.cfg"},
        {"LAUNCHER_HOST_PLAYER", player},
        {"LAUNCHER_HOST_FRAME_LOG", dir / "frames.txt"}};
    for (const auto& [k, v] : set) env[k] = v;
    std::vector<std::string> kv;
    for (const auto& [k, v] : env) kv.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : kv) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = THV_LAUNCHER_HOST;
    std::vector<char*> argv = {exe.data(), rom_.data(), nullptr};
    Child c;
    c.out = dir / "stdout.txt";
    c.err = dir / "stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.path().c_str());
    posix_spawn_file_actions_addopen(&fa, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_EQ(::posix_spawn(&c.pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    return c;
  }

  TempDir host_dir_, guest_dir_;
  Child host_, guest_;
  std::string rom_;
};

// A guest name near the launcher's 127 bytes, wider than its column.
const std::string kLongName = "Gäst 🎮 " + [] {
  std::string s;
  while (s.size() < 110) s += "Ωmega ";
  return s;
}();

// Until the start-up mod check and its preparation are over.
const std::string kSettle = "await:mods;";

TEST_F(LanLobby, ForgeriesAndAFloodChangeNothingAndAKilledGuestLeavesTheList) {
  // The host pictures its room every 40 frames until it is told to stop.
  std::string shots;
  for (int i = 0; i < 40; ++i) shots += "wait:40;shot:" + host_dir_ / ("room" + std::to_string(i) + ".png") + ";";
  host_ = start(host_dir_,
                kSettle + "view:netplay;np:open:host;np:set:lan_only=1;np:set:host_ip=127.0.0.1;np:set:host_port=" +
                    std::to_string(kHostPort) + ";np:set:lobby_name=Loopback;wait:3;np:press:create;" + shots +
                    "wait:100000",
                "Host");
  ASSERT_TRUE(thv::testing::wait_until([&] { return host_.said("lan netplay: hosting on"); }, 60s, 50ms))
      << host_.stderr_text();
  guest_ = start(guest_dir_,
                 kSettle + "view:netplay;np:open:join_direct;np:set:direct_ip=127.0.0.1;np:set:direct_port=" +
                     std::to_string(kHostPort) + ";wait:3;np:press:join_direct;wait:20;shot:" +
                     guest_dir_ / "guest_room.png" + ";wait:100000",
                 kLongName);
  ASSERT_TRUE(thv::testing::wait_until([&] { return guest_.said("lan netplay: joined"); }, 60s, 50ms))
      << guest_.stderr_text();

  // Forgeries: the report's START, WELCOME and PONG from a stranger, the
  // same seeming to come from the host's own port (a wrong token), and
  // messages that do not parse.
  Sender forger;
  const std::string token = "0123456789abcdef";
  const std::vector<std::string> forged = {
      "TVLAN2 START " + token + " 12345 7 0 2",
      "TVLAN2 START " + token + " 12345 1 0 2",
      "TVLAN2 WELCOME " + token + " " + token + " " + token + " 1 1 Evil",
      "TVLAN2 SEAT " + token + " " + token + " 1",
      "TVLAN2 ACCEPT " + token + " 12345",
      "TVLAN2 PONG " + token + " 1 1",
      "TVLAN2 BYE " + token,
      "TVLAN2 START " + token + " 12345 -7 1 2",
      "START 12345 1 -7",
      "WELCOME Evil",
      "PONG 1",
      std::string("TVLAN2 START \0\xff", 15),
      "TVLAN2 JOIN fedcba9876543210 - Renamed",  // a JOIN carries no token
  };
  for (const std::string& f : forged) {
    forger.send(kGuestPort, f);
    forger.send(kHostPort, f);
    if (forger.can_spoof()) {
      forger.spoof(kHostPort, kGuestPort, f);  // as if from the host
      forger.spoof(kGuestPort, kHostPort, f);  // as if from the guest
    }
  }
  const std::string join = "TVLAN2 JOIN fedcba9876543210 - Intruder";
  forger.send(kHostPort, join);
  // The host answers the last JOIN after the forgeries before it; the guest
  // is still drawing half a second after them.
  EXPECT_NE(forger.receive("TVLAN2 DENY fedcba9876543210 full"), "");
  const long forged_end = now_ms();
  ASSERT_TRUE(drew_after(guest_, guest_dir_, forged_end + 500))
      << "a forged START launched the guest's match: " << read_file(guest_.out);
  ASSERT_FALSE(host_.said("stopped responding")) << host_.stderr_text();

  // The flood: a few hundred thousand datagrams, most of them seeming to
  // come from the peers, while both windows keep drawing.
  std::mt19937 rng(25);
  std::vector<std::string> noise(64);
  for (std::string& n : noise) {
    n.resize(1 + rng() % 600);
    for (char& ch : n) ch = static_cast<char>(rng());
  }
  const long flood_start = now_ms();
  constexpr int kFlood = 300000;
  for (int i = 0; i < kFlood / 2; ++i) {
    const std::string& f = forged[static_cast<size_t>(i) % forged.size()];
    if (forger.can_spoof() && i % 2 == 0) {
      forger.spoof(kHostPort, kGuestPort, f);
      forger.spoof(kGuestPort, kHostPort, f);
    } else {
      const std::string& n = noise[static_cast<size_t>(i) % noise.size()];
      forger.send(kGuestPort, i % 4 == 1 ? f : n);
      forger.send(kHostPort, i % 4 == 3 ? join : n);
    }
  }
  const long flood_end = now_ms();
  ASSERT_TRUE(drew_after(host_, host_dir_, flood_end + 1000)) << host_.stderr_text();
  ASSERT_TRUE(drew_after(guest_, guest_dir_, flood_end + 1000)) << read_file(guest_.out);
  ASSERT_FALSE(host_.said("stopped responding")) << "the flood cost the lobby its guest: " << host_.stderr_text();
  for (const auto& [who, dir] : {std::pair{"host", &host_dir_}, std::pair{"guest", &guest_dir_}}) {
    const std::string log = read_file(*dir / "frames.txt");
    const FrameStats before = frames_between(log, flood_start - 2000, flood_start);
    const FrameStats during = frames_between(log, flood_start, flood_end);
    std::printf("%s frames: before the flood %zu in 2000 ms (median %ld ms, worst %ld ms); during the %ld ms flood "
                "of %d datagrams %zu (median %ld ms, worst %ld ms)\n",
                who, before.frames, before.median_ms, before.worst_ms, flood_end - flood_start, kFlood, during.frames,
                during.median_ms, during.worst_ms);
    EXPECT_GE(frames_between(log, flood_start, flood_end + 1000).frames, 3u) << who << " stopped drawing";
  }

  int before_kill = -1;
  while (::access((host_dir_ / ("room" + std::to_string(before_kill + 1) + ".png")).c_str(), F_OK) == 0) ++before_kill;
  // The guest dies; the host drops it once it has been silent long enough
  // and shows the disconnect text (pictured one shot after the drop).
  ::kill(guest_.pid, SIGKILL);
  guest_.wait(10s);
  ASSERT_TRUE(thv::testing::wait_until([&] { return host_.said("the guest stopped responding"); }, 20s, 50ms))
      << host_.stderr_text();
  int last = -1;
  while (last < 39 && ::access((host_dir_ / ("room" + std::to_string(last + 1) + ".png")).c_str(), F_OK) == 0) ++last;
  const std::string after = host_dir_ / ("room" + std::to_string(last + 2) + ".png");
  ASSERT_LT(last + 2, 40) << "the host's pictures ran out";
  ASSERT_TRUE(thv::testing::wait_until([&] { return whole_png(after); }, 30s, 50ms));
  thv::testing::make_dirs(THV_PICTURE_DIR);
  thv::testing::write_file(std::string(THV_PICTURE_DIR) + "/lan_host_after_kill.png", read_file(after));
  if (before_kill >= 1)
    thv::testing::write_file(std::string(THV_PICTURE_DIR) + "/lan_host_with_guest.png",
                             read_file(host_dir_ / ("room" + std::to_string(before_kill - 1) + ".png")));
  if (::access((guest_dir_ / "guest_room.png").c_str(), F_OK) == 0)
    thv::testing::write_file(std::string(THV_PICTURE_DIR) + "/lan_guest_room.png",
                             read_file(guest_dir_ / "guest_room.png"));

  // SDL turns SIGTERM into a quit: the host closes without a match.
  ::kill(host_.pid, SIGTERM);
  EXPECT_EQ(host_.wait(30s), 1) << host_.stderr_text();
  const std::string out = read_file(host_.out);
  EXPECT_NE(out.find("netplay session: 0\n"), std::string::npos) << out;
  std::printf("host %s", out.substr(out.find("netplay datagrams")).c_str());
  // The guest's long name was cut to its column, not run into the next.
  const std::string err = host_.stderr_text();
  EXPECT_NE(err.find("[dbg] cut text items:"), std::string::npos);
  EXPECT_EQ(err.find("Gäst"), std::string::npos) << err;
}

// A JOIN from a socket that closes at once (it never answers the WELCOME)
// seats nobody: PLAY, pressed again and again, starts no match.
TEST_F(LanLobby, AJoinerThatNeverAnswersIsNotSeated) {
  std::string presses;
  for (int i = 0; i < 1000; ++i) presses += "np:press:play;wait:5;";
  host_ = start(host_dir_,
                kSettle + "view:netplay;np:open:host;np:set:lan_only=1;np:set:host_ip=127.0.0.1;np:set:host_port=" +
                    std::to_string(kHostPort) + ";np:set:lobby_name=Loopback;wait:3;np:press:create;" + presses +
                    "wait:100000",
                "Host");
  ASSERT_TRUE(thv::testing::wait_until([&] { return host_.said("lan netplay: hosting on"); }, 60s, 50ms))
      << host_.stderr_text();
  {
    Sender phantom;
    phantom.send(kHostPort, "TVLAN2 JOIN 0123456789abcdef - Phantom");
    EXPECT_NE(phantom.receive("TVLAN2 WELCOME 0123456789abcdef "), "");
  }
  // Ten presses and more after the join was answered.
  ASSERT_TRUE(drew_after(host_, host_dir_, now_ms(), 60)) << "PLAY started a match: " << read_file(host_.out);
  EXPECT_FALSE(host_.said("seated")) << host_.stderr_text();
  ::kill(host_.pid, SIGTERM);
  EXPECT_EQ(host_.wait(30s), 1) << host_.stderr_text();
  const std::string out = read_file(host_.out);
  EXPECT_NE(out.find("netplay session: 0\n"), std::string::npos) << out;
}

}  // namespace
