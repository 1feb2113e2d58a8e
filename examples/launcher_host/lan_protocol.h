/* The example host's LAN lobby messages: one UDP datagram each, plain text
 * fields separated by single spaces, parsed strictly and range-checked here
 * so that the lobby code only ever sees sane values. No OS calls.
 *
 *   TVLAN2 JOIN    nonce password-hex|- name...
 *   TVLAN2 WELCOME nonce token challenge slot ready name...
 *   TVLAN2 SEAT    token challenge ready
 *   TVLAN2 DENY    nonce password|full|started|wait
 *   TVLAN2 PING    token seq ready
 *   TVLAN2 PONG    token seq ready
 *   TVLAN2 START   token session delay rollback players
 *   TVLAN2 ACCEPT  token session
 *   TVLAN2 BYE     token
 *
 * nonce, token and challenge are 16 lowercase hex digits: a guest's JOIN
 * carries its own random nonce, the host's WELCOME echoes it and hands over
 * the lobby's random token and a random challenge, and the guest is seated
 * only once its SEAT has echoed that challenge (it proves it receives at the
 * address it joined from). Every message after the join carries the token.
 * START's rollback is a window in frames (0: none); the host hands the match
 * over only once the guest's ACCEPT has named the session. A name is the
 * rest of the datagram (it may hold spaces) and comes out as clean UTF-8. */
#ifndef LAUNCHER_HOST_LAN_PROTOCOL_H
#define LAUNCHER_HOST_LAN_PROTOCOL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  LAN_MSG_MAX_BYTES = 512,   /* longer datagrams are refused */
  LAN_NAME_BYTES = 128,      /* the launcher's member name array, terminator included */
  LAN_PASSWORD_BYTES = 64,   /* the launcher's password field, terminator included */
  LAN_MAX_PLAYERS = 2,       /* one host, one guest */
  LAN_MAX_DELAY = 20,        /* the launcher's largest automatic input delay */
  LAN_MAX_ROLLBACK = 16,     /* the launcher's largest rollback window, frames */
  LAN_MAX_SESSION = 0x7fffffff
};

typedef enum LanMsgType {
  LAN_MSG_NONE = 0,
  LAN_MSG_JOIN,
  LAN_MSG_WELCOME,
  LAN_MSG_SEAT,
  LAN_MSG_DENY,
  LAN_MSG_PING,
  LAN_MSG_PONG,
  LAN_MSG_START,
  LAN_MSG_ACCEPT,
  LAN_MSG_BYE
} LanMsgType;

/* wait: too many wrong passwords lately; the host does not look at this
 * one until the wait is over. */
typedef enum LanDenyReason { LAN_DENY_PASSWORD = 1, LAN_DENY_FULL, LAN_DENY_STARTED, LAN_DENY_WAIT } LanDenyReason;

typedef struct LanMsg {
  LanMsgType type;
  uint64_t key;       /* the join nonce (JOIN, WELCOME, DENY) or the lobby token */
  uint64_t token;     /* WELCOME: the lobby token handed to the guest */
  uint64_t challenge; /* WELCOME, SEAT */
  uint32_t seq;       /* PING, PONG */
  uint32_t session;   /* START, ACCEPT: 1..LAN_MAX_SESSION */
  int ready;          /* 0 or 1 */
  int slot;           /* WELCOME: 1..LAN_MAX_PLAYERS-1 */
  int delay;          /* START: 0..LAN_MAX_DELAY frames */
  int rollback;       /* START: 0..LAN_MAX_ROLLBACK frames */
  int players;        /* START: 2..LAN_MAX_PLAYERS */
  LanDenyReason reason;
  char password[LAN_PASSWORD_BYTES]; /* JOIN: "" when none */
  char name[LAN_NAME_BYTES];         /* JOIN, WELCOME: clean UTF-8, cut */
} LanMsg;

/* 1 when data[0..len) is one well-formed message with every value in range
 * (out filled); 0 otherwise (out zeroed). */
int lan_msg_parse(const char* data, size_t len, LanMsg* out);

/* Writes msg as a datagram into buf (terminated); returns its length, or 0
 * when a value is out of range or it does not fit. */
size_t lan_msg_format(const LanMsg* msg, char* buf, size_t size);

/* Copies len bytes of in as UTF-8 into out (size bytes, terminated): a byte
 * that does not start a valid, shortest-form character, and every control
 * character, becomes U+FFFD; the text is cut before the first character
 * that does not fit. Returns the bytes written. */
size_t lan_utf8_clean(const char* in, size_t len, char* out, size_t size);

#ifdef __cplusplus
}
#endif

#endif
