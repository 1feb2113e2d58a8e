/* LAN / Direct IP lobbies over UDP. The host binds the lobby's port and
 * answers "JOIN name password" with "WELCOME name" (or "DENY"); both sides
 * ping each other about twice a second so the waiting room shows a ping;
 * the host's start sends "START session delay rollback" a few times and
 * the guest's match becomes ready when it arrives. */
#define _POSIX_C_SOURCE 200809L
#include "lan_netplay.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

struct LanNetplay {
  char name[64];
  char password[64];
  int fd;
  int hosting;
  int joined;
  struct sockaddr_in peer;   /* the other player */
  int has_peer;
  char peer_name[64];
  int ping_ms;
  long last_ping_ms;
  int match_ready;
  int accepted;
  int delay;
  int rollback;
  int window;
  unsigned session;
  char error[64];
};

static long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static int parse_endpoint(const char* text, struct sockaddr_in* out) {
  char host[64];
  const char* colon = strrchr(text, ':');
  if (!colon || (size_t)(colon - text) >= sizeof host) return 0;
  memcpy(host, text, (size_t)(colon - text));
  host[colon - text] = '\0';
  memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons((unsigned short)atoi(colon + 1));
  if (strcmp(host, "0.0.0.0") == 0 || host[0] == '\0') {
    out->sin_addr.s_addr = htonl(INADDR_ANY);
    return 1;
  }
  return inet_pton(AF_INET, host, &out->sin_addr) == 1;
}

static int open_bound(const char* endpoint) {
  struct sockaddr_in a;
  if (!parse_endpoint(endpoint, &a)) return -1;
  a.sin_addr.s_addr = htonl(INADDR_ANY); /* reachable on every local address */
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  if (bind(fd, (struct sockaddr*)&a, sizeof a) != 0) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

static void send_to(LanNetplay* np, const struct sockaddr_in* to, const char* msg) {
  sendto(np->fd, msg, strlen(msg), 0, (const struct sockaddr*)to, sizeof *to);
}

static void close_socket(LanNetplay* np) {
  if (np->fd >= 0) close(np->fd);
  np->fd = -1;
  np->hosting = np->joined = np->has_peer = np->match_ready = 0;
}

/* Handles one datagram; returns 1 when it was the answer to a join. */
static int handle(LanNetplay* np, const char* msg, const struct sockaddr_in* from) {
  char word[16] = "", a[64] = "", b[64] = "";
  sscanf(msg, "%15s %63s %63s", word, a, b);
  if (strcmp(word, "JOIN") == 0 && np->hosting) {
    if (np->password[0] && strcmp(np->password, b) != 0) {
      send_to(np, from, "DENY password");
      return 0;
    }
    if (np->has_peer && (np->peer.sin_port != from->sin_port || np->peer.sin_addr.s_addr != from->sin_addr.s_addr)) {
      send_to(np, from, "DENY full");
      return 0;
    }
    np->peer = *from;
    np->has_peer = 1;
    snprintf(np->peer_name, sizeof np->peer_name, "%s", a);
    char reply[96];
    snprintf(reply, sizeof reply, "WELCOME %s", np->name);
    send_to(np, from, reply);
  } else if (strcmp(word, "WELCOME") == 0 && !np->hosting) {
    snprintf(np->peer_name, sizeof np->peer_name, "%s", a);
    return 1;
  } else if (strcmp(word, "DENY") == 0) {
    return strcmp(a, "password") == 0 ? 2 : 3;
  } else if (strcmp(word, "PING") == 0) {
    char reply[64];
    snprintf(reply, sizeof reply, "PONG %s", a);
    send_to(np, from, reply);
  } else if (strcmp(word, "PONG") == 0) {
    np->ping_ms = (int)(now_ms() - atol(a));
  } else if (strcmp(word, "START") == 0 && !np->hosting && !np->match_ready) {
    unsigned session = 0;
    int delay = 0, rollback = 0;
    if (sscanf(msg, "START %u %d %d", &session, &delay, &rollback) == 3) {
      np->session = session;
      np->delay = delay;
      np->rollback = rollback;
      np->match_ready = 1;
    }
  }
  return 0;
}

static void pump(LanNetplay* np) {
  if (np->fd < 0) return;
  char buf[256];
  struct sockaddr_in from;
  socklen_t len = sizeof from;
  ssize_t n;
  while ((n = recvfrom(np->fd, buf, sizeof buf - 1, 0, (struct sockaddr*)&from, &len)) > 0) {
    buf[n] = '\0';
    handle(np, buf, &from);
    len = sizeof from;
  }
  if (np->has_peer && now_ms() - np->last_ping_ms > 500) {
    char ping[48];
    np->last_ping_ms = now_ms();
    snprintf(ping, sizeof ping, "PING %ld", np->last_ping_ms);
    send_to(np, &np->peer, ping);
  }
}

/* ---- Callbacks ---- */

static int cb_create(void* u, const char* name, const char* endpoint, const char* password,
                     const RecompLauncherCSettings* settings, int max_players, int lan_only) {
  LanNetplay* np = (LanNetplay*)u;
  (void)name;
  (void)settings;
  (void)max_players;
  (void)lan_only;
  close_socket(np);
  np->fd = open_bound(endpoint);
  if (np->fd < 0) return errno == EADDRINUSE ? -4 : -1;
  snprintf(np->password, sizeof np->password, "%s", password ? password : "");
  np->hosting = 1;
  fprintf(stderr, "lan netplay: hosting on %s\n", endpoint);
  return 0;
}

static int cb_join(void* u, const char* endpoint, const RecompLauncherCNetplayLobby* lobby, const char* password,
                   const char* bind_endpoint) {
  LanNetplay* np = (LanNetplay*)u;
  (void)lobby;
  if (!endpoint || strncmp(endpoint, "lan:", 4) != 0) return -1;
  struct sockaddr_in host;
  if (!parse_endpoint(endpoint + 4, &host)) return -3;
  close_socket(np);
  np->fd = open_bound(bind_endpoint);
  if (np->fd < 0) return -1;
  char msg[160];
  snprintf(msg, sizeof msg, "JOIN %s %s", np->name, password && *password ? password : "-");
  /* Ask a few times over about two seconds. */
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt % 4 == 0) send_to(np, &host, msg);
    struct timespec t = {0, 100 * 1000000L};
    nanosleep(&t, NULL);
    char buf[256];
    struct sockaddr_in from;
    socklen_t len = sizeof from;
    ssize_t n;
    while ((n = recvfrom(np->fd, buf, sizeof buf - 1, 0, (struct sockaddr*)&from, &len)) > 0) {
      buf[n] = '\0';
      const int r = handle(np, buf, &from);
      if (r == 1) {
        np->peer = host;
        np->has_peer = 1;
        np->joined = 1;
        fprintf(stderr, "lan netplay: joined %s\n", endpoint);
        return 0;
      }
      if (r == 2 || r == 3) {
        close_socket(np);
        return r == 2 ? -2 : -1;
      }
      len = sizeof from;
    }
  }
  close_socket(np);
  return -3;
}

static void cb_leave(void* u) { close_socket((LanNetplay*)u); }
static void cb_frame(void* u) { pump((LanNetplay*)u); }
static const char* cb_error(void* u) { return ((LanNetplay*)u)->error; }
static void cb_clear(void* u) { ((LanNetplay*)u)->error[0] = '\0'; }
static int cb_room(void* u, int lan_only, int configured) {
  (void)u;
  (void)lan_only;
  (void)configured;
  return 2;
}

static int cb_member_count(void* u) {
  LanNetplay* np = (LanNetplay*)u;
  return np->hosting || np->joined ? 1 + np->has_peer : 0;
}

static int cb_member(void* u, int index, RecompLauncherCNetplayMember* out) {
  LanNetplay* np = (LanNetplay*)u;
  memset(out, 0, sizeof *out);
  const int self_slot = np->hosting ? 0 : 1;
  const int is_self = index == 0 ? np->hosting : !np->hosting;
  snprintf(out->name, sizeof out->name, "%s", is_self ? np->name : np->peer_name);
  out->slot = is_self ? self_slot : 1 - self_slot;
  out->is_self = is_self;
  out->ready = 1;
  out->ping_ms = is_self ? 0 : np->ping_ms;
  return index < cb_member_count(u);
}

static void cb_set_rollback(void* u, int on) { ((LanNetplay*)u)->rollback = on; }
static void cb_set_delay(void* u, int frames) { ((LanNetplay*)u)->delay = frames; }
static void cb_set_window(void* u, int frames) { ((LanNetplay*)u)->window = frames; }

static int cb_start(void* u, const RecompLauncherCSettings* settings) {
  LanNetplay* np = (LanNetplay*)u;
  (void)settings;
  if (!np->hosting || !np->has_peer) {
    snprintf(np->error, sizeof np->error, "need_players");
    return -1;
  }
  np->session = (unsigned)(now_ms() ^ (long)getpid() * 2654435761u) & 0x7fffffffu;
  if (np->session == 0) np->session = 1;
  char msg[96];
  snprintf(msg, sizeof msg, "START %u %d %d", np->session, np->delay, np->rollback);
  for (int i = 0; i < 3; ++i) send_to(np, &np->peer, msg);
  np->match_ready = 1;
  return 0;
}

static int cb_ready(void* u) { return ((LanNetplay*)u)->match_ready && !((LanNetplay*)u)->accepted; }

static int cb_query(void* u, RecompLauncherCNetplayMatch* out) {
  LanNetplay* np = (LanNetplay*)u;
  if (!np->match_ready) return 0;
  memset(out, 0, sizeof *out);
  out->valid = 1;
  out->local_slot = np->hosting ? 0 : 1;
  out->input_delay = np->delay;
  out->rollback = np->rollback;
  out->player_count = 2;
  out->session = np->session;
  snprintf(out->peer, sizeof out->peer, "%s:%d", inet_ntoa(np->peer.sin_addr), ntohs(np->peer.sin_port));
  return 1;
}

static void cb_accepted(void* u) { ((LanNetplay*)u)->accepted = 1; }

LanNetplay* lan_netplay_create(const char* name) {
  LanNetplay* np = (LanNetplay*)calloc(1, sizeof *np);
  if (!np) return NULL;
  np->fd = -1;
  snprintf(np->name, sizeof np->name, "%s", name && *name ? name : "Player");
  return np;
}

void lan_netplay_destroy(LanNetplay* np) {
  if (!np) return;
  close_socket(np);
  free(np);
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
  t->clear_error = cb_clear;
  t->member_count = cb_member_count;
  t->member = cb_member;
  t->set_rollback = cb_set_rollback;
  t->set_input_delay = cb_set_delay;
  t->set_rollback_window = cb_set_window;
  t->start_lobby = cb_start;
  t->match_ready = cb_ready;
}
