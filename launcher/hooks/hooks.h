// Test hooks: the switches a test sets in the environment and the lines it
// reads back. Product code asks a hook and calls a report; it never reads an
// LNG_* variable or prints a test line itself. The lowest layer of the
// launcher, so that every folder can report through it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tesselui::hooks {

enum class Switch {
  script,               // LNG_SCRIPT: the commands of the script driver
  test_hidden,          // LNG_TEST_HIDDEN: a scripted window opens hidden
  boot_timing,          // PSX_LAUNCHER_BOOT_TIMING, else LNG_BOOT_TIMING
  force_usable_bounds,  // LNG_FORCE_USABLE_BOUNDS: "WxH" in place of the screen's
  force_scale,          // LNG_FORCE_SCALE: the window's scale
  smoke_frames,         // LNG_SMOKE_FRAMES: close after this many frames
  nav_always,           // LNG_NAV_ALWAYS: the focus ring stays shown
  allow_offscreen,      // LNG_ALLOW_OFFSCREEN: a driver that shows nothing is fine
  picker_selftest,      // TESSEL_UI_PICKER_SELFTEST: try the file dialog and stop
};

// A switch's text as UTF-8, nothing when unset; boot_timing falls back to its
// second name when the first is unset or empty.
std::optional<std::string> text(Switch s);
// Whether a switch read as on/off is on, by that switch's own rule.
bool enabled(Switch s);
// A switch's number (smoke_frames) as atoi reads it, 0 when unset.
int number(Switch s);

// Where a test line goes: "[dbg] " lines on standard error, the picker
// self-test's "[picker-selftest] " lines on standard output.
enum class Channel { dbg, picker_selftest };

// The one writer of test lines: the channel's prefix, the text, a newline.
void log(Channel channel, const char* format, ...)
#if defined(__MINGW32__)
    // MinGW's C++ library formats as GNU printf does (%zu included).
    __attribute__((format(gnu_printf, 2, 3)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Reports, each one line.
void focus_moved(const char* name);
void page_shown(int view, int dialog);
void file_browser_shown();
void setup_job_result(const char* text);
void glyphs_missing(size_t glyph_count, const char* missing);
void shot_saved(const char* path, int width, int height);
void shot_failed(const char* path);
void script_loaded(int commands);
void unknown_command(const char* group, const char* command);  // group: "", "np:", "pad:"
void unknown_key(const char* name);
void pad_add_failed(const char* why);

// Text the pages drew cut (wider than its box or past the window's edge):
// "view: text" once each, at most 64, a "##" id left out.
void text_cut(int view, const char* text);
const std::vector<std::string>& cut_texts();
void cut_texts_reset();
// Every cut text, then their count.
void report_cut_texts();

// The picker self-test: its lines around open_dialog, which returns the
// chosen path or null.
void picker_selftest(const char* (*open_dialog)());

}  // namespace tesselui::hooks
