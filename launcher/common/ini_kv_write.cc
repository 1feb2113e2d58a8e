#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/ini_text.h"

namespace tesselui {
namespace {

bool is_header(std::string_view line) {
  line = ini::skip_blanks(line);
  return !line.empty() && line[0] == '[';
}

// "key" then optional blanks then "=", at the start of s (key ignoring case).
bool starts_with_key(std::string_view s, std::string_view key) {
  if (!ini::istarts_with(s, key)) return false;
  s = ini::skip_blanks(s.substr(key.size()));
  return !s.empty() && s[0] == '=';
}

bool is_blank_line(std::string_view s) { return ini::skip_blanks(s).empty(); }

}  // namespace

std::string ini_kv_apply(std::string_view content, std::string_view section, std::string_view key,
                         std::string_view value) {
  // The C writer formats into fixed buffers; keep its limits.
  std::string new_line = std::string(key) + " = " + std::string(value);
  if (new_line.size() > 767) new_line.resize(767);
  std::string header = "[" + std::string(section) + "]";
  if (header.size() > 95) header.resize(95);

  std::vector<std::string> lines = ini::split_lines(content);
  if (lines.empty()) return header + "\n" + new_line + "\n";

  size_t start = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view l = ini::skip_blanks(lines[i]);
    if (l.empty() || l[0] != '[') continue;
    std::string_view name = l.substr(1);
    size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    if (ini::iequals(name, section)) {
      start = i;
      break;
    }
  }
  if (start == lines.size()) {
    if (!lines.back().empty()) lines.emplace_back();
    lines.push_back(header);
    lines.push_back(new_line);
    return ini::join_lines(lines);
  }
  size_t end = start + 1;
  while (end < lines.size() && !is_header(lines[end])) ++end;

  for (size_t i = start + 1; i < end; ++i) {
    std::string_view l = ini::skip_blanks(lines[i]);
    if (!l.empty() && l[0] != '#' && starts_with_key(l, key)) {
      lines[i] = new_line;
      return ini::join_lines(lines);
    }
  }
  for (size_t i = start + 1; i < end; ++i) {
    std::string_view l = ini::skip_blanks(lines[i]);
    if (l.empty() || l[0] != '#') continue;
    if (starts_with_key(ini::skip_blanks(l.substr(1)), key)) {
      lines[i] = new_line;
      return ini::join_lines(lines);
    }
  }
  size_t at = start + 1;
  for (size_t i = start + 1; i < end; ++i)
    if (!is_blank_line(lines[i])) at = i + 1;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), new_line);
  return ini::join_lines(lines);
}

}  // namespace tesselui

extern "C" void launcher_ini_kv_write(const char* path, const char* section, const char* key, const char* value) {
  using namespace tesselui;
  if (!path || !*path || !section || !key) return;
  if (!value) value = "";
  // A line break inside a name or value would plant extra lines (another
  // section or key) in the file.
  for (const char* t : {section, key, value})
    if (std::strpbrk(t, "\r\n")) return;
  std::string content;
  // An existing file that cannot be read is never replaced: that would drop
  // all of its other lines.
  if (read_whole_file(path, &content) == ReadStatus::kUnreadable) return;
  write_file_atomic(path, ini_kv_apply(content, section, key, value));
}
