// UDP port probes and endpoint texts. Windows needs Windows Sockets 2.2
// started once per process; on POSIX systems the socket layer needs no
// start-up and the flag only records the first call.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/text_copy.h"
#include "tesselui/udp_endpoint.h"

namespace {

bool g_net_started = false;

constexpr size_t kHostMax = 63;

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
Socket open_udp() { return ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP); }
void close_socket(Socket s) { ::closesocket(s); }
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
Socket open_udp() { return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP); }
void close_socket(Socket s) { ::close(s); }
#endif

bool probe(int port) {
  if (!lng_net_startup()) return false;
  const Socket fd = open_udp();
  if (fd == kNoSocket) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0;
  close_socket(fd);
  return ok;
}

bool valid_port(long port) { return port >= 1 && port <= 65535; }

}  // namespace

extern "C" {

int lng_net_startup(void) {
#ifdef _WIN32
  // Started once and kept for the life of the process; a failed start is
  // tried again on the next call.
  static std::mutex lock;
  std::lock_guard<std::mutex> hold(lock);
  if (!g_net_started) {
    WSADATA data;
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 0;
  }
#endif
  g_net_started = true;
  return 1;
}

int launcher_udp_port_available(int port) { return valid_port(port) && probe(port) ? 1 : 0; }

int launcher_udp_find_free_port(int start, int count) {
  if (!valid_port(start)) start = LAUNCHER_NETPLAY_DEFAULT_PORT;
  if (count <= 0) count = 32;
  for (long port = start; port < static_cast<long>(start) + count && port <= 65535; ++port)
    if (probe(static_cast<int>(port))) return static_cast<int>(port);
  return -1;
}

int launcher_udp_prepare_guest_bind(char* buffer, size_t size) {
  for (int port = LAUNCHER_GUEST_PORT_FIRST; port <= LAUNCHER_GUEST_PORT_LAST; ++port) {
    if (!probe(port)) continue;
    if (!buffer || size < 16) return -1;
    const int n = std::snprintf(buffer, size, "0.0.0.0:%d", port);
    return n > 0 && static_cast<size_t>(n) < size ? 0 : -1;
  }
  return -1;
}

int launcher_endpoint_port(const char* endpoint) {
  if (!endpoint || !*endpoint) return LAUNCHER_NETPLAY_DEFAULT_PORT;
  const char* colon = std::strrchr(endpoint, ':');
  if (!colon || !colon[1]) return LAUNCHER_NETPLAY_DEFAULT_PORT;
  // Decimal reading as atoi does (trailing text ignored, no digits gives 0),
  // but without its undefined overflow.
  errno = 0;
  const long v = std::strtol(colon + 1, nullptr, 10);
  if (errno == ERANGE || !valid_port(v)) return LAUNCHER_NETPLAY_DEFAULT_PORT;
  return static_cast<int>(v);
}

int launcher_endpoint_set_port(char* buffer, size_t size, int port) {
  if (!buffer || size < 4 || !valid_port(port)) return -1;
  const size_t len = strnlen(buffer, size);
  const char* colon = nullptr;
  for (size_t i = len; i > 0; --i)
    if (buffer[i - 1] == ':') {
      colon = buffer + i - 1;
      break;
    }
  size_t host_len = colon ? static_cast<size_t>(colon - buffer) : len;
  char host[kHostMax + 1];
  tesselui::copy_cut(host, std::string_view(buffer, host_len));
  const int n = std::snprintf(buffer, size, "%s:%d", host_len ? host : "0.0.0.0", port);
  return n > 0 && static_cast<size_t>(n) < size ? 0 : -1;
}

}  // extern "C"
