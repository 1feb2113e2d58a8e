/* LAN / Direct IP lobbies over UDP (lan_netplay.h). The host binds the
 * lobby's port and answers a guest's JOIN with WELCOME (handing over the
 * lobby token and a challenge) or DENY; the guest is seated when its SEAT
 * echoes the challenge. Both sides then ping each other twice a second,
 * carrying their readiness. The host's start repeats START until the guest
 * ACCEPTs it: only then is the host's match ready; a guest's match is ready
 * when START arrives.
 *
 * The socket is served by a thread of the layer, not by the launcher's
 * frames: the launcher calls the netplay layer only while its netplay pages
 * are shown, and a player who leaves the waiting room to pick a ROM must
 * still answer pings. Every field is guarded by the one lock; the launcher's
 * callbacks take it briefly. */
#include "lan_netplay.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <pthread.h>

#include "lan_guard.h"
#include "lan_os.h"
#include "lan_protocol.h"

/* Datagrams handled per hold of the lock, and DENY answers per turn of
 * 50 ms: under a flood the socket buffer drops what the thread cannot read. */
enum { LAN_BATCH = 64, LAN_MAX_DENY_PER_TURN = 8, LAN_TURN_MS = 50 };

enum {
  LAN_START_RESEND_MS = 100,
  /* The launcher's own smallest automatic window, for a rollback switched
   * on without one. */
  LAN_DEFAULT_ROLLBACK_WINDOW = 6
};

typedef enum LanState {
  LAN_IDLE = 0,
  LAN_HOSTING,
  LAN_JOINING, /* JOIN sent, no answer yet */
  LAN_SEATING, /* welcomed, SEAT sent; not yet heard from the host as its guest */
  LAN_JOINED,
  LAN_ALONE    /* a guest whose host is gone or whose join failed */
} LanState;

typedef struct LanPeer {
  int present;
  LanAddr addr;
  uint64_t nonce; /* the guest's join nonce (host side) */
  char name[LAN_NAME_BYTES];
  int ready;
  int ping_ms; /* -1 until measured */
  long last_heard_ms;
  uint32_t ping_seq;   /* the last ping sent */
  long ping_sent_ms;
  int ping_answered;
} LanPeer;

/* A joiner the host has welcomed but not seated: it is in no list and has
 * no say until its SEAT echoes the challenge. */
typedef struct LanPending {
  int active;
  LanAddr addr;
  uint64_t nonce;
  uint64_t challenge;
  char name[LAN_NAME_BYTES];
  long since_ms;
} LanPending;

struct LanNetplay {
  char name[LAN_NAME_BYTES];
  char password[LAN_PASSWORD_BYTES];
  int fd;
  LanState state;
  uint64_t token; /* the lobby's; known to a guest once welcomed */
  uint64_t nonce; /* a guest's join nonce */
  uint64_t challenge; /* a welcomed guest's, echoed in its SEAT */
  LanAddr host;   /* a guest's host */
  char host_text[32];
  LanPeer peer;   /* the host's seated guest, or a guest's host */
  LanPending pending;
  LanGuard guard; /* the host's password tries */
  long join_started_ms;
  long last_join_sent_ms;
  long last_ping_ms;
  int self_ready;
  LanReadyFn ready_fn;
  void* ready_user;
  long peer_timeout_ms;
  int match_ready;
  int accepted;
  LanAddr match_peer; /* the other side of the ready match, kept when it leaves */
  int starting;       /* the host's START is out, not yet accepted */
  long start_deadline_ms;
  long start_sent_ms;
  int delay;
  int rollback_on;
  int window;   /* frames; 0 when the launcher gave none */
  int rollback; /* the match's window in frames, 0 without rollback */
  uint32_t session;
  char error[32];
  char error_shown[32]; /* the copy handed to the launcher */
  unsigned long received, refused;
  FILE* frame_log;
  pthread_mutex_t lock;
  pthread_t thread;
  int thread_running;
  int stop;
  int sent_ready;  /* the readiness the peer was last told */
  int deny_budget;
  long deny_refill_ms;
};

static void set_error(LanNetplay* np, const char* code) { snprintf(np->error, sizeof np->error, "%s", code); }

static int same_addr(const LanAddr* a, const LanAddr* b) { return a->ip == b->ip && a->port == b->port; }

static void send_msg(LanNetplay* np, const LanAddr* to, const LanMsg* m) {
  char buf[LAN_MSG_MAX_BYTES + 1];
  const size_t n = lan_msg_format(m, buf, sizeof buf);
  if (n > 0 && np->fd >= 0) lan_os_send(np->fd, to, buf, n);
}

static void send_simple(LanNetplay* np, LanMsgType type, uint32_t seq) {
  LanMsg m;
  memset(&m, 0, sizeof m);
  m.type = type;
  m.key = np->token;
  m.seq = seq;
  m.ready = np->self_ready;
  send_msg(np, &np->peer.addr, &m);
  np->sent_ready = np->self_ready;
}

static void send_join(LanNetplay* np) {
  LanMsg m;
  memset(&m, 0, sizeof m);
  m.type = LAN_MSG_JOIN;
  m.key = np->nonce;
  memcpy(m.password, np->password, sizeof m.password);
  memcpy(m.name, np->name, sizeof m.name);
  send_msg(np, &np->host, &m);
  np->last_join_sent_ms = lan_os_now_ms();
}

static void send_ping(LanNetplay* np) {
  np->peer.ping_seq++;
  np->peer.ping_sent_ms = np->last_ping_ms = lan_os_now_ms();
  np->peer.ping_answered = 0;
  send_simple(np, LAN_MSG_PING, np->peer.ping_seq);
}

static void send_seat(LanNetplay* np) {
  LanMsg m;
  memset(&m, 0, sizeof m);
  m.type = LAN_MSG_SEAT;
  m.key = np->token;
  m.challenge = np->challenge;
  m.ready = np->self_ready;
  send_msg(np, &np->host, &m);
  np->last_join_sent_ms = lan_os_now_ms();
  np->sent_ready = np->self_ready;
}

static void send_session(LanNetplay* np, LanMsgType type) {
  LanMsg m;
  memset(&m, 0, sizeof m);
  m.type = type;
  m.key = np->token;
  m.session = np->session;
  m.delay = np->delay;
  m.rollback = np->rollback;
  m.players = LAN_MAX_PLAYERS;
  send_msg(np, &np->peer.addr, &m);
}

static void drop_peer(LanNetplay* np) { memset(&np->peer, 0, sizeof np->peer); }

static void close_socket(LanNetplay* np) {
  lan_os_close(np->fd);
  np->fd = -1;
}

/* Back to no lobby at all. */
static void reset(LanNetplay* np) {
  if (np->fd >= 0 && np->peer.present && np->token) send_simple(np, LAN_MSG_BYE, 0);
  close_socket(np);
  drop_peer(np);
  memset(&np->pending, 0, sizeof np->pending);
  lan_guard_reset(&np->guard);
  np->state = LAN_IDLE;
  np->token = np->nonce = np->challenge = 0;
  np->match_ready = np->accepted = np->starting = 0;
  memset(&np->match_peer, 0, sizeof np->match_peer);
  /* Zero to its end: passwords are compared over the whole array. */
  memset(np->password, 0, sizeof np->password);
}

/* A guest left on its own: the room shows only this player. The socket
 * stays open (ignored) until the player leaves the lobby. */
static void guest_alone(LanNetplay* np, const char* code) {
  drop_peer(np);
  np->state = LAN_ALONE;
  np->token = 0;
  set_error(np, code);
}

/* A message that carries the sender's readiness. */
static void heard(LanPeer* p, const LanMsg* m) {
  p->ready = m->ready;
  p->last_heard_ms = lan_os_now_ms();
}

/* Every byte, whatever the first difference: the time an answer takes
 * tells nothing about how much of a guess was right. */
static int same_password(const char* a, const char* b) {
  unsigned diff = 0;
  for (size_t i = 0; i < LAN_PASSWORD_BYTES; ++i) diff |= (unsigned)(unsigned char)(a[i] ^ b[i]);
  return diff == 0;
}

static uint64_t random_key(void) {
  uint64_t k = 0;
  for (int tries = 0; k == 0 && tries < 4; ++tries)
    if (!lan_os_random(&k, sizeof k)) k = 0;
  return k;
}

static void take_pong(LanPeer* p, const LanMsg* m) {
  /* Only the answer to the outstanding ping measures anything. */
  if (m->seq != p->ping_seq || p->ping_answered) return;
  long rtt = lan_os_now_ms() - p->ping_sent_ms;
  if (rtt < 0) rtt = 0;
  if (rtt > LAN_PEER_TIMEOUT_MS) rtt = LAN_PEER_TIMEOUT_MS;
  p->ping_ms = (int)rtt;
  p->ping_answered = 1;
}

/* Both sides answer a peer's PING and time its PONG the same way. */
static void keep_alive(LanNetplay* np, const LanMsg* m) {
  heard(&np->peer, m);
  if (m->type == LAN_MSG_PING)
    send_simple(np, LAN_MSG_PONG, m->seq);
  else
    take_pong(&np->peer, m);
}

/* A JOIN: seats nobody, but a good one is welcomed and waits, pending, for
 * its SEAT. */
static void host_join(LanNetplay* np, const LanMsg* m, const LanAddr* from) {
  const long now = lan_os_now_ms();
  LanPending* p = &np->pending;
  /* The same join again (its WELCOME was lost): the password was checked. */
  const int again = p->active && same_addr(from, &p->addr) && p->nonce == m->key;
  LanMsg reply;
  memset(&reply, 0, sizeof reply);
  reply.key = m->key;
  reply.type = LAN_MSG_DENY;
  if (np->match_ready || np->starting) reply.reason = LAN_DENY_STARTED;
  else if (np->peer.present) reply.reason = LAN_DENY_FULL;
  else if (!again && lan_guard_wait(&np->guard, from->ip, now) > 0) reply.reason = LAN_DENY_WAIT;
  else if (!again && !same_password(np->password, m->password)) {
    lan_guard_wrong(&np->guard, from->ip, now);
    reply.reason = LAN_DENY_PASSWORD;
  } else {
    if (!again) {
      const uint64_t challenge = random_key();
      if (!challenge) return; /* no answer; the joiner asks again */
      lan_guard_right(&np->guard, from->ip);
      memset(p, 0, sizeof *p);
      p->active = 1;
      p->addr = *from;
      p->nonce = m->key;
      p->challenge = challenge;
      p->since_ms = now;
      snprintf(p->name, sizeof p->name, "%s", m->name[0] ? m->name : "Player");
    }
    reply.type = LAN_MSG_WELCOME;
    reply.token = np->token;
    reply.challenge = p->challenge;
    reply.slot = 1;
    reply.ready = np->self_ready;
    memcpy(reply.name, np->name, sizeof reply.name);
  }
  if (reply.type == LAN_MSG_WELCOME || np->deny_budget-- > 0) send_msg(np, from, &reply);
}

/* The pending joiner proved it receives at its address: it takes the seat. */
static void host_seat(LanNetplay* np, const LanMsg* m) {
  LanPending* p = &np->pending;
  drop_peer(np);
  np->peer.present = 1;
  np->peer.addr = p->addr;
  np->peer.nonce = p->nonce;
  np->peer.ping_ms = -1;
  memcpy(np->peer.name, p->name, sizeof np->peer.name);
  heard(&np->peer, m);
  memset(p, 0, sizeof *p);
  char where[32];
  lan_os_format_addr(&np->peer.addr, where, sizeof where);
  fprintf(stderr, "lan netplay: seated %s\n", where);
  send_ping(np);
}

static void host_handle(LanNetplay* np, const LanMsg* m, const LanAddr* from) {
  if (m->type == LAN_MSG_JOIN) {
    host_join(np, m, from);
    return;
  }
  const int from_guest = np->peer.present && same_addr(from, &np->peer.addr);
  if (m->key != np->token) {
    np->refused++;
    return;
  }
  if (m->type == LAN_MSG_SEAT && !np->peer.present && np->pending.active && same_addr(from, &np->pending.addr) &&
      m->challenge == np->pending.challenge) {
    host_seat(np, m);
    return;
  }
  if (!from_guest) {
    np->refused++;
    return;
  }
  switch (m->type) {
    case LAN_MSG_SEAT: /* again, the host's first ping was lost */
    case LAN_MSG_PING:
    case LAN_MSG_PONG: keep_alive(np, m); break;
    case LAN_MSG_ACCEPT:
      if (!np->starting || m->session != np->session) {
        np->refused++;
        break;
      }
      np->peer.last_heard_ms = lan_os_now_ms();
      np->starting = 0;
      np->match_peer = np->peer.addr;
      np->match_ready = 1;
      break;
    case LAN_MSG_BYE: /* the guest left on purpose */
      drop_peer(np);
      if (np->starting) {
        np->starting = 0;
        set_error(np, "peer_disconnected");
      }
      break;
    default: np->refused++; break;
  }
}

/* The host's first word to its seated guest. */
static void guest_seated(LanNetplay* np) {
  np->state = LAN_JOINED;
  fprintf(stderr, "lan netplay: joined %s\n", np->host_text);
}

static void guest_handle(LanNetplay* np, const LanMsg* m) {
  if (np->state == LAN_JOINING || (np->state == LAN_SEATING && m->type == LAN_MSG_WELCOME)) {
    if (m->key != np->nonce) {
      np->refused++;
      return;
    }
    if (m->type == LAN_MSG_WELCOME) {
      if (np->state == LAN_JOINING) {
        np->token = m->token;
        np->challenge = m->challenge;
        np->state = LAN_SEATING;
        drop_peer(np);
        np->peer.present = 1;
        np->peer.addr = np->host;
        np->peer.ping_ms = -1;
        snprintf(np->peer.name, sizeof np->peer.name, "%s", m->name[0] ? m->name : "Host");
        heard(&np->peer, m);
      }
      send_seat(np);
    } else if (m->type == LAN_MSG_DENY) {
      guest_alone(np, m->reason == LAN_DENY_PASSWORD ? "wrong_password"
                      : m->reason == LAN_DENY_FULL   ? "lobby_full"
                      : m->reason == LAN_DENY_WAIT   ? "cooldown"
                                                     : "lobby_started");
    } else {
      np->refused++;
    }
    return;
  }
  if ((np->state != LAN_SEATING && np->state != LAN_JOINED) || m->key != np->token) {
    np->refused++;
    return;
  }
  if (np->state == LAN_SEATING && m->type != LAN_MSG_BYE) guest_seated(np);
  switch (m->type) {
    case LAN_MSG_PING:
    case LAN_MSG_PONG: keep_alive(np, m); break;
    case LAN_MSG_START:
      np->peer.last_heard_ms = lan_os_now_ms();
      if (!np->match_ready && m->players == LAN_MAX_PLAYERS) {
        np->session = m->session;
        np->delay = m->delay;
        np->rollback = m->rollback;
        np->match_peer = np->host;
        np->match_ready = 1;
      }
      /* Every copy of this match's START is answered: an ACCEPT may be lost. */
      if (np->match_ready && m->session == np->session) send_session(np, LAN_MSG_ACCEPT);
      break;
    case LAN_MSG_BYE:
      /* After START the host leaves its lobby for the match; that match stands. */
      if (!np->match_ready) guest_alone(np, "peer_disconnected");
      break;
    default: np->refused++; break;
  }
}

/* Datagrams read at once, without the lock. */
typedef struct LanBatch {
  int count;
  struct {
    long len;
    LanAddr from;
    char data[LAN_MSG_MAX_BYTES + 1];
  } item[LAN_BATCH];
} LanBatch;

static void read_batch(int fd, LanBatch* b) {
  for (b->count = 0; b->count < LAN_BATCH; ++b->count) {
    const long n = lan_os_receive(fd, b->item[b->count].data, LAN_MSG_MAX_BYTES + 1, &b->item[b->count].from);
    if (n < 0) break;
    b->item[b->count].len = n;
  }
}

/* Under the lock. */
static void handle_batch(LanNetplay* np, const LanBatch* b) {
  const long now = lan_os_now_ms();
  if (now - np->deny_refill_ms >= LAN_TURN_MS) {
    np->deny_budget = LAN_MAX_DENY_PER_TURN;
    np->deny_refill_ms = now;
  }
  for (int i = 0; i < b->count; ++i) {
    const LanAddr* from = &b->item[i].from;
    const long n = b->item[i].len;
    np->received++;
    /* A guest hears only its host; the host hears anyone (to let guests
     * join) but believes only its guest after that. */
    LanMsg m;
    if ((np->state != LAN_HOSTING && !same_addr(from, &np->host)) || n > LAN_MSG_MAX_BYTES ||
        !lan_msg_parse(b->item[i].data, (size_t)n, &m)) {
      np->refused++;
      continue;
    }
    if (np->state == LAN_HOSTING) host_handle(np, &m, from);
    else guest_handle(np, &m);
  }
}

/* The host's start that the guest did not take in time: the guest is
 * dropped and the host stays in its lobby. */
static void start_failed(LanNetplay* np) {
  fprintf(stderr, "lan netplay: the guest did not accept the start\n");
  np->starting = 0;
  drop_peer(np);
  set_error(np, "peer_disconnected");
}

/* One turn of the socket thread, under the lock. */
static void pump(LanNetplay* np, const LanBatch* b) {
  handle_batch(np, b);
  const long now = lan_os_now_ms();
  if (np->state == LAN_JOINING || np->state == LAN_SEATING) {
    if (now - np->join_started_ms > LAN_JOIN_TIMEOUT_MS) guest_alone(np, "connect_timeout_lan");
    else if (now - np->last_join_sent_ms >= LAN_PING_INTERVAL_MS) {
      if (np->state == LAN_JOINING) send_join(np);
      else send_seat(np);
    }
    return;
  }
  if (np->pending.active && now - np->pending.since_ms > LAN_JOIN_TIMEOUT_MS)
    memset(&np->pending, 0, sizeof np->pending);
  /* Once the match is agreed the peer may go quiet: it is off to play. */
  if (!np->peer.present || np->match_ready) return;
  if (np->starting) {
    if (now > np->start_deadline_ms) {
      start_failed(np);
      return;
    }
    if (now - np->start_sent_ms >= LAN_START_RESEND_MS) {
      send_session(np, LAN_MSG_START);
      np->start_sent_ms = now;
    }
  }
  if (now - np->peer.last_heard_ms > np->peer_timeout_ms) {
    fprintf(stderr, "lan netplay: %s stopped responding\n", np->state == LAN_HOSTING ? "the guest" : "the host");
    if (np->state == LAN_HOSTING) {
      drop_peer(np);
      np->starting = 0;
      set_error(np, "peer_disconnected");
    } else {
      guest_alone(np, "peer_disconnected");
    }
    return;
  }
  if (np->self_ready != np->sent_ready || now - np->last_ping_ms >= LAN_PING_INTERVAL_MS) send_ping(np);
}

/* Reads without the lock and handles under it, a batch at a time, so that
 * a flood never keeps the launcher's callbacks waiting for long. The socket
 * does not change while the thread runs. */
static void* socket_thread(void* arg) {
  LanNetplay* np = (LanNetplay*)arg;
  LanBatch* batch = (LanBatch*)malloc(sizeof *batch);
  if (!batch) return NULL;
  batch->count = 0;
  for (;;) {
    if (batch->count < LAN_BATCH) lan_os_wait(np->fd, LAN_TURN_MS);
    read_batch(np->fd, batch);
    pthread_mutex_lock(&np->lock);
    const int stop = np->stop;
    if (!stop) pump(np, batch);
    pthread_mutex_unlock(&np->lock);
    if (stop) break;
  }
  free(batch);
  return NULL;
}

/* Under the lock, with the socket open. */
static int start_thread(LanNetplay* np) {
  np->stop = 0;
  np->thread_running = pthread_create(&np->thread, NULL, socket_thread, np) == 0;
  return np->thread_running;
}

/* Not under the lock. */
static void stop_thread(LanNetplay* np) {
  if (!np->thread_running) return;
  pthread_mutex_lock(&np->lock);
  np->stop = 1;
  pthread_mutex_unlock(&np->lock);
  pthread_join(np->thread, NULL);
  np->thread_running = 0;
}

/* ---- Callbacks (the launcher's main thread) ---- */

/* Stops the socket thread and leaves any lobby; then holds the lock. */
static void restart_locked(LanNetplay* np) {
  stop_thread(np);
  pthread_mutex_lock(&np->lock);
  reset(np);
}

static int cb_create(void* u, const char* name, const char* endpoint, const char* password,
                     const RecompLauncherCSettings* settings, int max_players, int lan_only) {
  LanNetplay* np = (LanNetplay*)u;
  (void)name;
  (void)settings;
  (void)max_players;
  (void)lan_only;
  uint64_t token = 0;
  while (token == 0)
    if (!lan_os_random(&token, sizeof token)) return -1;
  restart_locked(np);
  int busy = 0, rc = 0;
  np->fd = lan_os_open(endpoint, &busy);
  if (np->fd < 0) {
    rc = busy ? -4 : -1;
  } else {
    snprintf(np->password, sizeof np->password, "%s", password ? password : "");
    np->token = token;
    np->state = LAN_HOSTING;
    if (!start_thread(np)) {
      reset(np);
      rc = -1;
    } else {
      fprintf(stderr, "lan netplay: hosting on %s\n", endpoint);
    }
  }
  pthread_mutex_unlock(&np->lock);
  return rc;
}

/* Sends the JOIN and returns at once: the answer is taken by the socket
 * thread, and meanwhile the waiting room lists the host as joining. A
 * refusal or silence ends in an error code ("wrong_password", "lobby_full",
 * "lobby_started", "connect_timeout_lan"). */
static int cb_join(void* u, const char* endpoint, const RecompLauncherCNetplayLobby* lobby, const char* password,
                   const char* bind_endpoint) {
  LanNetplay* np = (LanNetplay*)u;
  (void)lobby;
  if (!endpoint || strncmp(endpoint, "lan:", 4) != 0) return -1;
  LanAddr host;
  if (!lan_os_parse_endpoint(endpoint + 4, &host) || host.ip == 0) return -3;
  uint64_t nonce = 0;
  while (nonce == 0)
    if (!lan_os_random(&nonce, sizeof nonce)) return -1;
  restart_locked(np);
  int busy = 0, rc = 0;
  np->fd = lan_os_open(bind_endpoint, &busy);
  if (np->fd < 0) {
    rc = -1;
  } else {
    snprintf(np->password, sizeof np->password, "%s", password ? password : "");
    np->host = host;
    lan_os_format_addr(&host, np->host_text, sizeof np->host_text);
    np->nonce = nonce;
    np->state = LAN_JOINING;
    np->join_started_ms = lan_os_now_ms();
    send_join(np);
    if (!start_thread(np)) {
      reset(np);
      rc = -1;
    }
  }
  pthread_mutex_unlock(&np->lock);
  return rc;
}

static void cb_leave(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  restart_locked(np);
  np->error[0] = '\0';
  pthread_mutex_unlock(&np->lock);
}

static void cb_frame(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  const int ready = np->ready_fn ? np->ready_fn(np->ready_user) != 0 : 0;
  pthread_mutex_lock(&np->lock);
  np->self_ready = ready;
  if (np->frame_log) fprintf(np->frame_log, "%ld\n", lan_os_now_ms());
  pthread_mutex_unlock(&np->lock);
}

/* The code stays readable after the lock is let go: it changes only on this
 * thread's clear or a later failure, and the launcher copies it at once. */
static const char* cb_error(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  memcpy(np->error_shown, np->error, sizeof np->error_shown);
  pthread_mutex_unlock(&np->lock);
  return np->error_shown;
}

static void cb_clear(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  /* Only the code that was shown: one raised meanwhile is kept. */
  if (strcmp(np->error, np->error_shown) == 0) np->error[0] = '\0';
  np->error_shown[0] = '\0';
  pthread_mutex_unlock(&np->lock);
}

static const char* cb_cooldown(void* u) {
  (void)u;
  return "Too many wrong passwords for this lobby. Wait a little, then join again.";
}

static int cb_room(void* u, int lan_only, int configured) {
  (void)u;
  (void)lan_only;
  (void)configured;
  return LAN_MAX_PLAYERS;
}

static int cb_is_host(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  const int hosting = np->state == LAN_HOSTING;
  pthread_mutex_unlock(&np->lock);
  return hosting;
}

static int member_count(const LanNetplay* np) {
  switch (np->state) {
    case LAN_HOSTING: return 1 + np->peer.present;
    case LAN_JOINING: return 2; /* the host is listed as joining */
    case LAN_SEATING:
    case LAN_JOINED: return 2;
    case LAN_ALONE: return 1;
    default: return 0;
  }
}

static int cb_member_count(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  const int n = member_count(np);
  pthread_mutex_unlock(&np->lock);
  return n;
}

/* The host is listed first, in slot 0; the guest second, in slot 1. */
static int cb_member(void* u, int index, RecompLauncherCNetplayMember* out) {
  LanNetplay* np = (LanNetplay*)u;
  memset(out, 0, sizeof *out);
  pthread_mutex_lock(&np->lock);
  const int n = member_count(np);
  if (index < 0 || index >= n) {
    pthread_mutex_unlock(&np->lock);
    return 0;
  }
  const int hosting = np->state == LAN_HOSTING;
  const int is_self = np->state == LAN_ALONE || (index == 0) == hosting;
  out->is_self = is_self;
  out->slot = np->state == LAN_ALONE ? 1 : index;
  if (is_self) {
    snprintf(out->name, sizeof out->name, "%s", np->name);
    out->ready = np->self_ready;
  } else if (np->state == LAN_JOINING) {
    snprintf(out->name, sizeof out->name, "Joining %s\xe2\x80\xa6", np->host_text);
    out->ping_ms = -1;
    lan_os_format_addr(&np->host, out->endpoint, sizeof out->endpoint);
  } else {
    snprintf(out->name, sizeof out->name, "%s", np->peer.name);
    out->ready = np->peer.ready;
    out->ping_ms = np->peer.ping_ms;
    lan_os_format_addr(&np->peer.addr, out->endpoint, sizeof out->endpoint);
  }
  pthread_mutex_unlock(&np->lock);
  return 1;
}

static int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

static void cb_set_rollback(void* u, int on) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  np->rollback_on = on ? 1 : 0;
  pthread_mutex_unlock(&np->lock);
}

static void cb_set_delay(void* u, int frames) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  np->delay = clamp(frames, 0, LAN_MAX_DELAY);
  pthread_mutex_unlock(&np->lock);
}

static void cb_set_window(void* u, int frames) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  np->window = clamp(frames, 0, LAN_MAX_ROLLBACK);
  pthread_mutex_unlock(&np->lock);
}

static int start_locked(LanNetplay* np) {
  if (np->state != LAN_HOSTING) {
    set_error(np, "not_host");
    return -1;
  }
  if (!np->peer.present) {
    set_error(np, "need_players");
    return -1;
  }
  if (!np->self_ready) {
    set_error(np, "local_not_ready");
    return -1;
  }
  if (!np->peer.ready) {
    set_error(np, "peer_not_ready");
    return -1;
  }
  if (np->starting || np->match_ready) return 0; /* under way */
  uint32_t session = 0;
  while (session == 0) {
    if (!lan_os_random(&session, sizeof session)) {
      set_error(np, "netplay_start_failed");
      return -1;
    }
    session &= LAN_MAX_SESSION;
  }
  np->session = session;
  np->rollback = !np->rollback_on ? 0 : np->window > 0 ? np->window : LAN_DEFAULT_ROLLBACK_WINDOW;
  /* The match is the host's only once the guest has accepted it; until then
   * START goes out again every turn or so. */
  np->starting = 1;
  np->start_sent_ms = lan_os_now_ms();
  np->start_deadline_ms = np->start_sent_ms + LAN_START_TIMEOUT_MS;
  send_session(np, LAN_MSG_START);
  return 0;
}

static int cb_start(void* u, const RecompLauncherCSettings* settings) {
  LanNetplay* np = (LanNetplay*)u;
  (void)settings;
  /* This frame's readiness, not the last one's. */
  const int ready = np->ready_fn ? np->ready_fn(np->ready_user) != 0 : 0;
  pthread_mutex_lock(&np->lock);
  np->self_ready = ready;
  const int rc = start_locked(np);
  pthread_mutex_unlock(&np->lock);
  return rc;
}

static int cb_ready(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  const int ready = np->match_ready && !np->accepted;
  pthread_mutex_unlock(&np->lock);
  return ready;
}

static int cb_query(void* u, RecompLauncherCNetplayMatch* out) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  const int ready = np->match_ready;
  if (ready) {
    memset(out, 0, sizeof *out);
    out->valid = 1;
    out->local_slot = np->state == LAN_HOSTING ? 0 : 1;
    out->input_delay = np->delay;
    out->rollback = np->rollback;
    out->player_count = LAN_MAX_PLAYERS;
    out->session = np->session;
    lan_os_format_addr(&np->match_peer, out->peer, sizeof out->peer);
  }
  pthread_mutex_unlock(&np->lock);
  return ready;
}

static void cb_accepted(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  pthread_mutex_lock(&np->lock);
  np->accepted = 1;
  pthread_mutex_unlock(&np->lock);
}

LanNetplay* lan_netplay_create(const char* name) {
  LanNetplay* np = (LanNetplay*)calloc(1, sizeof *np);
  if (!np) return NULL;
  if (pthread_mutex_init(&np->lock, NULL) != 0) {
    free(np);
    return NULL;
  }
  np->fd = -1;
  np->peer_timeout_ms = LAN_PEER_TIMEOUT_MS;
  if (name) lan_utf8_clean(name, strlen(name), np->name, sizeof np->name);
  if (!np->name[0]) snprintf(np->name, sizeof np->name, "%s", "Player");
  return np;
}

void lan_netplay_destroy(LanNetplay* np) {
  if (!np) return;
  restart_locked(np);
  pthread_mutex_unlock(&np->lock);
  if (np->frame_log) fclose(np->frame_log);
  pthread_mutex_destroy(&np->lock);
  free(np);
}

void lan_netplay_set_ready_fn(LanNetplay* np, LanReadyFn fn, void* user_data) {
  np->ready_fn = fn;
  np->ready_user = user_data;
}

void lan_netplay_set_peer_timeout(LanNetplay* np, long ms) {
  pthread_mutex_lock(&np->lock);
  np->peer_timeout_ms = ms > 0 ? ms : LAN_PEER_TIMEOUT_MS;
  pthread_mutex_unlock(&np->lock);
}

void lan_netplay_log_frames(LanNetplay* np, const char* path) {
  pthread_mutex_lock(&np->lock);
  if (np->frame_log) fclose(np->frame_log);
  np->frame_log = path && *path ? fopen(path, "w") : NULL;
  /* Whole lines as they are written: the log is read while the program runs. */
  if (np->frame_log) setvbuf(np->frame_log, NULL, _IOLBF, 0);
  pthread_mutex_unlock(&np->lock);
}

void lan_netplay_counts(LanNetplay* np, unsigned long* received, unsigned long* refused) {
  pthread_mutex_lock(&np->lock);
  *received = np->received;
  *refused = np->refused;
  pthread_mutex_unlock(&np->lock);
}

void lan_netplay_callbacks(LanNetplay* np, RecompLauncherCNetplayCallbacks* t) {
  memset(t, 0, sizeof *t);
  t->user_data = np;
  t->accepted = cb_accepted;
  t->query_match = cb_query;
  t->room_size = cb_room;
  t->create_lobby = cb_create;
  t->join = cb_join;
  t->leave_lobby = cb_leave;
  t->frame = cb_frame;
  t->last_error_code = cb_error;
  t->cooldown_text = cb_cooldown;
  t->clear_error = cb_clear;
  t->member_count = cb_member_count;
  t->member = cb_member;
  t->is_host = cb_is_host;
  t->set_rollback = cb_set_rollback;
  t->set_input_delay = cb_set_delay;
  t->set_rollback_window = cb_set_window;
  t->start_lobby = cb_start;
  t->match_ready = cb_ready;
}
