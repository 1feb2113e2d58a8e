/* How fast a LAN lobby's password may be tried: a few wrong tries from one
 * sender (by IPv4 address, as a sender picks its ports freely) and a few
 * more for the whole lobby, then a wait that doubles with every further
 * wrong try, up to a minute. A try during a wait is not looked at. Pure
 * logic; times are monotonic milliseconds from the caller. */
#ifndef LAUNCHER_HOST_LAN_GUARD_H
#define LAUNCHER_HOST_LAN_GUARD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  LAN_GUARD_SENDERS = 32,         /* senders remembered; the longest quiet one makes room */
  LAN_FREE_TRIES_PER_SENDER = 3,
  LAN_FREE_TRIES_PER_LOBBY = 10,
  LAN_GUARD_FIRST_WAIT_MS = 1000,
  LAN_GUARD_LONGEST_WAIT_MS = 60000
};

typedef struct LanGuardSender {
  uint32_t ip;
  int wrong;        /* 0: the entry is free */
  long until_ms;    /* no try is looked at before */
  long last_ms;
} LanGuardSender;

typedef struct LanGuard {
  LanGuardSender sender[LAN_GUARD_SENDERS];
  int wrong;
  long until_ms;
} LanGuard;

void lan_guard_reset(LanGuard* g);
/* How long ip must still wait before its next try is looked at; 0 now. */
long lan_guard_wait(const LanGuard* g, uint32_t ip, long now_ms);
void lan_guard_wrong(LanGuard* g, uint32_t ip, long now_ms);
/* The right password: this sender starts afresh (the lobby's count stays). */
void lan_guard_right(LanGuard* g, uint32_t ip);

#ifdef __cplusplus
}
#endif

#endif
