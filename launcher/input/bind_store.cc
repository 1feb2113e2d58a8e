/*
 * Shared steps of the keyboard binding files: mapping "[playerN]" headers to player indexes,
 * walking key lines with the player each belongs to, writing padded "name = key" lines, and
 * spotting a line that sets a given key.
 */
#include "input/bind_store.h"

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "input/key_names.h"

namespace tesselui {
namespace {

// The player of a section name, or -1.
int section_player(std::string_view name, int players, PlayerNumbers numbers) {
  constexpr std::string_view kPrefix = "player";
  if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return -1;
  const std::string_view digits = name.substr(kPrefix.size());
  // Only the exact texts "1".."players" match, so "player01" gives -1 here.
  if (numbers == PlayerNumbers::kExact) {
    for (int p = 0; p < players; ++p)
      if (digits == std::to_string(p + 1)) return p;
    return -1;
  }
  long n = 0;
  // Only decimal digits pass, so signs and blanks never reach the parser; "player02" with 4
  // players gives 1.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos || !ini::parse_long_strict(digits, &n) ||
      n < 1 || n > players)
    return -1;
  return static_cast<int>(n - 1);
}

}  // namespace

int name_index(const char* const* names, int count, std::string_view name) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i;
  return -1;
}

bool file_replaceable(const char* path) {
  std::string old;
  return read_whole_file(path, &old) != ReadStatus::kUnreadable;
}

void for_each_player_line(std::string_view content, int players, PlayerNumbers numbers, const PlayerLine& on_line) {
  // Lines before any header, or under a header that names no player, report player -1.
  int player = -1;
  ini::Scanner scan(content, {.piece_size = 256, .fold_key_case = true});
  for (ini::Entry e; scan.next(&e);) {
    if (e.header)
      player = section_player(e.section, players, numbers);
    else
      on_line(player, e.section, e.key, e.value);
  }
}

std::string bind_lines(const char* const* names, const int* order, int count, int width, const int* primary,
                       const int* second, bool mouse) {
  std::string out;
  for (int n = 0; n < count; ++n) {
    const int i = order ? order[n] : n;
    std::string name = names[i];
    // With width 6, "A" becomes "A     = key".
    if (static_cast<int>(name.size()) < width) name.resize(static_cast<size_t>(width), ' ');
    out += name + " = " + key_name_of(primary[i], mouse);
    // A second code of 0 means none.
    if (second && second[i]) out += ", " + key_name_of(second[i], mouse);
    out += "\n";
  }
  return out;
}

bool line_has_key(std::string_view line, std::string_view key) {
  line = ini::skip_blanks(line);
  if (line.substr(0, key.size()) != key) return false;
  line = ini::skip_blanks(line.substr(key.size()));
  // Requiring '=' after the key keeps key "up" from matching "upper = x".
  return !line.empty() && line[0] == '=';
}

}  // namespace tesselui
