/* Strict reading and writing of the LAN lobby messages (lan_protocol.h). */
#include "lan_protocol.h"

#include <stdio.h>
#include <string.h>

/* The prefix of every datagram, its trailing space included; sizeof kMagic - 1 is its length
   without the terminator. */
static const char kMagic[] = "TVLAN2 ";

/* Walks [p, end) of one datagram; p rests just after the last field read and at most one space. */
typedef struct Cursor {
  const char* p;
  const char* end;
  int spaced; /* the last field was followed by a space */
} Cursor;

/* The next space-separated field; empty fields (two spaces) are refused. */
static int next_field(Cursor* c, const char** field, size_t* n) {
  if (c->p >= c->end) return 0;
  const char* s = c->p;
  const char* e = memchr(s, ' ', (size_t)(c->end - s));
  if (!e) e = c->end;
  if (e == s) return 0;
  *field = s;
  *n = (size_t)(e - s);
  /* Exactly one space is stepped over; for "JOIN abc" the first call leaves p at "abc" with spaced
     1, the second leaves p at end with spaced 0. */
  c->spaced = e < c->end;
  c->p = c->spaced ? e + 1 : e;
  return 1;
}

/* The length is compared first, so "PINGS" does not match "PING". */
static int field_is(const char* f, size_t n, const char* word) { return strlen(word) == n && memcmp(f, word, n) == 0; }

static int read_u32(Cursor* c, uint32_t lo, uint32_t hi, uint32_t* out) {
  const char* f;
  size_t n;
  /* Ten digits at most fit in 64 bits without overflow before the range check; leading zeros pass,
     "007" reading as 7. */
  if (!next_field(c, &f, &n) || n > 10) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (f[i] < '0' || f[i] > '9') return 0;
    v = v * 10 + (uint64_t)(f[i] - '0');
  }
  if (v < lo || v > hi) return 0;
  *out = (uint32_t)v;
  return 1;
}

static int read_int(Cursor* c, int lo, int hi, int* out) {
  uint32_t v;
  /* Each caller passes non-negative bounds, so the casts keep their values. */
  if (!read_u32(c, (uint32_t)lo, (uint32_t)hi, &v)) return 0;
  *out = (int)v;
  return 1;
}

static int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  /* Lowercase only, as lan_msg_format writes with %016llx; "A" is refused. */
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

static int read_key(Cursor* c, uint64_t* out) {
  const char* f;
  size_t n;
  /* Exactly 16 digits, so all 64 bits are filled and nothing is left over. */
  if (!next_field(c, &f, &n) || n != 16) return 0;
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    const int d = hex_value(f[i]);
    if (d < 0) return 0;
    v = v << 4 | (uint64_t)d;
  }
  *out = v;
  return 1;
}

/* "-" for no password, else the bytes in hex (no NUL among them). */
static int read_password(Cursor* c, char* out) {
  const char* f;
  size_t n;
  if (!next_field(c, &f, &n)) return 0;
  if (field_is(f, n, "-")) {
    out[0] = '\0';
    return 1;
  }
  /* An odd length or more than 63 bytes is refused, leaving room for the terminator; "6162" gives
     "ab", and a "00" byte is refused because it would end the string early. */
  if (n % 2 || n / 2 >= LAN_PASSWORD_BYTES) return 0;
  for (size_t i = 0; i < n; i += 2) {
    const int hi = hex_value(f[i]), lo = hex_value(f[i + 1]);
    if (hi < 0 || lo < 0 || (hi | lo) == 0) return 0;
    out[i / 2] = (char)(hi << 4 | lo);
  }
  out[n / 2] = '\0';
  return 1;
}

/* The rest of the datagram after one space, possibly empty. */
static int read_name(Cursor* c, char* out) {
  /* The name needs the space after the field before it, though it may be empty; it takes every
     remaining byte, and clearing spaced lets the final check pass. */
  if (!c->spaced) return 0;
  lan_utf8_clean(c->p, (size_t)(c->end - c->p), out, LAN_NAME_BYTES);
  c->p = c->end;
  c->spaced = 0;
  return 1;
}

int lan_msg_parse(const char* data, size_t len, LanMsg* out) {
  /* out is zeroed first so that a refused datagram leaves type LAN_MSG_NONE; m is copied into it
     only on success. */
  memset(out, 0, sizeof *out);
  /* Datagrams over LAN_MSG_MAX_BYTES or without the full prefix are refused before any field is
     read. */
  if (!data || len > LAN_MSG_MAX_BYTES || len < sizeof kMagic - 1 || memcmp(data, kMagic, sizeof kMagic - 1) != 0)
    return 0;
  Cursor c = {.p = data + sizeof kMagic - 1, .end = data + len, .spaced = 0};
  const char* f;
  size_t n;
  if (!next_field(&c, &f, &n)) return 0;
  LanMsg m;
  memset(&m, 0, sizeof m);
  /* An unknown command word matches no branch below and leaves ok 0. */
  int ok = 0;
  if (field_is(f, n, "JOIN")) {
    m.type = LAN_MSG_JOIN;
    ok = read_key(&c, &m.key) && read_password(&c, m.password) && read_name(&c, m.name);
  } else if (field_is(f, n, "WELCOME")) {
    m.type = LAN_MSG_WELCOME;
    ok = read_key(&c, &m.key) && read_key(&c, &m.token) && read_key(&c, &m.challenge) &&
         read_int(&c, 1, LAN_MAX_PLAYERS - 1, &m.slot) && read_int(&c, 0, 1, &m.ready) && read_name(&c, m.name);
  } else if (field_is(f, n, "SEAT")) {
    m.type = LAN_MSG_SEAT;
    ok = read_key(&c, &m.key) && read_key(&c, &m.challenge) && read_int(&c, 0, 1, &m.ready);
  } else if (field_is(f, n, "DENY")) {
    m.type = LAN_MSG_DENY;
    /* The reason must be one of four words; any other leaves ok 0. */
    ok = read_key(&c, &m.key) && next_field(&c, &f, &n);
    if (ok) {
      if (field_is(f, n, "password")) m.reason = LAN_DENY_PASSWORD;
      else if (field_is(f, n, "full")) m.reason = LAN_DENY_FULL;
      else if (field_is(f, n, "started")) m.reason = LAN_DENY_STARTED;
      else if (field_is(f, n, "wait")) m.reason = LAN_DENY_WAIT;
      else ok = 0;
    }
  } else if (field_is(f, n, "PING") || field_is(f, n, "PONG")) {
    /* The second letter tells PING from PONG. */
    m.type = f[1] == 'I' ? LAN_MSG_PING : LAN_MSG_PONG;
    ok = read_key(&c, &m.key) && read_u32(&c, 0, UINT32_MAX, &m.seq) && read_int(&c, 0, 1, &m.ready);
  } else if (field_is(f, n, "START")) {
    m.type = LAN_MSG_START;
    ok = read_key(&c, &m.key) && read_u32(&c, 1, LAN_MAX_SESSION, &m.session) &&
         read_int(&c, 0, LAN_MAX_DELAY, &m.delay) && read_int(&c, 0, LAN_MAX_ROLLBACK, &m.rollback) &&
         read_int(&c, 2, LAN_MAX_PLAYERS, &m.players);
  } else if (field_is(f, n, "ACCEPT")) {
    m.type = LAN_MSG_ACCEPT;
    ok = read_key(&c, &m.key) && read_u32(&c, 1, LAN_MAX_SESSION, &m.session);
  } else if (field_is(f, n, "BYE")) {
    m.type = LAN_MSG_BYE;
    ok = read_key(&c, &m.key);
  }
  /* Every byte must have been read, with no space after the last field. */
  if (!ok || c.p != c.end || c.spaced) return 0;
  *out = m;
  return 1;
}

static int in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

size_t lan_msg_format(const LanMsg* m, char* buf, size_t size) {
  if (!m || !buf || size == 0) return 0;
  buf[0] = '\0';
  char name[LAN_NAME_BYTES];
  /* pass starts as "-", which a JOIN without a password sends; 63 bytes become 126 hex digits,
     which with the terminator fit. */
  char pass[2 * LAN_PASSWORD_BYTES + 1] = "-";
  /* The name goes through the same cleaning the parser applies, and strnlen bounds it when m->name
     has no terminator. */
  lan_utf8_clean(m->name, strnlen(m->name, sizeof m->name), name, sizeof name);
  const unsigned long long key = m->key, token = m->token, challenge = m->challenge;
  int n = -1;
  switch (m->type) {
    case LAN_MSG_JOIN: {
      const size_t plen = strnlen(m->password, sizeof m->password);
      /* A password filling the whole array has no terminator and is refused. */
      if (plen == sizeof m->password) return 0;
      /* Each step writes two digits and a terminator, which the next step overwrites. */
      for (size_t i = 0; i < plen; ++i) snprintf(pass + 2 * i, 3, "%02x", (unsigned)(unsigned char)m->password[i]);
      n = snprintf(buf, size, "%sJOIN %016llx %s %s", kMagic, key, pass, name);
      break;
    }
    case LAN_MSG_WELCOME:
      /* Each message checks the same ranges lan_msg_parse enforces for it. */
      if (!in_range(m->slot, 1, LAN_MAX_PLAYERS - 1) || !in_range(m->ready, 0, 1)) return 0;
      n = snprintf(buf, size, "%sWELCOME %016llx %016llx %016llx %d %d %s", kMagic, key, token, challenge, m->slot,
                   m->ready, name);
      break;
    case LAN_MSG_SEAT:
      if (!in_range(m->ready, 0, 1)) return 0;
      n = snprintf(buf, size, "%sSEAT %016llx %016llx %d", kMagic, key, challenge, m->ready);
      break;
    case LAN_MSG_DENY: {
      const char* why = m->reason == LAN_DENY_PASSWORD ? "password"
                        : m->reason == LAN_DENY_FULL   ? "full"
                        : m->reason == LAN_DENY_STARTED ? "started"
                        : m->reason == LAN_DENY_WAIT    ? "wait"
                                                        : NULL;
      if (!why) return 0;
      n = snprintf(buf, size, "%sDENY %016llx %s", kMagic, key, why);
      break;
    }
    case LAN_MSG_PING:
    case LAN_MSG_PONG:
      if (!in_range(m->ready, 0, 1)) return 0;
      n = snprintf(buf, size, "%s%s %016llx %lu %d", kMagic, m->type == LAN_MSG_PING ? "PING" : "PONG", key,
                   (unsigned long)m->seq, m->ready);
      break;
    case LAN_MSG_START:
      if (m->session < 1 || m->session > LAN_MAX_SESSION || !in_range(m->delay, 0, LAN_MAX_DELAY) ||
          !in_range(m->rollback, 0, LAN_MAX_ROLLBACK) || !in_range(m->players, 2, LAN_MAX_PLAYERS))
        return 0;
      n = snprintf(buf, size, "%sSTART %016llx %lu %d %d %d", kMagic, key, (unsigned long)m->session, m->delay,
                   m->rollback, m->players);
      break;
    case LAN_MSG_ACCEPT:
      if (m->session < 1 || m->session > LAN_MAX_SESSION) return 0;
      n = snprintf(buf, size, "%sACCEPT %016llx %lu", kMagic, key, (unsigned long)m->session);
      break;
    case LAN_MSG_BYE: n = snprintf(buf, size, "%sBYE %016llx", kMagic, key); break;
    default: return 0;
  }
  /* A result cut by size, or longer than the parser accepts, returns 0 with buf left empty. */
  if (n < 0 || (size_t)n >= size || (size_t)n > LAN_MSG_MAX_BYTES) {
    buf[0] = '\0';
    return 0;
  }
  return (size_t)n;
}

/* Length of the valid UTF-8 character at s (at most avail bytes), or 0. */
static size_t utf8_char(const unsigned char* s, size_t avail) {
  const unsigned char b = s[0];
  size_t need;
  uint32_t cp;
  /* ASCII is always one byte; the controls among it are replaced by lan_utf8_clean. */
  if (b < 0x80) return 1;
  /* 0xc0 and 0xc1 can only begin overlong two-byte forms and 0xf5 and up exceed U+10FFFF, so they
     are refused as lead bytes. */
  if (b >= 0xc2 && b <= 0xdf) need = 2, cp = b & 0x1fu;
  else if (b >= 0xe0 && b <= 0xef) need = 3, cp = b & 0x0fu;
  else if (b >= 0xf0 && b <= 0xf4) need = 4, cp = b & 0x07u;
  else return 0;
  /* A character cut off by the end of the input is invalid. */
  if (avail < need) return 0;
  for (size_t i = 1; i < need; ++i) {
    if ((s[i] & 0xc0) != 0x80) return 0;
    cp = cp << 6 | (s[i] & 0x3fu);
  }
  if ((need == 3 && cp < 0x800) || (need == 4 && (cp < 0x10000 || cp > 0x10ffff))) return 0; /* overlong, too big */
  if (cp >= 0xd800 && cp <= 0xdfff) return 0;                                                /* surrogate */
  /* U+0080 to U+009F count as invalid, so they too become U+FFFD. */
  if (cp >= 0x80 && cp < 0xa0) return 0;                                                     /* C1 control */
  return need;
}

size_t lan_utf8_clean(const char* in, size_t len, char* out, size_t size) {
  if (!out || size == 0) return 0;
  static const char kReplacement[] = "\xef\xbf\xbd";
  const unsigned char* s = (const unsigned char*)in;
  size_t o = 0;
  /* A null in yields an empty, terminated out. */
  for (size_t i = 0; in && i < len;) {
    size_t n = utf8_char(s + i, len - i);
    const char* piece = (const char*)s + i;
    size_t piece_len = n;
    /* An invalid byte or an ASCII control (below 0x20, or 0x7f) consumes one input byte and writes
       the three-byte U+FFFD; a lone 0xc3 becomes EF BF BD. */
    if (n == 0 || (n == 1 && (s[i] < 0x20 || s[i] == 0x7f))) {
      piece = kReplacement;
      piece_len = 3;
      n = 1;
    }
    /* size - 1 keeps room for the terminator, and a piece that does not fit ends the copy whole,
       never mid-character; with size 4, "ab\x01" yields "ab" alone. */
    if (o + piece_len > size - 1) break;
    memcpy(out + o, piece, piece_len);
    o += piece_len;
    i += n;
  }
  out[o] = '\0';
  return o;
}
