/*
 * Holds the Genesis and Game Boy keyboard and pad bindings in static tables and keeps them in step
 * with each game's settings file. Each extern C getter or setter first calls ensure with its init
 * function; init resets the tables to defaults, reads the file over them and sets the loaded flag.
 * Setters then change one entry and rewrite the file. The Genesis writer rewrites only one
 * player's [input.pN] section and keeps every other line as it was, while the Game Boy writer
 * replaces or appends keyboard.<action>.<slot> lines anywhere in its file. Game Boy keys are made
 * unique after each load and on each set, so one scancode drives one place.
 */
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "input/bind_store.h"
#include "input/console_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"

namespace tesselui {
namespace {

// ---- Genesis ----

constexpr int kGenPlayers = TUI_GENESIS_PLAYERS;
constexpr int kGenButtons = TUI_GENESIS_BUTTONS;

// A Genesis pad source: kind 0 is none, 1 is a button at index, and 2 is an axis at index with
// direction -1 or +1 (0 otherwise). These match the none, button:N and axis:N:± forms that
// pad_text writes.
struct PadSource {
  int32_t kind;
  int32_t index;
  int32_t direction;
};

const char* const kGenKeyName[kGenButtons] = {"Up", "Down", "Left", "Right", "A", "B",
                                              "C",  "Start", "X",   "Y",     "Z", "Mode"};
constexpr int kGenDefaultKeyP1[kGenButtons] = {
    SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_Z, SDL_SCANCODE_X,
    SDL_SCANCODE_C,  SDL_SCANCODE_RETURN, SDL_SCANCODE_A,  SDL_SCANCODE_S,     SDL_SCANCODE_D, SDL_SCANCODE_BACKSPACE};
constexpr int kGenDefaultKeyP2[kGenButtons] = {
    SDL_SCANCODE_I,     SDL_SCANCODE_K,      SDL_SCANCODE_J, SDL_SCANCODE_L, SDL_SCANCODE_N, SDL_SCANCODE_M,
    SDL_SCANCODE_COMMA, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_U, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_SLASH};
constexpr int kGenDefaultPad[kGenButtons] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};

// Keys: players 1 and 2 have their own, the others start unbound. Pads:
// every player starts on the same buttons. The key table's flag says
// whether the file has been read.
constinit BindTable<int, kGenPlayers, kGenButtons> s_key([](int, int p, int b) {
  return p == 0 ? kGenDefaultKeyP1[b] : p == 1 ? kGenDefaultKeyP2[b] : 0;
});
constinit BindTable<PadSource, kGenPlayers, kGenButtons> s_pad([](int, int, int b) {
  return PadSource{1, kGenDefaultPad[b], 0};
});

const char* gen_path(const char* path) { return path_or(path, "settings.ini"); }

// Clamps a parsed long to the 32-bit int range, so a value past INT32_MAX stores INT32_MAX instead
// of wrapping.
int to_int(long v) { return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

void gen_load_ini(const char* path) {
  std::string content;
  if (read_whole_file(path, &content) != ReadStatus::kOk) return;
  // Stays -1 until a [input.pN] header with N from 1 to kGenPlayers is seen; lines before it and
  // lines in other sections are skipped.
  int player = -1;
  ini::Scanner scan(content, {.piece_size = 512,
                              .line = {ini::kBlanks, ini::kBlanksAndBreaks},
                              .key = {ini::kBlanks, ini::kBlanks},
                              .value = {ini::kBlanks, ini::kBlanks}});
  for (ini::Entry e; scan.next(&e);) {
    if (e.header) {
      // Any header resets player first, so an unknown section after a known one does not feed its
      // lines to the previous player.
      player = -1;
      for (int p = 0; p < kGenPlayers; ++p)
        if (e.section == "input.p" + std::to_string(p + 1)) player = p;
      continue;
    }
    if (player < 0) continue;
    const std::string_view key = e.key, value = e.value;
    for (int b = 0; b < kGenButtons; ++b) {
      if (key == std::string("key.") + kGenKeyName[b]) {
        s_key.at(player, b) = to_int(ini::parse_long_lenient(value));
      } else if (key == std::string("pad.") + kGenKeyName[b]) {
        PadSource& src = s_pad.at(player, b);
        // Reset before parsing: a pad value that is neither button: nor axis: leaves the button
        // unbound rather than on its old source.
        src = {0, 0, 0};
        if (value.substr(0, 7) == "button:") {
          src = {1, to_int(ini::parse_long_lenient(value.substr(7))), 0};
        } else if (value.substr(0, 5) == "axis:") {
          // The character after the last colon picks the sign. In "axis:3:-" the last colon is at
          // 6 and '-' is at 7, giving -1; in "axis:3" the colon is at 4 and '3' follows it, giving
          // +1.
          size_t last = value.rfind(':');
          bool neg = last + 1 < value.size() && value[last + 1] == '-';
          src = {2, to_int(ini::parse_long_lenient(value.substr(5))), neg ? -1 : 1};
        }
      }
    }
  }
}

std::string pad_text(const PadSource& s) {
  char buf[48];
  if (s.kind == 1) std::snprintf(buf, sizeof buf, "button:%d", static_cast<int>(s.index));
  else if (s.kind == 2) std::snprintf(buf, sizeof buf, "axis:%d:%c", static_cast<int>(s.index), s.direction < 0 ? '-' : '+');
  else return "none";
  return buf;
}

// Only an unreadable file stops the write, so a missing file is created with just this player's
// section.
void gen_write_player(const char* path, int player) {
  std::string content;
  // A file we could not read is never replaced: the game's settings live there.
  if (read_whole_file(path, &content) == ReadStatus::kUnreadable) return;
  // Whole lines: a long line of the game's own settings must come back intact.
  std::vector<std::string> lines;
  for (std::string& l : ini::split_lines(content)) {
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back();
    lines.push_back(std::move(l));
  }
  const std::string header = "[input.p" + std::to_string(player + 1) + "]";
  std::vector<std::pair<std::string, std::string>> binds;  // key, full line
  for (int b = 0; b < kGenButtons; ++b) {
    std::string k = std::string("key.") + kGenKeyName[b];
    binds.emplace_back(k, k + " = " + std::to_string(s_key.at(player, b)));
  }
  for (int b = 0; b < kGenButtons; ++b) {
    std::string k = std::string("pad.") + kGenKeyName[b];
    binds.emplace_back(k, k + " = " + pad_text(s_pad.at(player, b)));
  }
  size_t start = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (ini::skip_blanks(lines[i]).substr(0, header.size()) == header) {
      start = i;
      break;
    }
  if (start == lines.size()) {
    // A new section gets one blank line before it unless the file is empty or already ends in a
    // blank line.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.push_back(header);
    for (auto& kv : binds) lines.push_back(kv.second);
  } else {
    size_t end = start + 1;
    while (end < lines.size() && ini::skip_blanks(lines[end]).substr(0, 1) != "[") ++end;
    for (auto& kv : binds) {
      bool done = false;
      for (size_t i = start + 1; i < end && !done; ++i)
        if (line_has_key(lines[i], kv.first)) {
          lines[i] = kv.second;
          done = true;
        }
      if (done) continue;
      // A key not yet in the section goes before the section's trailing blank lines, so the gap
      // before the next header stays last. end grows so that later keys search and insert within
      // the enlarged section.
      size_t at = end;
      while (at > start + 1 && lines[at - 1].empty()) --at;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), kv.second);
      ++end;
    }
  }
  write_file_atomic(path, ini::join_lines(lines));
}

// ---- Game Boy ----

constexpr int kGbButtons = TUI_GB_BUTTONS;
constexpr int kGbSlots = TUI_GB_SLOTS;
// Exclusive upper bound for any Game Boy scancode stored on load or on set.
constexpr int kGbMaxScancode = 512;

const char* const kGbActionName[kGbButtons] = {"up", "down", "left", "right", "a", "b", "start", "select"};
constexpr int kGbDefaults[kGbButtons][kGbSlots] = {
    {SDL_SCANCODE_UP, SDL_SCANCODE_W},      {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
    {SDL_SCANCODE_Z, SDL_SCANCODE_J},       {SDL_SCANCODE_X, SDL_SCANCODE_K},
    {SDL_SCANCODE_RETURN, 0},               {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_RSHIFT}};

// One player; slot s of button b is now[s][0][b].
constinit BindTable<int, 1, kGbButtons, kGbSlots> s_gb([](int s, int, int b) { return kGbDefaults[b][s]; });

// Every Game Boy access goes to player row 0. b and s are not range-checked here, so public
// callers check with has first.
int& gb_bind(int b, int s) { return s_gb.at(0, b, s); }

// Builds the file key for a place; e.g. button 4, slot 1 gives keyboard.a.1.
std::string gb_key(int b, int s) { return std::string("keyboard.") + kGbActionName[b] + "." + std::to_string(s); }

void gb_load_prefs(const char* path) {
  std::string content;
  if (read_whole_file(path, &content) != ReadStatus::kOk) return;
  // No sections: a line that starts with "[" is read as any other.
  ini::Scanner scan(content, {.piece_size = 256,
                              .line = {ini::kBlanks, ""},
                              .headers = false,
                              .key = {"", ini::kSpaces},
                              .value = {ini::kBlanks, ini::kSpaces}});
  for (ini::Entry e; scan.next(&e);) {
    const std::string_view key = e.key, value = e.value;
    for (int b = 0; b < kGbButtons; ++b)
      for (int s = 0; s < kGbSlots; ++s) {
        // Each entry is compared with every place's key, so a key that names no place changes
        // nothing.
        if (key != gb_key(b, s)) continue;
        long n = 0;
        if (value == "none") {
          gb_bind(b, s) = 0;
        } else if (value.substr(0, 4) == "key:" && value.size() > 4 && value[4] >= '0' && value[4] <= '9' &&
                   ini::parse_long_strict(value.substr(4), &n) && n < kGbMaxScancode) {
          // Codes the game indexes its keyboard state with stay within it.
          gb_bind(b, s) = static_cast<int>(n);
        }
      }
  }
}

void gb_write_prefs(const char* path) {
  if (!path || !*path) return;
  std::string content;
  if (read_whole_file(path, &content) == ReadStatus::kUnreadable) return;
  std::vector<std::string> lines = ini::split_lines(content);
  for (int b = 0; b < kGbButtons; ++b)
    for (int s = 0; s < kGbSlots; ++s) {
      std::string key = gb_key(b, s);
      // 0 is written as none and any other code as key:N, the two forms the loader accepts.
      std::string line = key + (gb_bind(b, s) ? "=key:" + std::to_string(gb_bind(b, s)) : "=none");
      bool done = false;
      // Only the first line with the key is replaced; a key absent from the file is appended at
      // its end.
      for (std::string& l : lines)
        if (line_has_key(l, key)) {
          l = line;
          done = true;
          break;
        }
      if (!done) lines.push_back(line);
    }
  write_file_atomic(path, ini::join_lines(lines));
}

// Each key drives one place only. A key the user chose (not that place's
// default) wins over a default; among equals the first place wins.
void gb_make_unique() {
  // For each bound place, pass 0 looks for the first holder of the same code, in button-then-slot
  // order, whose code is not its default. Pass 1 runs only when pass 0 found none and takes the
  // first holder for which it is the default. Every other holder is cleared. E.g. with W also put
  // on a slot 0, pass 0 keeps a slot 0, and up slot 1, whose default is W, becomes 0.
  for (int b = 0; b < kGbButtons; ++b)
    for (int s = 0; s < kGbSlots; ++s) {
      const int sc = gb_bind(b, s);
      if (sc == 0) continue;
      int keep_b = -1, keep_s = -1;
      for (int pass = 0; pass < 2 && keep_b < 0; ++pass)
        for (int b2 = 0; b2 < kGbButtons && keep_b < 0; ++b2)
          for (int s2 = 0; s2 < kGbSlots && keep_b < 0; ++s2) {
            if (gb_bind(b2, s2) != sc) continue;
            bool is_default = kGbDefaults[b2][s2] == sc;
            if ((pass == 0) != is_default) keep_b = b2, keep_s = s2;
          }
      for (int b2 = 0; b2 < kGbButtons; ++b2)
        for (int s2 = 0; s2 < kGbSlots; ++s2)
          if (gb_bind(b2, s2) == sc && (b2 != keep_b || s2 != keep_s)) gb_bind(b2, s2) = 0;
    }
}

}  // namespace
}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Clears both Genesis tables and the loaded flag that init sets.
void tui_genesis_binds_reset_for_testing(void) {
  s_key.clear();
  s_pad.clear();
  s_key.loaded = false;
}

// Starts from defaults before reading, so bindings absent from the file go back to their defaults
// on every init.
void tui_genesis_binds_init(const char* path) {
  s_key.reset();
  s_pad.reset();
  gen_load_ini(gen_path(path));
  s_key.loaded = true;
}

int tui_genesis_binds_get_key(const char* path, int player, int button) {
  s_key.ensure(path, tui_genesis_binds_init);
  return s_key.get(player, button);
}

int tui_genesis_binds_get_pad(const char* path, int player, int button, int* kind, int* index, int* direction) {
  // Pad calls check s_key's flag too, because init loads both tables but sets the flag only on
  // s_key.
  s_key.ensure(path, tui_genesis_binds_init);
  const PadSource src = s_pad.get(player, button);
  if (kind) *kind = src.kind;
  if (index) *index = src.index;
  if (direction) *direction = src.direction;
  return src.direction;
}

void tui_genesis_binds_set_key(const char* path, int player, int button, int scancode) {
  s_key.ensure(path, tui_genesis_binds_init);
  // An out-of-range player or button changes nothing and writes nothing.
  if (!s_key.has(player, button)) return;
  s_key.at(player, button) = scancode;
  gen_write_player(gen_path(path), player);
}

void tui_genesis_binds_set_pad(const char* path, int player, int button, int kind, int index, int direction) {
  s_key.ensure(path, tui_genesis_binds_init);
  if (!s_pad.has(player, button)) return;
  // The direction is kept only for kind 2 and forced to -1 or +1; e.g. kind 2 with direction -5
  // stores -1, and kind 1 stores 0.
  s_pad.at(player, button) = {kind, index, kind == 2 ? (direction < 0 ? -1 : 1) : 0};
  gen_write_player(gen_path(path), player);
}

void tui_genesis_binds_reset(const char* path, int player) {
  s_key.ensure(path, tui_genesis_binds_init);
  if (player < 0 || player >= kGenPlayers) return;
  // Only this player returns to defaults, and only its section is rewritten.
  s_key.reset_player(player);
  s_pad.reset_player(player);
  gen_write_player(gen_path(path), player);
}

void tui_gb_binds_reset_for_testing(void) {
  s_gb.clear();
  s_gb.loaded = false;
}

void tui_gb_binds_init(const char* path) {
  s_gb.reset();
  // With no path the prefs file is not read, but gb_make_unique still runs over the defaults.
  if (path && *path) gb_load_prefs(path);
  gb_make_unique();
  s_gb.loaded = true;
}

int tui_gb_binds_get(const char* path, int button) { return tui_gb_binds_get_slot(path, button, 0); }

int tui_gb_binds_get_slot(const char* path, int button, int slot) {
  s_gb.ensure(path, tui_gb_binds_init);
  return s_gb.get(0, button, slot);
}

void tui_gb_binds_set_slot(const char* path, int button, int slot, int scancode) {
  s_gb.ensure(path, tui_gb_binds_init);
  if (!s_gb.has(0, button, slot)) return;
  // 0 is accepted and unbinds the slot; negative codes and codes of 512 and above are ignored.
  if (scancode < 0 || scancode >= kGbMaxScancode) return;
  // A nonzero key is first removed from every button and slot so the new place is its only holder;
  // 0 clears nothing else.
  if (scancode != 0)
    for (auto& slot_table : s_gb.now)
      for (int& v : slot_table[0])
        if (v == scancode) v = 0;
  gb_bind(button, slot) = scancode;
  gb_write_prefs(path);
}

void tui_gb_binds_set(const char* path, int button, int scancode) { tui_gb_binds_set_slot(path, button, 0, scancode); }

void tui_gb_binds_reset(const char* path) {
  s_gb.ensure(path, tui_gb_binds_init);
  // Returns every slot to its default and writes a line for every button and slot.
  s_gb.reset();
  gb_write_prefs(path);
}

}  // extern "C"
