// The engine behind the consoles' keyboard binding files: one table of
// codes per console (players x inputs, in one or two slots) with its
// defaults, and the read and write steps the files share. Each console's
// source holds only its own tables (names, defaults, header) and what its
// format alone does.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tesselui {

// One console's bindings: Slots tables of Players x Inputs entries, the
// defaults they return to, and whether the file has been read yet. Built at
// compile time, so the host may read the tables before any call.
template <class T, int Players, int Inputs, int Slots = 1>
struct BindTable {
  static constexpr int kPlayers = Players;
  static constexpr int kInputs = Inputs;
  static constexpr int kSlots = Slots;

  // default_of(slot, player, input) gives each entry's default.
  template <class F>
  constexpr explicit BindTable(F default_of) {
    for (int s = 0; s < Slots; ++s)
      for (int p = 0; p < Players; ++p)
        for (int i = 0; i < Inputs; ++i) now[s][p][i] = defaults[s][p][i] = default_of(s, p, i);
  }

  T& at(int player, int input, int slot = 0) { return now[slot][player][input]; }
  static constexpr bool has(int player, int input, int slot = 0) {
    return player >= 0 && player < Players && input >= 0 && input < Inputs && slot >= 0 && slot < Slots;
  }
  // The entry, or none outside the table.
  T get(int player, int input, int slot = 0, T none = T{}) const {
    return has(player, input, slot) ? now[slot][player][input] : none;
  }
  void reset_player(int player) {
    for (int s = 0; s < Slots; ++s)
      for (int i = 0; i < Inputs; ++i) now[s][player][i] = defaults[s][player][i];
  }
  void reset() {
    for (int p = 0; p < Players; ++p) reset_player(p);
  }
  // Reads the file on first use: load(path) fills the table and sets loaded.
  template <class Load>
  void ensure(const char* path, Load load) {
    if (!loaded) load(path);
  }
  // Every entry empty (T{}), as before any load.
  void clear() {
    for (auto& slot : now)
      for (auto& row : slot)
        for (T& v : row) v = T{};
  }

  T now[Slots][Players][Inputs] = {};
  T defaults[Slots][Players][Inputs] = {};
  bool loaded = false;
};

// path, or the console's own file name when the game gives none.
inline const char* path_or(const char* path, const char* fallback) { return (path && *path) ? path : fallback; }

// Index of name in names[0..count), or -1.
int name_index(const char* const* names, int count, std::string_view name);

// Whether the writers may replace the file: not when it exists but cannot
// be read, since the tables then hold defaults, not the user's bindings.
bool file_replaceable(const char* path);

// How a keyboard file numbers its [playerN] sections.
enum class PlayerNumbers {
  kExact,        // "player1" .. "playerN" only
  kLeadingZeros  // also "player01"
};

// One key line: its player (0-based; -1 in any other section or before the
// first), its section's name, key and value.
using PlayerLine =
    std::function<void(int player, std::string_view section, std::string_view key, std::string_view value)>;

// Walks the key lines of a keyboard file with [playerN] sections, keys case
// folded.
void for_each_player_line(std::string_view content, int players, PlayerNumbers numbers, const PlayerLine& on_line);

// Lines "name = key" of a keyboard file, in the given order of inputs, the
// names padded to width; a second key follows as ", key" when set. mouse
// lets codes 513..517 be named "Mouse1".."Mouse5".
std::string bind_lines(const char* const* names, const int* order, int count, int width, const int* primary,
                       const int* second, bool mouse);

// Whether line sets key: key, then optional blanks and "=", after blanks.
bool line_has_key(std::string_view line, std::string_view key);

}  // namespace tesselui
