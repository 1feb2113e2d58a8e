/* The few operating-system services the LAN lobby needs: a non-blocking
 * IPv4 UDP socket, a monotonic clock and the OS random source (the socket
 * thread and its lock are POSIX threads, in lan_netplay.c). POSIX only
 * (lan_os_posix.c); the example host is not built for Windows. */
#ifndef LAUNCHER_HOST_LAN_OS_H
#define LAUNCHER_HOST_LAN_OS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An IPv4 address and port, both in host byte order. */
typedef struct LanAddr {
  uint32_t ip;
  uint16_t port;
} LanAddr;

/* "ip:port" (an empty or "0.0.0.0" ip is any address); 1 when valid. */
int lan_os_parse_endpoint(const char* text, LanAddr* out);
/* A non-blocking socket bound to the endpoint's port on every local
 * address; -1 on failure, with *busy set when the port is taken. */
int lan_os_open(const char* endpoint, int* busy);
void lan_os_close(int fd);
/* Waits up to ms milliseconds for a datagram to arrive. */
void lan_os_wait(int fd, int ms);
void lan_os_send(int fd, const LanAddr* to, const char* data, size_t len);
/* One datagram into buf (at most size bytes): its length, or -1 when none
 * is waiting. A datagram longer than size reports size + 1. */
long lan_os_receive(int fd, char* buf, size_t size, LanAddr* from);
long lan_os_now_ms(void);
/* Fills out from the OS random source; 0 when it cannot. */
int lan_os_random(void* out, size_t len);
/* "a.b.c.d:port". */
void lan_os_format_addr(const LanAddr* a, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif
