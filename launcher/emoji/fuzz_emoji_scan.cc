// Scans the input element by element from every reachable start and checks
// that each result lies inside the text and is found again from its own
// offset.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tesselui/emoji.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy so that ASan catches any read past the length.
  std::vector<char> text(data, data + size);
  const char* t = size ? text.data() : nullptr;
  size_t pos = 0, s = 0, n = 0;
  while (t && recomp_emoji_scan(t, size, pos, &s, &n)) {
    if (s < pos || n == 0 || n > size - s) std::abort();
    size_t s2 = 0, n2 = 0;
    if (!recomp_emoji_scan(t, size, s, &s2, &n2) || s2 != s || n2 != n) std::abort();
    pos = s + n;
  }
  // Odd starts, including ones inside a sequence and past the end.
  for (size_t start = 1; start <= size + 1; start += 7)
    if (recomp_emoji_scan(t ? t : "", size, start, &s, &n) && (s < start || n > size - s)) std::abort();
  char a, b;
  if (recomp_emoji_flags_code(t, size, &a, &b) && (a < 'A' || a > 'Z' || b < 'A' || b > 'Z')) std::abort();
  return 0;
}
