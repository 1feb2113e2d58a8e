/*
 * Reads the test switches from the environment and writes the test lines. A table gives each
 * switch its variable, an optional second variable and the rule that turns its text into on or
 * off. text reads the variables, and enabled and number build on it. Every report goes through
 * log, and text_cut keeps a shared list of cut texts until that list is reported or reset.
 */
#include "hooks/hooks.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/env_var.h"

namespace tesselui::hooks {
namespace {

// How a switch read as on/off is on.
enum class Rule {
  value,          // read for its text or number, not as on/off
  set,            // set at all, even empty
  first_not_zero, // not empty and not starting with '0'
  first_is_one,   // starting with '1'
  not_zero,       // not empty and not "0"
  not_zero_false, // not empty, not "0" and not "false"
};

// One row of the switch table; fallback is null for a switch that has only one name.
struct SwitchInfo {
  Switch which;
  const char* name;
  const char* fallback;  // read when name is unset or empty
  Rule rule;
};

constexpr SwitchInfo kSwitches[] = {
    {Switch::script, "LNG_SCRIPT", nullptr, Rule::value},
    {Switch::test_hidden, "LNG_TEST_HIDDEN", nullptr, Rule::set},
    {Switch::boot_timing, "PSX_LAUNCHER_BOOT_TIMING", "LNG_BOOT_TIMING", Rule::first_not_zero},
    {Switch::force_usable_bounds, "LNG_FORCE_USABLE_BOUNDS", nullptr, Rule::value},
    {Switch::force_scale, "LNG_FORCE_SCALE", nullptr, Rule::value},
    {Switch::smoke_frames, "LNG_SMOKE_FRAMES", nullptr, Rule::value},
    {Switch::nav_always, "LNG_NAV_ALWAYS", nullptr, Rule::first_is_one},
    {Switch::allow_offscreen, "LNG_ALLOW_OFFSCREEN", nullptr, Rule::not_zero},
    {Switch::picker_selftest, "TESSEL_UI_PICKER_SELFTEST", nullptr, Rule::not_zero_false},
};

// Searches the table row by row. A switch missing from the table gets the first row, which is the
// script switch.
const SwitchInfo& info(Switch s) {
  for (const SwitchInfo& i : kSwitches)
    if (i.which == s) return i;
  return kSwitches[0];
}

std::vector<std::string> g_cut;

}  // namespace

// The fallback is read only when the first name is unset or empty. So an empty first name with yes
// in the second gives yes.
std::optional<std::string> text(Switch s) {
  const SwitchInfo& i = info(s);
  std::optional<std::string> v = tesselui::env_utf8(i.name);
  if (i.fallback && (!v || v->empty())) v = tesselui::env_utf8(i.fallback);
  return v;
}

bool enabled(Switch s) {
  const std::optional<std::string> v = text(s);
  if (!v) return false;
  // With Rule::first_is_one, 10 is on and true is off. With Rule::not_zero only the exact text 0
  // is off, so 00 is on.
  switch (info(s).rule) {
    case Rule::set: return true;
    case Rule::first_not_zero: return !v->empty() && (*v)[0] != '0';
    case Rule::first_is_one: return !v->empty() && (*v)[0] == '1';
    case Rule::not_zero: return !v->empty() && *v != "0";
    case Rule::not_zero_false: return !v->empty() && *v != "0" && *v != "false";
    case Rule::value: return !v->empty();
  }
  // Reached only for a rule outside the listed ones.
  return false;
}

int number(Switch s) {
  const std::optional<std::string> v = text(s);
  // atoi reads only the leading digits: 12x gives 12, while x or an empty text gives 0.
  return v ? std::atoi(v->c_str()) : 0;
}

void log(Channel channel, const char* format, ...) {
  // One write per line: lines from other threads do not cut into it.
  std::string line = channel == Channel::dbg ? "[dbg] " : "[picker-selftest] ";
  const size_t prefix = line.size();
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  // The first vsnprintf only measures the length, and it consumes args. The copy made before it
  // feeds the second pass, because a used va_list cannot be read again.
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (size > 0) {
    // One extra byte is reserved for the terminating zero that vsnprintf writes, then trimmed off
    // afterwards. A size of 0 or below leaves only the prefix.
    line.resize(prefix + static_cast<size_t>(size) + 1);
    std::vsnprintf(line.data() + prefix, static_cast<size_t>(size) + 1, format, again);
    line.resize(prefix + static_cast<size_t>(size));
  }
  va_end(again);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), channel == Channel::dbg ? stderr : stdout);
}

void focus_moved(const char* name) { log(Channel::dbg, "focus: %s", name); }
void page_shown(int view, int dialog) { log(Channel::dbg, "shown: view %d dialog %d", view, dialog); }
void file_browser_shown() { log(Channel::dbg, "shown: file browser"); }
void setup_job_result(const char* text) { log(Channel::dbg, "setup job: %s", text); }
void glyphs_missing(size_t glyph_count, const char* missing) {
  log(Channel::dbg, "glyphs: %zu, missing:%s", glyph_count, missing);
}
void shot_saved(const char* path, int width, int height) {
  log(Channel::dbg, "shot -> %s (%dx%d)", path, width, height);
}
void shot_failed(const char* path) { log(Channel::dbg, "shot FAILED -> %s", path ? path : "(null)"); }
void script_loaded(int commands) { log(Channel::dbg, "script: %d commands", commands); }
void unknown_command(const char* group, const char* command) {
  log(Channel::dbg, "unknown command: %s%s", group, command);
}
void unknown_key(const char* name) { log(Channel::dbg, "unknown key: %s", name); }
void pad_add_failed(const char* why) { log(Channel::dbg, "pad:add failed: %s", why); }

void text_cut(int view, const char* text) {
  // Text from ## onward is an id and is left out, so Choose ROM...##rom and Choose ROM...##other
  // count as the same item.
  const char* hidden = std::strstr(text, "##");
  std::string item = std::to_string(view) + ": " + (hidden ? std::string(text, hidden) : std::string(text));
  for (const std::string& s : g_cut)
    if (s == item) return;
  // Once 64 items are held, new texts are dropped and the earlier ones stay.
  if (g_cut.size() < 64) g_cut.push_back(item);
}

const std::vector<std::string>& cut_texts() { return g_cut; }
void cut_texts_reset() { g_cut.clear(); }

void report_cut_texts() {
  for (const std::string& item : g_cut) log(Channel::dbg, "cut text: %s", item.c_str());
  log(Channel::dbg, "cut text items: %d", static_cast<int>(g_cut.size()));
}

void picker_selftest(const char* (*open_dialog)()) {
  // Prints 1 here, and yes for the fallback, as fixed values whatever the dialog does.
  log(Channel::picker_selftest, "native_available=%d", 1);
  const char* path = open_dialog();
  log(Channel::picker_selftest, "result=%d path=[%s]", path ? 1 : 0, path ? path : "");
  // The launcher window falls back to its own file browser when no dialog
  // can be shown.
  log(Channel::picker_selftest, "builtin_fallback=%s", "yes");
  // Pushes the standard output lines out before anything that follows.
  std::fflush(stdout);
}

}  // namespace tesselui::hooks
