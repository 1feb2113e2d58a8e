// Lenient UTF-8 decoding, shared by the emoji scanner and the font atlas's
// glyph gathering: a lead byte with all its continuation bytes present
// decodes without further checks (overlong forms and surrogates pass);
// anything else is U+FFFD taking one byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesselui {

// One code point at pos (pos < n); *len receives the bytes taken. Inline:
// the emoji scanner calls it once per byte of every text it draws.
inline __attribute__((always_inline)) uint32_t utf8_decode_lenient(const uint8_t* s, size_t n, size_t pos, size_t* len) {
  const uint8_t b = s[pos];
  if (b < 0x80) {
    *len = 1;
    return b;
  }
  size_t need;
  uint32_t cp;
  if ((b & 0xE0) == 0xC0) {
    need = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    need = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    need = 3;
    cp = b & 0x07;
  } else {
    *len = 1;
    return 0xFFFD;
  }
  if (n - pos - 1 < need) {
    *len = 1;
    return 0xFFFD;
  }
  for (size_t i = 1; i <= need; ++i) {
    const uint8_t c = s[pos + i];
    if ((c & 0xC0) != 0x80) {
      *len = 1;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  *len = need + 1;
  return cp;
}

}  // namespace tesselui
