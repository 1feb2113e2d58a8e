// Copying text into fixed char arrays: cut to fit, always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tesselui {

// The longest prefix of text of at most limit bytes that does not end inside
// a UTF-8 character: a character that does not fit whole is left out rather
// than split into bytes that show as "?". Only the up to three continuation
// bytes of one character are given back, so other text is cut by bytes.
inline size_t utf8_cut_length(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  size_t n = limit;
  for (int back = 0; back < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80; ++back) --n;
  // A lead byte there starts the split character; anything else means the
  // text was not UTF-8 at this point: cut by bytes.
  return n < limit && (static_cast<unsigned char>(text[n]) & 0xC0) == 0xC0 ? n : limit;
}

// Copies text into dst, an array of size bytes: at most size - 1 bytes, then
// a terminator, cut at a UTF-8 character boundary; nothing happens for size 0.
inline void copy_cut(char* dst, size_t size, std::string_view text) {
  if (!dst || size == 0) return;
  const size_t n = utf8_cut_length(text, size - 1);
  if (n > 0) std::memcpy(dst, text.data(), n);  // an empty view may hold no pointer at all
  dst[n] = '\0';
}

template <size_t N>
void copy_cut(char (&dst)[N], std::string_view text) {
  copy_cut(dst, N, text);
}

// Text of a fixed array up to its terminator (or its whole size).
inline std::string_view fixed_text(const char* s, size_t size) {
  const void* nul = std::memchr(s, 0, size);
  return std::string_view(s, nul ? static_cast<size_t>(static_cast<const char*>(nul) - s) : size);
}

}  // namespace tesselui
