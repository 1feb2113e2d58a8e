// Copying text into fixed char arrays: cut to fit, always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tesselui {

// Copies text into dst, an array of size bytes: at most size - 1 bytes, then
// a terminator. The cut is by bytes; nothing happens for size 0.
inline void copy_cut(char* dst, size_t size, std::string_view text) {
  if (!dst || size == 0) return;
  const size_t n = text.size() < size - 1 ? text.size() : size - 1;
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
