// Scans the input element by element and checks each result: inside the
// text, found again from its own offset, and equal to a scan without the
// shortcuts (an element tried at every code point). Odd starts, inside a
// sequence and past the end, are compared the same way.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace {

bool reference_scan(const uint8_t* s, size_t n, size_t start, size_t* found, size_t* length) {
  for (size_t pos = start; pos < n;) {
    size_t total = tesselui::emoji_element(s, n, pos);
    if (total) {
      for (;;) {
        const size_t at = pos + total;
        size_t jl;
        if (at >= n || tesselui::utf8_decode(s, n, at, &jl) != tesselui::kZeroWidthJoiner || at + jl >= n) break;
        const size_t next = tesselui::emoji_element(s, n, at + jl);
        if (!next) break;
        total += jl + next;
      }
      *found = pos;
      *length = total;
      return true;
    }
    size_t len;
    tesselui::utf8_decode(s, n, pos, &len);
    pos += len;
  }
  return false;
}

void check(const char* t, size_t size, size_t start) {
  size_t s = 0, n = 0, rs = 0, rn = 0;
  const bool got = recomp_emoji_scan(t, size, start, &s, &n) == 1;
  const bool want = reference_scan(reinterpret_cast<const uint8_t*>(t), size, start, &rs, &rn);
  if (got != want || (got && (s != rs || n != rn))) std::abort();
  if (got && (s < start || n == 0 || n > size - s)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy so that ASan catches any read past the length.
  std::vector<char> text(data, data + size);
  const char* t = size ? text.data() : "";
  size_t pos = 0, s = 0, n = 0;
  while (recomp_emoji_scan(t, size, pos, &s, &n)) {
    check(t, size, pos);
    size_t s2 = 0, n2 = 0;
    if (!recomp_emoji_scan(t, size, s, &s2, &n2) || s2 != s || n2 != n) std::abort();
    pos = s + n;
  }
  check(t, size, pos);
  const size_t step = size / 16 > 7 ? size / 16 : 7;
  for (size_t start = 1; start <= size + 1; start += step) check(t, size, start);
  char a, b;
  if (recomp_emoji_flags_code(t, size, &a, &b) && (a < 'A' || a > 'Z' || b < 'A' || b > 'Z')) std::abort();
  return 0;
}
