/* UDP port probing and "host:port" endpoint texts for netplay. A port is free
 * when an IPv4 UDP socket can be bound to it on all local addresses; the
 * probe closes the socket at once, so another program may take the port
 * before the caller binds it. */
#ifndef TESSELUI_UDP_ENDPOINT_H
#define TESSELUI_UDP_ENDPOINT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAUNCHER_NETPLAY_DEFAULT_PORT 7777
#define LAUNCHER_GUEST_PORT_FIRST 7778
#define LAUNCHER_GUEST_PORT_LAST 7809

/* Starts the socket layer once per process: 1 when it is ready. */
int lng_net_startup(void);

/* 1 if the port (1 to 65535) can be bound, else 0. */
int launcher_udp_port_available(int port);

/* The first bindable port from start upward (start outside 1..65535 means
 * 7777), trying count ports (0 or less means 32) and none above 65535; -1
 * when none is free. */
int launcher_udp_find_free_port(int start, int count);

/* Writes "0.0.0.0:<port>" with the first bindable port of 7778..7809: 0 on
 * success, -1 when none is free, the buffer is null or smaller than 16 bytes,
 * or the text does not fit. */
int launcher_udp_prepare_guest_bind(char* buffer, size_t size);

/* The port after the last ":" when it lies in 1..65535, else 7777. */
int launcher_endpoint_port(const char* endpoint);

/* Rewrites the buffer as "<host>:<port>", keeping the host before the last
 * ":" (at most 63 characters; empty becomes "0.0.0.0"): 0 on success, -1 on
 * bad arguments or when the result does not fit (it is then cut). */
int launcher_endpoint_set_port(char* buffer, size_t size, int port);

#ifdef __cplusplus
}
#endif

#endif
