/*
 * Stores gamepad mappings for several console families in INI files. Each family is a constant
 * PadSpec holding its button keys, default SDL controller sources, d-pad range and file header.
 * ensure_init finds or claims a PadStore slot for the spec. It loads the file into a base
 * [mapping] table plus per-GUID profiles, repairs d-pad directions left on one source, and
 * rewrites the file when it is missing, repaired or lacks the spec's upgrade markers. Most entry
 * points call ensure_init, change a profile, then call write_ini. write_ini keeps lines outside
 * the sections it owns and regenerates those. A macro at the end gives each family prefixed C
 * entry points.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "common/text_copy.h"
#include "input/pad_binds_internal.h"

namespace tesselui {
namespace {

// Field sizes include the terminator, so stored text is cut one character short. A bind source,
// for example, keeps at most 47 characters.
constexpr int kBindLen = 48;
constexpr int kGuidLen = 40;
constexpr int kNameLen = 64;
constexpr int kPathLen = 1024;

// Keys and defaults are matched by index: "triangle" defaults to the SDL source "y".
const char* const kPsxKeys[] = {"up",    "down",   "left",   "right",  "triangle", "circle",  "cross", "square",
                                "l1",    "l2",     "r1",     "r2",     "l3",       "r3",      "start", "select",
                                "ls_up", "ls_down", "ls_left", "ls_right", "rs_up", "rs_down", "rs_left", "rs_right"};
const char* const kPsxDefaults[] = {"dpup",        "dpdown",      "dpleft",     "dpright",       "y",
                                    "b",           "a",           "x",          "leftshoulder",  "lefttrigger",
                                    "rightshoulder", "righttrigger", "leftstick", "rightstick",  "start",
                                    "back",        "lefty-",      "lefty+",     "leftx-",        "leftx+",
                                    "righty-",     "righty+",     "rightx-",    "rightx+"};
// Null-terminated. A file with no line starting with ls_ or rs_ counts as older and is rewritten
// in full.
const char* const kPsxMarkers[] = {"ls_", "rs_", nullptr};

const char* const kSnesKeys[] = {"up", "down", "left", "right", "select", "start", "a", "b", "x", "y", "l", "r"};
// SNES A takes the SDL source b and B takes a, and X and Y swap likewise, so each lands on the
// face button in the same position.
const char* const kSnesDefaults[] = {"dpup", "dpdown", "dpleft", "dpright", "back", "start",
                                     "b",    "a",      "y",      "x",       "leftshoulder", "rightshoulder"};

// Game Boy Advance: A and B sit where a SNES pad has them (A the right-hand
// face button), so both families bind them alike.
const char* const kGbaKeys[] = {"up", "down", "left", "right", "a", "b", "l", "r", "start", "select"};
const char* const kGbaDefaults[] = {"dpup", "dpdown", "dpleft", "dpright", "b", "a", "leftshoulder", "rightshoulder",
                                    "start", "back"};

const char* const kN64Keys[] = {"a",     "b",      "z",      "start",   "dpad_up",  "dpad_down",
                                "dpad_left", "dpad_right", "l", "r",    "c_up",     "c_down",
                                "c_left", "c_right", "stick_up", "stick_down", "stick_left", "stick_right"};
// Z reads the left trigger axis in its positive direction, the C buttons read the right stick, and
// the N64 stick reads the left stick.
const char* const kN64Defaults[] = {"a",       "b",       "lefttrigger+", "start",   "dpup",   "dpdown",
                                    "dpleft",  "dpright", "leftshoulder", "rightshoulder", "righty-", "righty+",
                                    "rightx-", "rightx+", "lefty-",       "lefty+",  "leftx-", "leftx+"};

// One remembered controller. An empty bind means unbound and is written as none. name_custom marks
// a user-chosen name that tui_pad_binds_remember must not replace. deadzone is a percentage from 0
// to 100.
struct PadProfile {
  char guid[kGuidLen];
  char name[kNameLen];
  int32_t name_custom;
  int32_t deadzone;
  char binds[TUI_PAD_MAX_BUTTONS][kBindLen];
  int32_t in_use;
};

// base holds the [mapping] section, which seeds each newly claimed profile. loaded and path let
// ensure_init skip a reload when the same path is asked for again.
struct PadStore {
  const PadSpec* spec;
  char base[TUI_PAD_MAX_BUTTONS][kBindLen];
  PadProfile profiles[TUI_PAD_MAX_PROFILES];
  int32_t loaded;
  char path[kPathLen];
};

// One store per spec, claimed on first use; a null spec marks a free slot.
PadStore s_stores[TUI_PAD_MAX_STORES];

// Clamped so a spec can never index past the fixed binds arrays.
int button_count(const PadSpec* spec) { return std::clamp(spec->button_count, 0, TUI_PAD_MAX_BUTTONS); }

// Names go into "guid = name" lines; a line break would split the line.
void set_name(char* dst, std::string_view s) {
  // Cut to 63 characters first, then line breaks become spaces.
  std::string clean(ini::cut(s, kNameLen - 1));
  for (char& c : clean)
    if (c == '\r' || c == '\n') c = ' ';
  copy_cut(dst, kNameLen, clean);
}

// GUIDs become section names and keys; refuse what would break the file.
bool guid_ok(const char* guid) {
  // Rejects null, empty, a leading blank, and any CR, LF, bracket or "=". For example, "ab]cd"
  // would end a section header early.
  return guid && *guid && !std::strpbrk(guid, "\r\n[]=") && !ini::is_space(guid[0]);
}

PadProfile* find_profile(PadStore* st, const char* guid) {
  // A null or empty GUID never matches.
  if (!guid || !*guid) return nullptr;
  // Stored GUIDs are cut to the field; compare the same way. Case is
  // ignored: the file gives GUIDs back lower-cased, while a caller may
  // spell the same pad in upper case.
  std::string_view want = ini::cut(guid, kGuidLen - 1);
  for (PadProfile& p : st->profiles)
    if (p.in_use && ini::iequals(want, p.guid)) return &p;
  return nullptr;
}

// Returns the existing profile, or claims the first free slot: spec defaults first, then each
// non-empty base entry on top. An empty base entry therefore leaves the spec default in place.
// Returns null for a rejected GUID or when all TUI_PAD_MAX_PROFILES slots are taken.
PadProfile* alloc_map(PadStore* st, const char* guid) {
  if (!guid_ok(guid)) return nullptr;
  if (PadProfile* p = find_profile(st, guid)) return p;
  std::string_view cut_guid = ini::cut(guid, kGuidLen - 1);
  for (PadProfile& p : st->profiles) {
    if (p.in_use) continue;
    // Clears whatever a deleted profile left in the slot.
    std::memset(&p, 0, sizeof p);
    p.in_use = 1;
    p.deadzone = st->spec->default_deadzone;
    copy_cut(p.guid, kGuidLen, cut_guid);
    for (int i = 0; i < button_count(st->spec); ++i) {
      copy_cut(p.binds[i], kBindLen, st->spec->default_sources[i]);
      if (st->base[i][0]) copy_cut(p.binds[i], kBindLen, st->base[i]);
    }
    return &p;
  }
  return nullptr;
}

// Key names are cut to 31 characters and lower-cased, and unknown keys are ignored. Only the first
// comma-separated source is kept, trimmed and lower-cased, and none or disabled becomes empty.
// Example: "Cross = A, b" stores "a".
void parse_mapping_line(const PadSpec* spec, char (*binds)[kBindLen], std::string_view key, std::string_view value) {
  std::string k = ini::to_lower(ini::cut(key, 31));
  for (int i = 0; i < button_count(spec); ++i) {
    if (k != spec->key_names[i]) continue;
    std::string_view v = ini::cut(value, kBindLen - 1);
    v = v.substr(0, v.find(','));
    std::string src = ini::to_lower(ini::trim(v));
    if (src == "none" || src == "disabled") src.clear();
    copy_cut(binds[i], kBindLen, src);
    return;
  }
}

int clamp_pct(long v) { return static_cast<int>(std::clamp<long>(v, 0, 100)); }

// Resets base to the spec defaults and frees every profile before reading, so a failed read leaves
// defaults and no profiles. Section names are cut to 95 characters and lower-cased; any other
// section turns parsing off until the next header.
void load_ini(PadStore* st) {
  const PadSpec* spec = st->spec;
  for (int i = 0; i < TUI_PAD_MAX_BUTTONS; ++i)
    copy_cut(st->base[i], kBindLen, i < button_count(spec) ? spec->default_sources[i] : "");
  for (PadProfile& p : st->profiles) std::memset(&p, 0, sizeof p);

  std::string content;
  if (read_whole_file(st->path, &content) != ReadStatus::kOk) return;

  enum class Sec { kNone, kMapping, kProfile, kGamepads } sec = Sec::kNone;
  std::string guid;
  ini::Scanner scan(content, {.piece_size = 256});
  for (ini::Entry e; scan.next(&e);) {
    if (e.header) {
      std::string lname = ini::to_lower(ini::cut(e.section, 95));
      sec = Sec::kNone;
      if (lname == "mapping") {
        sec = Sec::kMapping;
      } else if (lname == "gamepads") {
        sec = Sec::kGamepads;
      } else if (lname.size() > 8 && lname.compare(0, 8, "mapping.") == 0) {
        sec = Sec::kProfile;
        // Taken from the lower-cased name, so stored GUIDs are lower case.
        guid = lname.substr(8);
        // Claimed at the header, so a profile exists even when its section is empty. A rejected
        // GUID claims nothing, and its lines are then skipped.
        alloc_map(st, guid.c_str());
      }
      continue;
    }
    const std::string_view key = e.key, value = e.value;
    if (sec == Sec::kMapping) {
      parse_mapping_line(spec, st->base, key, value);
    } else if (sec == Sec::kProfile) {
      PadProfile* p = find_profile(st, guid.c_str());
      if (!p) continue;
      std::string k = ini::to_lower(ini::cut(key, 31));
      if (k == "deadzone") {
        p->deadzone = clamp_pct(ini::parse_long_lenient(value));
      } else if (k == "name_custom") {
        p->name_custom = ini::parse_long_lenient(value) != 0;
      } else if (k == "name") {
        // Only fills an empty name, so a name given earlier in [gamepads] wins.
        if (!p->name[0]) set_name(p->name, value);
      } else {
        parse_mapping_line(spec, p->binds, key, value);
      }
    } else if (sec == Sec::kGamepads) {
      // Each [gamepads] key is a GUID, cut and lower-cased. It claims a profile and overwrites
      // that profile's name.
      std::string g = ini::to_lower(ini::cut(key, kGuidLen - 1));
      if (PadProfile* p = alloc_map(st, g.c_str())) set_name(p->name, value);
    }
  }
}

// Undoes two d-pad directions left on one source (up = dpdown while down
// still has dpdown) by giving the moved direction back its default.
bool heal_cardinals(const PadSpec* spec, char (*binds)[kBindLen]) {
  bool changed = false;
  const int first = spec->dpad_first;
  // Count is clamped so the loop stays inside the button range. Example with directions at 0 to 3:
  // up = dpdown while down still holds its default dpdown sets up back to dpup. If down had moved
  // too, nothing changes.
  const int count = std::min(spec->dpad_count, button_count(spec) - first);
  for (int i = first; i < first + count; ++i) {
    const char* def_i = spec->default_sources[i];
    if (!binds[i][0] || std::strcmp(binds[i], def_i) == 0) continue;
    for (int j = first; j < first + count; ++j) {
      if (j == i) continue;
      const char* def_j = spec->default_sources[j];
      if (std::strcmp(def_j, binds[i]) == 0 && std::strcmp(binds[j], def_j) == 0) {
        copy_cut(binds[i], kBindLen, def_i);
        changed = true;
        break;
      }
    }
  }
  return changed;
}

// Sets is_header for any line whose first non-blank character is "[". Returns true only for the
// mapping, mapping.<guid> and gamepads sections, which write_ini regenerates.
bool owned_section(std::string_view line, bool* is_header) {
  std::string_view l = ini::skip_blanks(line);
  *is_header = !l.empty() && l[0] == '[';
  if (!*is_header) return false;
  std::string_view name = ini::skip_blanks(l.substr(1));
  name = name.substr(0, name.find(']'));
  std::string lname = ini::to_lower(name);
  return lname == "mapping" || lname.compare(0, 8, "mapping.") == 0 || lname == "gamepads";
}

// Pads the key on the right to width. For example, width 9 gives "up" followed by seven spaces,
// then " = dpup".
void append_binding(std::string* out, int width, const char* key, const char* value) {
  char line[256];
  std::snprintf(line, sizeof line, "%-*s = %s\n", width, key, value);
  *out += line;
}

void write_ini(PadStore* st) {
  const PadSpec* spec = st->spec;
  // A zero key_width means at least 11, the length of "name_custom", widened to the longest key
  // name.
  int width = spec->key_width;
  if (width == 0) {
    width = 11;
    for (int i = 0; i < button_count(spec); ++i) width = std::max<int>(width, static_cast<int>(std::strlen(spec->key_names[i])));
  }
  std::string old;
  // Replacing a file we could not read would lose the game's sections.
  if (read_whole_file(st->path, &old) == ReadStatus::kUnreadable) return;
  std::string out;
  bool kept = false;
  bool dropping = false;
  // Blank lines are dropped, and so is every line from an owned header up to the next header.
  // Lines before any header are kept.
  for (const std::string& line : ini::split_lines(old)) {
    if (line.empty()) continue;
    bool header = false;
    bool owned = owned_section(line, &header);
    if (header) dropping = owned;
    if (dropping) continue;
    out += line;
    out += '\n';
    kept = true;
  }
  // Only an empty or missing file gets the spec header. After the first write, header lines
  // (including any section the header carries) come back as kept lines.
  if (!kept) out = spec->header ? spec->header : "";

  bool any_named = false;
  for (const PadProfile& p : st->profiles) any_named |= p.in_use && p.name[0];
  // [gamepads] is written only when at least one in-use profile has a name.
  if (any_named) {
    out += "[gamepads]\n";
    for (const PadProfile& p : st->profiles)
      if (p.in_use && p.name[0]) out += std::string(p.guid) + " = " + p.name + "\n";
    out += "\n";
  }
  out += "[mapping]\n";
  for (int i = 0; i < button_count(spec); ++i)
    append_binding(&out, width, spec->key_names[i], st->base[i][0] ? st->base[i] : "none");
  out += "\n";
  for (const PadProfile& p : st->profiles) {
    if (!p.in_use) continue;
    out += std::string("[mapping.") + p.guid + "]\n";
    char line[128];
    std::snprintf(line, sizeof line, "%-*s = %d\n", width, "deadzone", clamp_pct(p.deadzone));
    out += line;
    std::snprintf(line, sizeof line, "%-*s = %d\n", width, "name_custom", p.name_custom ? 1 : 0);
    out += line;
    for (int i = 0; i < button_count(spec); ++i)
      append_binding(&out, width, spec->key_names[i], p.binds[i][0] ? p.binds[i] : "none");
    out += "\n";
  }
  // Writes the kept lines first, then [gamepads], [mapping], and one section per in-use profile.
  write_file_atomic(st->path, out);
}

bool file_lacks_markers(const PadSpec* spec, const std::string& content) {
  // A spec without markers never asks for an upgrade.
  if (!spec->upgrade_markers || !spec->upgrade_markers[0]) return false;
  for (const std::string& line : ini::split_lines(content)) {
    std::string_view l = ini::trim_left(line);
    for (const char* const* m = spec->upgrade_markers; *m; ++m)
      if (l.substr(0, std::strlen(*m)) == *m) return false;
  }
  return true;
}

// Returns null for a null spec, or when no store is free; each caller then returns without effect.
// An unforced call with a loaded store and the same path returns at once. Otherwise the file is
// reloaded, d-pad repairs are applied, and the file is rewritten when it is missing, repaired or
// lacks the spec's markers.
PadStore* ensure_init(const PadSpec* spec, const char* path, bool force) {
  if (!spec) return nullptr;
  PadStore* st = nullptr;
  for (PadStore& s : s_stores)
    if (s.spec == spec) st = &s;
  if (!st) {
    for (PadStore& s : s_stores)
      if (!s.spec) {
        st = &s;
        std::memset(st, 0, sizeof *st);
        st->spec = spec;
        break;
      }
  }
  if (!st) {
    std::fprintf(stderr, "[pad_binds] no free store for spec %p \xE2\x80\x94 raise TUI_PAD_MAX_STORES\n",
                 static_cast<const void*>(spec));
    return nullptr;
  }
  if (!force && st->loaded && path && std::strcmp(path, st->path) == 0) return st;

  copy_cut(st->path, kPathLen, (path && *path) ? path : "input.ini");
  load_ini(st);
  bool repaired = heal_cardinals(spec, st->base);
  for (PadProfile& p : st->profiles)
    if (p.in_use) repaired |= heal_cardinals(spec, p.binds);
  std::string content;
  // Read again to pick the rewrite case. An unreadable file leads to no write at all.
  ReadStatus rs = read_whole_file(st->path, &content);
  if (rs == ReadStatus::kMissing || repaired || (rs == ReadStatus::kOk && file_lacks_markers(spec, content)))
    write_ini(st);
  st->loaded = 1;
  return st;
}

void put(char* out, int size, std::string_view s) {
  // A null buffer or a size of zero or less is ignored; longer text is cut to fit.
  if (!out || size <= 0) return;
  ini::copy_cut(out, static_cast<size_t>(size), s);
}

}  // namespace

// key_width 9 fits the longest key, "triangle". The header's [controller] section is not owned, so
// after the first write it is kept as an ordinary section.
const PadSpec kPsxPadSpec = {
    .key_names = kPsxKeys,
    .default_sources = kPsxDefaults,
    .button_count = 24,
    .dpad_first = 0,
    .dpad_count = 4,
    .default_deadzone = 10,
    .key_width = 9,
    .header =
        "; DiscPort input mapping. PSX buttons are active when any listed\n"
        "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
        "; [gamepads] lists previously used pads (guid = display name).\n\n"
        "[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n",
    .upgrade_markers = kPsxMarkers};

const PadSpec kSnesPadSpec = {
    .key_names = kSnesKeys,
    .default_sources = kSnesDefaults,
    .button_count = 12,
    .dpad_first = 0,
    .dpad_count = 4,
    .default_deadzone = 10,
    .key_width = 0,
    .header =
        "; cartport input mapping. A SNES button is active when any listed\n"
        "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
        "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
        "; [gamepads] lists previously used pads (guid = display name).\n\n",
    .upgrade_markers = nullptr};

// dpad_first 4: the d-pad directions sit at dpad_up through dpad_right, and heal_cardinals checks
// that range.
const PadSpec kN64PadSpec = {
    .key_names = kN64Keys,
    .default_sources = kN64Defaults,
    .button_count = 18,
    .dpad_first = 4,
    .dpad_count = 4,
    .default_deadzone = 15,
    .key_width = 0,
    .header =
        "; deepport input mapping. An N64 input is active when its listed source is\n"
        "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
        "; joystick GUID so each controller keeps its own layout.\n"
        "; [gamepads] lists previously used pads (guid = display name).\n"
        "; Keyboard binds are NOT here \xE2\x80\x94 they stay in the runners' own input.cfg.\n\n",
    .upgrade_markers = nullptr};

const PadSpec kGbaPadSpec = {
    .key_names = kGbaKeys,
    .default_sources = kGbaDefaults,
    .button_count = 10,
    .dpad_first = 0,
    .dpad_count = 4,
    .default_deadzone = 10,
    .key_width = 0,
    .header =
        "; handheld input mapping. A GBA button is active when any listed\n"
        "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
        "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
        "; [gamepads] lists previously used pads (guid = display name).\n\n",
    .upgrade_markers = nullptr};

}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Zeroing frees every store, so the next call for any spec claims a slot and reloads.
void tui_pad_binds_reset_for_testing(void) { std::memset(s_stores, 0, sizeof s_stores); }

// Forced, so it always rereads the file even when the path is unchanged.
void tui_pad_binds_init(const PadSpec* spec, const char* path) { ensure_init(spec, path, true); }

void tui_pad_binds_remember(const PadSpec* spec, const char* path, const char* guid, const char* device_name,
                            int deadzone) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return;
  PadProfile* p = alloc_map(st, guid);
  if (!p) return;
  // A blank name or the generic "Gamepad" is ignored. A custom name is replaced only when it is
  // empty.
  if (device_name && *device_name && std::strcmp(device_name, "Gamepad") != 0 && (!p->name_custom || !p->name[0]))
    set_name(p->name, device_name);
  // A negative deadzone leaves the stored one. Larger values are capped at 100.
  if (deadzone >= 0) p->deadzone = std::min(deadzone, 100);
  write_ini(st);
}

// An empty name keeps the old one. A negative deadzone takes the spec default before clamping to 0
// to 100.
void tui_pad_binds_save_profile(const PadSpec* spec, const char* path, const char* guid, const char* name,
                                int name_is_custom, int deadzone) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return;
  PadProfile* p = alloc_map(st, guid);
  if (!p) return;
  if (name && *name) set_name(p->name, name);
  p->name_custom = name_is_custom != 0;
  if (deadzone < 0) deadzone = spec->default_deadzone;
  p->deadzone = clamp_pct(deadzone);
  write_ini(st);
}

// Needs a GUID and a name, and always marks the name as custom.
void tui_pad_binds_rename(const PadSpec* spec, const char* path, const char* guid, const char* name) {
  if (!guid || !*guid || !name || !*name) return;
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return;
  PadProfile* p = alloc_map(st, guid);
  if (!p) return;
  set_name(p->name, name);
  p->name_custom = 1;
  write_ini(st);
}

// Only an existing profile is freed; its section and [gamepads] line disappear at the write.
void tui_pad_binds_delete(const PadSpec* spec, const char* path, const char* guid) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return;
  PadProfile* p = find_profile(st, guid);
  if (!p) return;
  std::memset(p, 0, sizeof *p);
  write_ini(st);
}

void tui_pad_binds_set(const PadSpec* spec, const char* path, const char* guid, int button, int kind, int code,
                       int direction) {
  PadStore* st = ensure_init(spec, path, false);
  // The button range is checked before any profile is claimed.
  if (!st || !guid || !*guid || button < 0 || button >= button_count(spec)) return;
  std::string src;
  // A button takes SDL's name for it, and an unknown button gives an empty source, which is
  // unbound. An axis takes SDL's name, or "axis", followed by "-" for a negative direction and "+"
  // otherwise; for example, the left trigger with direction 1 gives "lefttrigger+". Any other kind
  // stores an empty source.
  if (kind == TUI_PAD_SOURCE_BUTTON) {
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
    src = n ? n : "";
  } else if (kind == TUI_PAD_SOURCE_AXIS) {
    const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(code));
    src = n ? n : "axis";
    src += direction < 0 ? "-" : "+";
  }
  PadProfile* p = alloc_map(st, guid);
  if (!p) return;
  copy_cut(p->binds[button], kBindLen, src);
  write_ini(st);
}

void tui_pad_binds_reset(const PadSpec* spec, const char* path, const char* guid) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return;
  PadProfile* p = alloc_map(st, guid);
  if (!p) return;
  // Uses the spec defaults, not the [mapping] base that seeded the profile.
  for (int i = 0; i < button_count(spec); ++i) copy_cut(p->binds[i], kBindLen, spec->default_sources[i]);
  write_ini(st);
}

void tui_pad_binds_label(const PadSpec* spec, const char* path, const char* guid, int button, char* out, int size) {
  if (!out || size <= 0) return;
  PadStore* st = ensure_init(spec, path, false);
  if (!st || button < 0 || button >= button_count(spec)) return put(out, size, "(unbound)");
  // Looks the profile up without claiming one. Falls back from the profile's bind to the base,
  // then to the spec default, then to "(unbound)".
  const PadProfile* p = find_profile(st, guid);
  const char* text = "(unbound)";
  if (p && p->binds[button][0]) {
    text = p->binds[button];
  } else if (st->base[button][0]) {
    text = st->base[button];
  } else if (spec->default_sources[button][0]) {
    text = spec->default_sources[button];
  }
  put(out, size, text);
}

int tui_pad_binds_known_count(const PadSpec* spec, const char* path) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st) return 0;
  int n = 0;
  for (const PadProfile& p : st->profiles) n += p.in_use != 0;
  return n;
}

int tui_pad_binds_known_at(const PadSpec* spec, const char* path, int index, char* guid_out, int guid_size,
                           char* name_out, int name_size) {
  PadStore* st = ensure_init(spec, path, false);
  if (!st || index < 0) return 0;
  for (const PadProfile& p : st->profiles) {
    // index counts in-use profiles only. With slots used, free, used, index 1 returns the third
    // slot.
    if (!p.in_use || index-- > 0) continue;
    put(guid_out, guid_size, p.guid);
    if (p.name[0] && std::strcmp(p.name, "Gamepad") != 0) {
      put(name_out, name_size, p.name);
    } else {
      // Without a real name, the label is "Controller" followed by a separator and the GUID's last
      // 8 characters; a GUID shorter than 8 characters gets plain "Controller".
      size_t len = std::strlen(p.guid);
      put(name_out, name_size,
          len < 8 ? std::string("Controller") : std::string("Controller \xE2\x80\xA6") + (p.guid + len - 8));
    }
    return 1;
  }
  // Past the last in-use profile nothing is written and 0 is returned.
  return 0;
}

void tui_pad_binds_name(const PadSpec* spec, const char* path, const char* guid, char* out, int size) {
  if (!out || size <= 0) return;
  PadStore* st = ensure_init(spec, path, false);
  const PadProfile* p = st ? find_profile(st, guid) : nullptr;
  put(out, size, p ? p->name : "");
}

int tui_pad_binds_name_is_custom(const PadSpec* spec, const char* path, const char* guid) {
  PadStore* st = ensure_init(spec, path, false);
  const PadProfile* p = st ? find_profile(st, guid) : nullptr;
  return p ? (p->name_custom != 0) : 0;
}

int tui_pad_binds_deadzone(const PadSpec* spec, const char* path, const char* guid) {
  PadStore* st = ensure_init(spec, path, false);
  const PadProfile* p = st ? find_profile(st, guid) : nullptr;
  // An unknown GUID gives the spec default, or 0 when the spec is null.
  return p ? clamp_pct(p->deadzone) : (spec ? spec->default_deadzone : 0);
}

// Keeps base_path up to and including its last "/" or "\", whichever comes later, then adds
// file_name. Example: "cfg\n64/input.cfg" with "input.ini" gives "cfg\n64/input.ini". With no
// separator, only the file name is returned.
void tui_pad_binds_sibling_path(const char* base_path, const char* file_name, char* out, int size) {
  if (!out || size <= 0) return;
  if (!file_name || !*file_name) return put(out, size, "");
  std::string r;
  if (base_path) {
    const char* a = std::strrchr(base_path, '/');
    const char* b = std::strrchr(base_path, '\\');
    const char* sep = (a && b) ? std::max(a, b) : (a ? a : b);
    if (sep) r.assign(base_path, static_cast<size_t>(sep - base_path + 1));
  }
  r += file_name;
  put(out, size, r);
}

// Defines one family's entry points, each passing that family's spec to the shared tui_pad_binds_
// function of the same suffix.
#define TUI_PAD_FAMILY_DEFS(prefix, spec)                                                                     \
  void prefix##_init(const char* path) { tui_pad_binds_init(&spec, path); }                                  \
  void prefix##_set(const char* path, const char* guid, int button, int kind, int code, int direction) {     \
    tui_pad_binds_set(&spec, path, guid, button, kind, code, direction);                                     \
  }                                                                                                          \
  void prefix##_reset(const char* path, const char* guid) { tui_pad_binds_reset(&spec, path, guid); }        \
  void prefix##_remember(const char* path, const char* guid, const char* device_name, int deadzone) {        \
    tui_pad_binds_remember(&spec, path, guid, device_name, deadzone);                                        \
  }                                                                                                          \
  void prefix##_save_profile(const char* path, const char* guid, const char* name, int name_is_custom,       \
                             int deadzone) {                                                                 \
    tui_pad_binds_save_profile(&spec, path, guid, name, name_is_custom, deadzone);                           \
  }                                                                                                          \
  void prefix##_rename(const char* path, const char* guid, const char* name) {                               \
    tui_pad_binds_rename(&spec, path, guid, name);                                                           \
  }                                                                                                          \
  void prefix##_delete(const char* path, const char* guid) { tui_pad_binds_delete(&spec, path, guid); }      \
  int prefix##_known_count(const char* path) { return tui_pad_binds_known_count(&spec, path); }              \
  int prefix##_known_at(const char* path, int index, char* guid_out, int guid_size, char* name_out,          \
                        int name_size) {                                                                     \
    return tui_pad_binds_known_at(&spec, path, index, guid_out, guid_size, name_out, name_size);             \
  }                                                                                                          \
  void prefix##_name(const char* path, const char* guid, char* out, int size) {                              \
    tui_pad_binds_name(&spec, path, guid, out, size);                                                        \
  }                                                                                                          \
  int prefix##_name_is_custom(const char* path, const char* guid) {                                          \
    return tui_pad_binds_name_is_custom(&spec, path, guid);                                                  \
  }                                                                                                          \
  int prefix##_deadzone(const char* path, const char* guid) { return tui_pad_binds_deadzone(&spec, path, guid); }

TUI_PAD_FAMILY_DEFS(tui_psx_pad_binds, kPsxPadSpec)
TUI_PAD_FAMILY_DEFS(tui_snes_pad_binds, kSnesPadSpec)
TUI_PAD_FAMILY_DEFS(tui_n64_pad_binds, kN64PadSpec)
TUI_PAD_FAMILY_DEFS(tui_gba_pad_binds, kGbaPadSpec)
#undef TUI_PAD_FAMILY_DEFS

void tui_psx_pad_binds_label(const char* path, const char* guid, int button, char* out, int size) {
  tui_pad_binds_label(&kPsxPadSpec, path, guid, button, out, size);
}
void tui_snes_pad_binds_label(const char* path, const char* guid, int button, char* out, int size) {
  tui_pad_binds_label(&kSnesPadSpec, path, guid, button, out, size);
}
void tui_gba_pad_binds_label(const char* path, const char* guid, int button, char* out, int size) {
  tui_pad_binds_label(&kGbaPadSpec, path, guid, button, out, size);
}
// The N64 family gets the same text under a _source name.
void tui_n64_pad_binds_source(const char* path, const char* guid, int button, char* out, int size) {
  tui_pad_binds_label(&kN64PadSpec, path, guid, button, out, size);
}

// Maps older button words, cut to 23 characters and lower-cased, to SDL names; for example, "LB"
// gives "leftshoulder". Null or unknown words give null.
const char* tui_snes_pad_binds_legacy_token(const char* word) {
  static const struct {
    const char* from;
    const char* to;
  } kLegacyToken[] = {
      {"dpadup", "dpup"},   {"dpaddown", "dpdown"}, {"dpadleft", "dpleft"}, {"dpadright", "dpright"},
      {"a", "a"},           {"b", "b"},             {"x", "x"},             {"y", "y"},
      {"back", "back"},     {"start", "start"},     {"guide", "guide"},     {"l1", "leftshoulder"},
      {"lb", "leftshoulder"}, {"r1", "rightshoulder"}, {"rb", "rightshoulder"}, {"l2", "lefttrigger"},
      {"r2", "righttrigger"}, {"l3", "leftstick"},  {"r3", "rightstick"},
  };
  if (!word) return nullptr;
  std::string w = ini::to_lower(ini::cut(word, 23));
  for (const auto& t : kLegacyToken)
    if (w == t.from) return t.to;
  return nullptr;
}

int tui_snes_pad_binds_index_from_ui(int ui_index) {
  // The menu lists a, b, x, y, l, r, start, select after the d-pad, while the store keeps select
  // and start first. For example, menu row 10 is start, stored at 5. Out-of-range rows give -1.
  static const int kUiToStore[12] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
  return (ui_index >= 0 && ui_index < 12) ? kUiToStore[ui_index] : -1;
}

// The N64 pad file is input.ini in the same folder as base_path.
void tui_n64_pad_binds_path(const char* base_path, char* out, int size) {
  tui_pad_binds_sibling_path(base_path, "input.ini", out, size);
}

}  // extern "C"
