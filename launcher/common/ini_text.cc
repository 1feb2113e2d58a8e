/*
 * Parses decimal integers two ways: parse_long_strict copies the text so strtol gets a terminated
 * string, and accepts only when strtol uses every byte and the value fits a long;
 * parse_long_lenient reads like atoi but pins the magnitude at LONG_MAX.
 */
#include "common/ini_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tesselui::ini {

bool parse_long_strict(std::string_view s, long* out) {
  if (s.empty() || s.size() > 64) return false;
  std::string tmp(s);
  // An inner NUL would stop strtol early and let a prefix pass.
  if (tmp.find('\0') != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(tmp.c_str(), &end, 10);
  if (end == tmp.c_str() || *end != '\0' || errno == ERANGE) return false;
  *out = v;
  return true;
}

long parse_long_lenient(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    int d = s[i] - '0';
    if (v > (LONG_MAX - d) / 10) {
      v = LONG_MAX;
      continue;
    }
    v = v * 10 + d;
  }
  return neg ? -v : v;
}

}  // namespace tesselui::ini
