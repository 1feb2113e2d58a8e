/*
 * Loads and saves launcher settings in an INI file, using the kSettings table of descriptors to
 * find each field by its offset within RecompLauncherCSettings. On load, the whole file is read
 * and scanned into sections and key/value lines. Each line is matched against the descriptors with
 * ini::iequals, passed through the game's offer gates, converted by kind and checked against
 * min..max before it is stored. On save, each gated field whose value differs between cur and old
 * is written with its own launcher_ini_kv_write call, followed by the EnableGamepad flags. Both
 * paths do nothing unless the game's system name passes launcher_settings_supported.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/ini_text.h"
#include "entry/settings_internal.h"

namespace tesselui {

// Each descriptor gets the field's byte offset and size, so one loop can read and write every
// field without naming it.
#define TUI_FIELD(f) offsetof(RecompLauncherCSettings, f), sizeof(RecompLauncherCSettings::f)

// min and max bound integer-like kinds both when loading and when saving. Text kinds use 0 and 0,
// and the field size bounds them instead.
const SettingDesc kSettings[kSettingCount] = {
    {"Graphics", "WindowScale", TUI_FIELD(window_scale), SettingGate::kNone, SettingKind::kInteger, 1, 8},
    {"Graphics", "Fullscreen", TUI_FIELD(fullscreen), SettingGate::kNone, SettingKind::kInteger, 0, 2},
    {"Graphics", "IgnoreAspectRatio", TUI_FIELD(ignore_aspect_ratio), SettingGate::kNone, SettingKind::kBoolean, 0, 1},
    {"Graphics", "LinearFiltering", TUI_FIELD(linear_filtering), SettingGate::kNone, SettingKind::kBoolean, 0, 1},
    {"Graphics", "OutputMethod", TUI_FIELD(output_method), SettingGate::kNone, SettingKind::kOutputMethod, 0, 2},
    {"Graphics", "Shader", TUI_FIELD(shader_path), SettingGate::kShader, SettingKind::kText, 0, 0},
    {"Graphics", "DisplayAspect", TUI_FIELD(display_aspect), SettingGate::kDisplayAspect, SettingKind::kDisplayAspect, 0, 2},
    {"Graphics", "FrameBlend", TUI_FIELD(frame_blend), SettingGate::kFrameBlend, SettingKind::kBoolean, 0, 1},
    {"Graphics", "VSync", TUI_FIELD(vsync_mode), SettingGate::kVsync, SettingKind::kVsyncMode, 1, 3},
    {"Graphics", "Renderer", TUI_FIELD(renderer), SettingGate::kRenderer, SettingKind::kText, 0, 0},
    {"Sound", "EnableAudio", TUI_FIELD(audio_enabled), SettingGate::kNone, SettingKind::kBoolean, 0, 1},
    {"Sound", "AudioFreq", TUI_FIELD(audio_frequency), SettingGate::kNone, SettingKind::kInteger, 8000, 96000},
    {"Sound", "Volume", TUI_FIELD(volume), SettingGate::kNone, SettingKind::kInteger, 0, 100},
    {"Sound", "Msu1Enabled", TUI_FIELD(msu1_enabled), SettingGate::kMsu1, SettingKind::kBoolean, 0, 1},
    {"Sound", "Msu1Dir", TUI_FIELD(msu1_dir), SettingGate::kMsu1, SettingKind::kText, 0, 0},
    {"General", "SkipLauncher", TUI_FIELD(skip_launcher), SettingGate::kNone, SettingKind::kBoolean, 0, 1},
    {"General", "RunAhead", TUI_FIELD(run_ahead), SettingGate::kRunAhead, SettingKind::kInteger, 0, 4},
    {"Rewind", "Enabled", TUI_FIELD(rewind_enabled), SettingGate::kRewind, SettingKind::kBoolean, 0, 1},
    {"Rewind", "Depth", TUI_FIELD(rewind_depth), SettingGate::kRewind, SettingKind::kInteger, 1, 600},
    {"Rewind", "Interval", TUI_FIELD(rewind_interval), SettingGate::kRewind, SettingKind::kInteger, 1, 60},
    {"Controller", "SourceP1", TUI_FIELD(input_source_p1), SettingGate::kNone, SettingKind::kInteger, 0, 2},
    {"Controller", "SourceP2", TUI_FIELD(input_source_p2), SettingGate::kNone, SettingKind::kInteger, 0, 2},
    {"GamepadMap", "Deadzone", TUI_FIELD(deadzone_p1), SettingGate::kNone, SettingKind::kInteger, 0, 100},
    {"GamepadMap", "DeadzoneP2", TUI_FIELD(deadzone_p2), SettingGate::kNone, SettingKind::kInteger, 0, 100},
    {"Controller", "GuidP1", TUI_FIELD(gamepad_guid_p1), SettingGate::kNone, SettingKind::kText, 0, 0},
    {"Controller", "GuidP2", TUI_FIELD(gamepad_guid_p2), SettingGate::kNone, SettingKind::kText, 0, 0},
};

#undef TUI_FIELD

namespace {

bool gate_open(const RecompLauncherCGame* g, SettingGate gate) {
  switch (gate) {
    case SettingGate::kNone: return true;
    case SettingGate::kMsu1: return g->offer_msu1 != 0;
    case SettingGate::kRenderer: return g->offer_renderer != 0;
    case SettingGate::kRewind: return g->offer_rewind != 0;
    case SettingGate::kVsync: return g->offer_vsync != 0;
    case SettingGate::kShader: return g->offer_shader != 0;
    case SettingGate::kFrameBlend: return g->offer_frame_blend != 0;
    case SettingGate::kRunAhead: return g->offer_run_ahead != 0;
    case SettingGate::kDisplayAspect: return g->offer_display_aspect != 0;
  }
  // Reached only for a gate value not listed above; such a setting is treated as closed.
  return false;
}

struct Word {
  const char* text;
  int32_t value;
};
// The first word of each value is the one written.
constexpr Word kOutputWords[] = {{"SDL", 0}, {"SDL-Software", 1}, {"OpenGL", 2}};
// The stored values are 1 for on, 2 for off and 3 for adaptive. Several spellings map to each
// value.
constexpr Word kVsyncWords[] = {{"1", 1}, {"true", 1}, {"0", 2}, {"false", 2}, {"adaptive", 3}};
constexpr Word kAspectWords[] = {{"4:3", 0}, {"CRT", 0}, {"0", 0}, {"8:7", 1}, {"SquarePixels", 1},
                                 {"1", 1},   {"1:1", 2}, {"SquareFrame", 2}, {"2", 2}};

template <size_t N>
bool match_word(const Word (&words)[N], std::string_view v, int32_t* out) {
  for (const Word& w : words)
    if (ini::iequals(v, w.text)) {
      *out = w.value;
      return true;
    }
  return false;
}

// Non-text kinds are read and written as int32_t at the descriptor's offset.
int32_t* int_field(RecompLauncherCSettings* s, const SettingDesc& d) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(s) + d.offset);
}
const int32_t* int_field(const RecompLauncherCSettings* s, const SettingDesc& d) {
  return reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(s) + d.offset);
}
char* text_field(RecompLauncherCSettings* s, const SettingDesc& d) { return reinterpret_cast<char*>(s) + d.offset; }
const char* text_field(const RecompLauncherCSettings* s, const SettingDesc& d) {
  return reinterpret_cast<const char*>(s) + d.offset;
}

bool convert(const SettingDesc& d, std::string_view v, int32_t* out) {
  long n = 0;
  switch (d.kind) {
    case SettingKind::kBoolean:
      if (ini::iequals(v, "true")) return *out = 1, true;
      if (ini::iequals(v, "false")) return *out = 0, true;
      // A boolean that is neither "true" nor "false" is parsed as an integer within its 0..1
      // range, so "1" and "0" are also accepted.
      [[fallthrough]];
    case SettingKind::kInteger:
      // A value out of range is rejected, not clamped. For example, Volume=150 leaves the current
      // volume unchanged.
      if (!ini::parse_long_strict(v, &n) || n < d.min || n > d.max) return false;
      *out = static_cast<int32_t>(n);
      return true;
    case SettingKind::kOutputMethod: return match_word(kOutputWords, v, out);
    case SettingKind::kVsyncMode: return match_word(kVsyncWords, v, out);
    case SettingKind::kDisplayAspect: return match_word(kAspectWords, v, out);
    case SettingKind::kText: break;
  }
  return false;
}

void apply_line(RecompLauncherCSettings* s, const RecompLauncherCGame* g, std::string_view section,
                std::string_view key, std::string_view value) {
  for (const SettingDesc& d : kSettings) {
    // Only the first descriptor that matches the section and key with an open gate is used; the
    // function returns after it.
    if (!ini::iequals(section, d.section) || !ini::iequals(key, d.key) || !gate_open(g, d.gate)) continue;
    if (d.kind == SettingKind::kText) {
      // Text is stored only if it fits with its terminator; otherwise the old text is kept. Text
      // values keep any "#" or ";" in them.
      if (value.size() < d.size) ini::copy_cut(text_field(s, d), d.size, value);
      return;
    }
    // For non-text values, everything from the first "#" or ";" is dropped and the rest trimmed:
    // "2 ; note" gives "2". When neither character appears, the whole value is used.
    size_t cut = value.find_first_of("#;");
    std::string_view v = ini::trim(value.substr(0, cut));
    int32_t n;
    if (convert(d, v, &n)) *int_field(s, d) = n;
    return;
  }
}

constexpr size_t kLoadLineBuffer = 2048;

}  // namespace

const char* settings_path_of(const RecompLauncherCGame* game) {
  // A null game, or a missing or empty path, falls back to "config.ini".
  return (game && game->settings_path && *game->settings_path) ? game->settings_path : "config.ini";
}

void settings_parse(RecompLauncherCSettings* s, const RecompLauncherCGame* g, std::string_view content) {
  std::string section;
  // Lines before the first header belong to no section and are ignored.
  bool have_section = false;
  // A line that does not fit the reader's buffer with its line feed and
  // terminator is skipped whole.
  ini::Scanner scan(content, {.max_line = kLoadLineBuffer - 2});
  for (ini::Entry e; scan.next(&e);) {
    if (e.header) {
      // Keys under a header without "]" belong to no section.
      have_section = e.text.find(']') != std::string_view::npos;
      // The section name is trimmed and cut to 63 characters before it is compared.
      if (have_section) section = std::string(ini::cut(ini::trim(e.section), 63));
    } else if (have_section) {
      apply_line(s, g, section, e.key, e.value);
    }
  }
}

}  // namespace tesselui

using namespace tesselui;

extern "C" int launcher_settings_supported(const RecompLauncherCGame* game) {
  return game && game->system_name && *game->system_name && ini::iequals(game->system_name, "SUPER NINTENDO");
}

extern "C" void launcher_settings_load(RecompLauncherCSettings* settings, const RecompLauncherCGame* game) {
  // The settings are changed only by lines that match. Fields missing from the file, and those
  // with bad values, keep what the caller put in them. A file that cannot be read leaves
  // everything as it was.
  if (!settings || !launcher_settings_supported(game)) return;
  std::string content;
  if (read_whole_file(settings_path_of(game), &content) != ReadStatus::kOk) return;
  settings_parse(settings, game, content);
}

extern "C" void launcher_settings_save(const RecompLauncherCSettings* cur, const RecompLauncherCSettings* old,
                                       const RecompLauncherCGame* game) {
  if (!cur || !old || !launcher_settings_supported(game)) return;
  const char* path = settings_path_of(game);
  for (const SettingDesc& d : kSettings) {
    if (!gate_open(game, d.gate)) continue;
    if (d.kind == SettingKind::kText) {
      const char* a = text_field(cur, d);
      const char* b = text_field(old, d);
      // A text field with no terminator within its size, in either struct, is skipped so that
      // strcmp cannot read past it.
      if (!std::memchr(a, 0, d.size) || !std::memchr(b, 0, d.size)) continue;
      // Unchanged text is not written, and neither is text containing a line break, which would
      // split the INI line.
      if (std::strcmp(a, b) == 0 || std::strpbrk(a, "\r\n")) continue;
      launcher_ini_kv_write(path, d.section, d.key, a);
      continue;
    }
    const int32_t now = *int_field(cur, d);
    // Out-of-range values are never written. This also keeps kOutputWords[now] below within its
    // three entries.
    if (now == *int_field(old, d) || now < d.min || now > d.max) continue;
    char num[16];
    const char* text = num;
    switch (d.kind) {
      case SettingKind::kOutputMethod: text = kOutputWords[now].text; break;
      // 2 is written as "0", 3 as "adaptive", and any other value as "1".
      case SettingKind::kVsyncMode: text = now == 2 ? "0" : now == 3 ? "adaptive" : "1"; break;
      case SettingKind::kDisplayAspect: text = now == 0 ? "4:3" : now == 1 ? "8:7" : "1:1"; break;
      // 16 bytes hold any int32 in decimal with its sign and terminator.
      default: std::snprintf(num, sizeof num, "%d", static_cast<int>(now)); break;
    }
    launcher_ini_kv_write(path, d.section, d.key, text);
  }
  // A changed input source also rewrites EnableGamepad1: "true" only when the new source is the
  // gamepad.
  if (cur->input_source_p1 != old->input_source_p1)
    launcher_ini_kv_write(path, "GamepadMap", "EnableGamepad1",
                          cur->input_source_p1 == RECOMP_LAUNCHER_INPUT_GAMEPAD ? "true" : "false");
  if (cur->input_source_p2 != old->input_source_p2)
    launcher_ini_kv_write(path, "GamepadMap", "EnableGamepad2",
                          cur->input_source_p2 == RECOMP_LAUNCHER_INPUT_GAMEPAD ? "true" : "false");
}
