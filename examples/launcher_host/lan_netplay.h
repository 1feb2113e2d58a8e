/* A small LAN / Direct IP netplay layer for the example host: one host and
 * one guest over UDP, enough to meet in the launcher's waiting room and
 * agree on a match. Not a game transport.
 *
 * What it holds to: only the lobby's own peers change its state (the host's
 * address and port for a guest, the seated guest for the host); a joiner is
 * seated only once it has echoed the WELCOME's challenge from the address
 * it joined from; each message after the join carries the lobby's random
 * token, and every value is range-checked (lan_protocol.h). Wrong passwords
 * cost a growing wait (lan_guard.h). A peer silent for the peer timeout is
 * dropped and reported as "peer_disconnected". Each side reports its own
 * readiness; the host starts only when both are ready, and its match is
 * ready only once the guest has accepted the START (a guest that does not
 * within the start timeout is dropped the same way). Nothing here blocks: a
 * join is answered during later frames. */
#ifndef LAUNCHER_HOST_LAN_NETPLAY_H
#define LAUNCHER_HOST_LAN_NETPLAY_H

#include <tesselui/launcher_window.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LanNetplay LanNetplay;

/* Whether this machine could play a match now (its copy of the game is
 * verified and its mods are prepared for it): 1 or 0. */
typedef int (*LanReadyFn)(void* user_data);

enum {
  LAN_PEER_TIMEOUT_MS = 5000, /* silence after which a peer counts as gone */
  LAN_JOIN_TIMEOUT_MS = 5000, /* a join without an answer gives up; so does a pending joiner */
  LAN_START_TIMEOUT_MS = 2000, /* the host's START unaccepted for this long fails */
  LAN_PING_INTERVAL_MS = 500
};

/* A zeroed layer whose player is called name (clean UTF-8, cut to the
 * launcher's limit); null when memory runs out. */
LanNetplay* lan_netplay_create(const char* name);
void lan_netplay_destroy(LanNetplay* np);
/* Fills the launcher's callback table for this layer. */
void lan_netplay_callbacks(LanNetplay* np, RecompLauncherCNetplayCallbacks* table);
/* This machine's readiness, asked every frame; without one it is never ready. */
void lan_netplay_set_ready_fn(LanNetplay* np, LanReadyFn fn, void* user_data);
/* The silence in milliseconds after which a peer is dropped (tests). */
void lan_netplay_set_peer_timeout(LanNetplay* np, long ms);
/* When path is given, each frame's monotonic time in milliseconds is
 * appended to it, one per line (to measure frame times). */
void lan_netplay_log_frames(LanNetplay* np, const char* path);
/* Datagrams received and refused so far. */
void lan_netplay_counts(LanNetplay* np, unsigned long* received, unsigned long* refused);

#ifdef __cplusplus
}
#endif

#endif
