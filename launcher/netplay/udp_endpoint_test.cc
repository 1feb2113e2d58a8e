/*
 * Tests the UDP port probes against sockets the test binds itself, and checks endpoint parsing and
 * port rewriting with tables. HeldPort keeps a port bound for its scope so that the probes see it
 * as taken. free_triple finds three free ports from a base derived from the process id, so
 * parallel test runs tend to use different ranges. Tests that rely on the default ports skip when
 * the machine already holds them.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tesselui/udp_endpoint.h"

namespace {

// Holds a UDP port on the wildcard address for the test's lifetime; the
// tests bind only here and on loopback, and send nothing.
struct HeldPort {
  int fd = -1;
  // The fd is reset to -1 on a failed bind, so held() reports whether the port was taken.
  explicit HeldPort(int port, uint32_t addr = INADDR_ANY) {
    fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(addr);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~HeldPort() {
    if (fd >= 0) ::close(fd);
  }
  bool held() const { return fd >= 0; }
};

// Three consecutive free ports; other tests on this machine may hold some.
int free_triple(int from) {
  // Tries up to 2000 starting ports.
  for (int p = from; p < from + 2000; ++p)
    if (launcher_udp_port_available(p) && launcher_udp_port_available(p + 1) && launcher_udp_port_available(p + 2))
      return p;
  return -1;
}

// "h:12ab" gives 12 because trailing text is ignored. "a:b:8000" is read after its last colon. A
// port of 0, a negative port, one above 65535 or one that overflows long all fall back to 7777.
TEST(EndpointPort, Table) {
  struct Case {
    const char* text;
    int port;
  } cases[] = {
      {"127.0.0.1:7790", 7790}, {"127.0.0.1:", 7777}, {"127.0.0.1", 7777},   {"127.0.0.1:70000", 7777},
      {"host:0", 7777},         {"host:abc", 7777},   {"h:12ab", 12},        {"a:b:8000", 8000},
      {":65535", 65535},        {"", 7777},           {"x:-5", 7777},        {"x:99999999999999999999", 7777},
  };
  for (const auto& c : cases) EXPECT_EQ(launcher_endpoint_port(c.text), c.port) << c.text;
  EXPECT_EQ(launcher_endpoint_port(nullptr), 7777);
}

TEST(EndpointSetPort, Table) {
  struct Case {
    std::string before;
    size_t size;
    int port;
    int result;
    std::string after;
  } cases[] = {
      {":7777", 32, 7780, 0, "0.0.0.0:7780"},
      {"10.0.0.2:7777", 32, 7781, 0, "10.0.0.2:7781"},
      {"10.0.0.2", 32, 9000, 0, "10.0.0.2:9000"},
      {"", 32, 9000, 0, "0.0.0.0:9000"},
      {"a:b:1", 32, 2, 0, "a:b:2"},
      {"10.0.0.2:7777", 10, 7781, -1, "10.0.0.2:"},
      {"h:1", 8, 65535, 0, "h:65535"},
      {"h:1", 7, 65535, -1, "h:6553"},
      {"h:1", 32, 0, -1, "h:1"},
      {"h:1", 32, 65536, -1, "h:1"},
      {"h:1", 3, 80, -1, "h:1"},
      {std::string(80, 'h') + ":1", 128, 5, 0, std::string(63, 'h') + ":5"},
  };
  for (const auto& c : cases) {
    // The buffer always holds the starting text, even when the size passed in is smaller.
    std::vector<char> buf(std::max<size_t>(c.size, c.before.size() + 1), '\0');
    std::memcpy(buf.data(), c.before.c_str(), c.before.size() + 1);
    EXPECT_EQ(launcher_endpoint_set_port(buf.data(), c.size, c.port), c.result) << c.before;
    EXPECT_EQ(std::string(buf.data()), c.after) << c.before;
  }
  EXPECT_EQ(launcher_endpoint_set_port(nullptr, 32, 80), -1);
}

TEST(UdpProbe, HeldPortsAreSkipped) {
  EXPECT_EQ(lng_net_startup(), 1);
  for (int bad : {0, -1, 65536}) EXPECT_EQ(launcher_udp_port_available(bad), 0);
  const int base = free_triple(41000 + getpid() % 7000);
  ASSERT_GT(base, 0);
  {
    // The test expects a port bound only on loopback to make the wildcard probe fail too.
    HeldPort a(base), b(base + 1, INADDR_LOOPBACK);
    ASSERT_TRUE(a.held() && b.held());
    EXPECT_EQ(launcher_udp_port_available(base), 0);
    EXPECT_EQ(launcher_udp_port_available(base + 1), 0);  // taken on loopback
    EXPECT_EQ(launcher_udp_find_free_port(base, 32), base + 2);
    // A count of 2 tries only base and base+1, and both are held.
    EXPECT_EQ(launcher_udp_find_free_port(base, 2), -1);
  }
  EXPECT_EQ(launcher_udp_port_available(base), 1);
  // A count of 0 means 32.
  EXPECT_EQ(launcher_udp_find_free_port(base, 0), base);
}

TEST(UdpProbe, DefaultPortsFromTheLobby) {
  // The literal case from the lobby: 7777 and 7778 taken gives 7779.
  HeldPort a(7777), b(7778);
  if (!a.held() || !b.held() || !launcher_udp_port_available(7779)) GTEST_SKIP() << "default ports busy here";
  EXPECT_EQ(launcher_udp_find_free_port(7777, 32), 7779);
  // Invalid starts (0, 70000) mean 7777, and a count of 0 means 32.
  EXPECT_EQ(launcher_udp_find_free_port(0, 32), 7779);  // start 0 means 7777
  EXPECT_EQ(launcher_udp_find_free_port(70000, 0), 7779);
}

TEST(UdpProbe, StopsAtTheTopPort) {
  std::vector<std::unique_ptr<HeldPort>> held;
  // Six ports, 65530 to 65535; the search stops at 65535 even though the count is 32.
  for (int p = 65530; p <= 65535; ++p) held.push_back(std::make_unique<HeldPort>(p));
  // Every port from 65530 up is taken (by us or someone else): nothing above
  // 65535 is tried, so there is no port to find.
  EXPECT_EQ(launcher_udp_find_free_port(65530, 32), -1);
  if (!held.back()->held()) return;
  // Only if this test held 65535 does releasing it make it the port found.
  held.pop_back();
  EXPECT_EQ(launcher_udp_find_free_port(65530, 32), 65535);
}

TEST(UdpProbe, GuestBind) {
  char small[15];
  EXPECT_EQ(launcher_udp_prepare_guest_bind(small, sizeof small), -1);
  EXPECT_EQ(launcher_udp_prepare_guest_bind(nullptr, 64), -1);
  char buf[16];
  if (launcher_udp_find_free_port(7778, 32) < 0) GTEST_SKIP() << "guest ports busy here";
  ASSERT_EQ(launcher_udp_prepare_guest_bind(buf, sizeof buf), 0);
  ASSERT_EQ(std::string(buf).rfind("0.0.0.0:", 0), 0u);
  const int port = launcher_endpoint_port(buf);
  // The test expects the guest port to lie between 7778 and 7809.
  EXPECT_GE(port, 7778);
  EXPECT_LE(port, 7809);
  // With that port held, the next one is chosen.
  HeldPort h(port);
  // Checked only when this test holds the port and the next one up is free.
  if (h.held() && port < 7809 && launcher_udp_port_available(port + 1)) {
    ASSERT_EQ(launcher_udp_prepare_guest_bind(buf, sizeof buf), 0);
    EXPECT_EQ(launcher_endpoint_port(buf), port + 1);
  }
}

}  // namespace
