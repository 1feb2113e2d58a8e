// Fuzz input: one datagram for the LAN lobby's parser. A message that parses
// must hold only in-range values and clean names, and must read back the
// same after being written out again.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lan_protocol.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool clean_utf8(const char* s) {
  char again[LAN_NAME_BYTES];
  const size_t n = std::strlen(s);
  return lan_utf8_clean(s, n, again, sizeof again) == n && std::memcmp(again, s, n) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy so that ASan sees the exact bounds.
  std::vector<char> in(data, data + size);
  LanMsg m;
  if (!lan_msg_parse(in.data(), in.size(), &m)) return 0;
  check(m.ready == 0 || m.ready == 1);
  check(std::strlen(m.name) < LAN_NAME_BYTES && clean_utf8(m.name));
  if (m.type == LAN_MSG_START)
    check(m.session >= 1 && m.session <= LAN_MAX_SESSION && m.delay >= 0 && m.delay <= LAN_MAX_DELAY &&
          m.rollback >= 0 && m.rollback <= LAN_MAX_ROLLBACK && m.players >= 2 && m.players <= LAN_MAX_PLAYERS);
  char out[LAN_MSG_MAX_BYTES + 1];
  const size_t n = lan_msg_format(&m, out, sizeof out);
  check(n > 0);
  LanMsg back;
  check(lan_msg_parse(out, n, &back) == 1);
  check(back.type == m.type && back.key == m.key && back.token == m.token &&
        back.challenge == m.challenge && back.seq == m.seq &&
        back.session == m.session && back.ready == m.ready && back.slot == m.slot && back.delay == m.delay &&
        back.rollback == m.rollback && back.players == m.players && back.reason == m.reason &&
        std::strcmp(back.password, m.password) == 0 && std::strcmp(back.name, m.name) == 0);
  return 0;
}
