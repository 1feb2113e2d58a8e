// Small text helpers shared by the launcher's INI readers and writers.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_copy.h"

namespace tesselui::ini {

inline bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view trim_left(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  return s.substr(i);
}
inline std::string_view trim_right(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && is_space(s[n - 1])) --n;
  return s.substr(0, n);
}
inline std::string_view trim(std::string_view s) { return trim_left(trim_right(s)); }
inline std::string_view skip_blanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  return s.substr(i);
}
inline std::string_view trim_blanks_right(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && is_blank(s[n - 1])) --n;
  return s.substr(0, n);
}

inline char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string to_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = lower(c);
  return r;
}
inline bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}
inline bool istarts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}
inline std::string_view cut(std::string_view s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }

// Splits at line feeds, dropping a carriage return just before each. A final
// line without a line feed is kept; a trailing line feed adds no empty line.
inline std::vector<std::string> split_lines(std::string_view content) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t lf = content.find('\n', pos);
    if (lf == std::string_view::npos) {
      out.emplace_back(content.substr(pos));
      break;
    }
    size_t end = lf;
    if (end > pos && content[end - 1] == '\r') --end;
    out.emplace_back(content.substr(pos, end - pos));
    pos = lf + 1;
  }
  return out;
}

inline std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

using ::tesselui::copy_cut;
using ::tesselui::fixed_text;

// Base-10 integer that uses the whole text and fits in a long.
bool parse_long_strict(std::string_view s, long* out);
// The C library's atoi reading: leading blanks, optional sign, digits; 0 for
// none; saturates instead of overflowing.
long parse_long_lenient(std::string_view s);

}  // namespace tesselui::ini

namespace tesselui {

// The key writer on text in memory (launcher_ini_kv_write without the file):
// returns the new file content.
std::string ini_kv_apply(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace tesselui
