/* POSIX side of lan_os.h. */
#define _GNU_SOURCE
#include "lan_os.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

int lan_os_parse_endpoint(const char* text, LanAddr* out) {
  if (!text) return 0;
  const char* colon = strrchr(text, ':');
  char host[64];
  if (!colon || (size_t)(colon - text) >= sizeof host) return 0;
  memcpy(host, text, (size_t)(colon - text));
  host[colon - text] = '\0';
  const char* p = colon + 1;
  unsigned long port = 0;
  /* At most five digits, so the port cannot pass 99999 before the range check; leading zeros pass,
     as "08080" reads 8080. */
  if (!*p || strlen(p) > 5) return 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    port = port * 10 + (unsigned long)(*p - '0');
  }
  if (port == 0 || port > 65535) return 0;
  out->port = (uint16_t)port;
  struct in_addr a;
  /* An empty host means any address; out->port has already been written when a bad host makes this
     return 0. */
  if (host[0] == '\0') a.s_addr = htonl(INADDR_ANY);
  else if (inet_pton(AF_INET, host, &a) != 1) return 0;
  out->ip = ntohl(a.s_addr);
  return 1;
}

static struct sockaddr_in to_sockaddr(const LanAddr* a) {
  struct sockaddr_in s;
  memset(&s, 0, sizeof s);
  s.sin_family = AF_INET;
  s.sin_addr.s_addr = htonl(a->ip);
  s.sin_port = htons(a->port);
  return s;
}

int lan_os_open(const char* endpoint, int* busy) {
  LanAddr a;
  *busy = 0;
  /* Only the endpoint's port is used: its ip is checked for syntax and then replaced. */
  if (!lan_os_parse_endpoint(endpoint, &a)) return -1;
  a.ip = INADDR_ANY; /* reachable on every local address */
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct sockaddr_in s = to_sockaddr(&a);
  /* Only a bind failure can set *busy; a bad endpoint or a failed socket call returns -1 with it
     0. */
  if (bind(fd, (struct sockaddr*)&s, sizeof s) != 0) {
    *busy = errno == EADDRINUSE;
    close(fd);
    return -1;
  }
  return fd;
}

void lan_os_close(int fd) {
  if (fd >= 0) close(fd);
}

void lan_os_wait(int fd, int ms) {
  struct pollfd p = {.fd = fd, .events = POLLIN, .revents = 0};
  (void)poll(&p, 1, ms);
}

void lan_os_send(int fd, const LanAddr* to, const char* data, size_t len) {
  const struct sockaddr_in s = to_sockaddr(to);
  /* A lost datagram is like one lost on the wire: pings and resends cover it. */
  (void)sendto(fd, data, len, 0, (const struct sockaddr*)&s, sizeof s);
}

long lan_os_receive(int fd, char* buf, size_t size, LanAddr* from) {
  struct sockaddr_in s;
  socklen_t slen = sizeof s;
  for (;;) {
    /* MSG_TRUNC makes n the datagram's full length even past size, so a 600-byte datagram into a
       512-byte buf returns 513. */
    const ssize_t n = recvfrom(fd, buf, size, MSG_TRUNC, (struct sockaddr*)&s, &slen);
    if (n < 0) {
      /* An ICMP error from an earlier send is reported here; skip it. */
      if (errno == ECONNREFUSED || errno == EINTR) continue;
      /* Anything else, EAGAIN on this non-blocking socket when nothing is waiting included,
         reports no datagram. */
      return -1;
    }
    if (slen != sizeof s || s.sin_family != AF_INET) {
      /* recvfrom overwrote slen, so it is reset before the next try; senders that are not IPv4 are
         skipped. */
      slen = sizeof s;
      continue;
    }
    from->ip = ntohl(s.sin_addr.s_addr);
    from->port = ntohs(s.sin_port);
    return (size_t)n > size ? (long)size + 1 : (long)n;
  }
}

long lan_os_now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  /* For example 12 s and 345678901 ns give 12345 ms. */
  return (long)t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int lan_os_random(void* out, size_t len) {
  unsigned char* p = (unsigned char*)out;
  while (len > 0) {
    /* getrandom may fill fewer bytes than asked, so the loop resumes after those it got. */
    const ssize_t n = getrandom(p, len, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    p += n;
    len -= (size_t)n;
  }
  return 1;
}

void lan_os_format_addr(const LanAddr* a, char* out, size_t size) {
  snprintf(out, size, "%u.%u.%u.%u:%u", (unsigned)(a->ip >> 24), (unsigned)(a->ip >> 16 & 255),
           (unsigned)(a->ip >> 8 & 255), (unsigned)(a->ip & 255), (unsigned)a->port);
}
