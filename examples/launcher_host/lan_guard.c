/* Password tries of a LAN lobby (lan_guard.h). */
#include "lan_guard.h"

#include <limits.h>
#include <string.h>

void lan_guard_reset(LanGuard* g) { memset(g, 0, sizeof *g); }

/* Entries with wrong == 0 are free and never match, even if they still hold an old ip. */
static LanGuardSender* find(LanGuard* g, uint32_t ip) {
  for (int i = 0; i < LAN_GUARD_SENDERS; ++i)
    if (g->sender[i].wrong > 0 && g->sender[i].ip == ip) return &g->sender[i];
  return NULL;
}

/* The wait after wrong tries: none while they are free, then doubling. */
static long wait_after(int wrong, int free_tries) {
  if (wrong <= free_tries) return 0;
  long ms = LAN_GUARD_FIRST_WAIT_MS;
  /* Per sender (3 free tries): 4 wrong tries wait 1000 ms, 5 wait 2000, 6 wait 4000. At 10, the
     doubling reaches 64000 and is capped to 60000. The loop stops at the cap, so a large count
     cannot overflow ms. */
  for (int i = free_tries + 1; i < wrong && ms < LAN_GUARD_LONGEST_WAIT_MS; ++i) ms *= 2;
  return ms < LAN_GUARD_LONGEST_WAIT_MS ? ms : LAN_GUARD_LONGEST_WAIT_MS;
}

long lan_guard_wait(const LanGuard* g, uint32_t ip, long now_ms) {
  long until = g->until_ms;
  const LanGuardSender* s = find((LanGuard*)g, ip);
  /* The longer of the lobby-wide wait and this sender's own wait applies. */
  if (s && s->until_ms > until) until = s->until_ms;
  return until > now_ms ? until - now_ms : 0;
}

static void count(int* n) {
  /* Saturates at INT_MAX instead of overflowing. */
  if (*n < INT_MAX) ++*n;
}

void lan_guard_wrong(LanGuard* g, uint32_t ip, long now_ms) {
  count(&g->wrong);
  g->until_ms = now_ms + wait_after(g->wrong, LAN_FREE_TRIES_PER_LOBBY);
  LanGuardSender* s = find(g, ip);
  if (!s) {
    s = &g->sender[0];
    /* Takes the first free entry. If none is free, it takes the entry with the oldest last_ms, the
       longest quiet sender, and reuses it. */
    for (int i = 0; i < LAN_GUARD_SENDERS; ++i) {
      LanGuardSender* e = &g->sender[i];
      if (e->wrong == 0) {
        s = e;
        break;
      }
      if (e->last_ms < s->last_ms) s = e;
    }
    memset(s, 0, sizeof *s);
    s->ip = ip;
  }
  count(&s->wrong);
  s->last_ms = now_ms;
  s->until_ms = now_ms + wait_after(s->wrong, LAN_FREE_TRIES_PER_SENDER);
}

void lan_guard_right(LanGuard* g, uint32_t ip) {
  LanGuardSender* s = find(g, ip);
  /* Only the sender's record is cleared; the lobby's wrong count and its until_ms stay. */
  if (s) memset(s, 0, sizeof *s);
}
