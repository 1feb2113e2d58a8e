// Pieces of the launcher window entry shared with its tests.
#pragma once

#include <cstddef>
#include <string>

#include "tesselui/launcher_settings.h"
#include "tesselui/launcher_window.h"

namespace tesselui {

// The start-up timing state is decided once per process; tests start over.
void boot_timing_reset_for_testing();

// "launcher-window.ini" in the folder of settings_path ("launcher-window.ini"
// alone when the path has no folder); empty when folder, name and
// terminator do not fit in 1024 bytes.
std::string window_size_path(const char* settings_path);

// Reads the window-size file; true with both dimensions when both are valid.
bool read_window_size(const std::string& path, int* width, int* height);

// Writes the window-size file (replacing it crash-safe); false on failure.
bool write_window_size(const std::string& path, int width, int height);

// The first fit, in logical units: a request of w by h fitted into a usable
// area of bw by bh. Writes the result to *out_w, *out_h.
void first_fit(int w, int h, int bw, int bh, int* out_w, int* out_h);

// "%dx%d" with both numbers above 0 in LNG_FORCE_USABLE_BOUNDS.
bool forced_usable_bounds(int* w, int* h);

// LNG_FORCE_SCALE when it holds a number above 1 and at most 4; else 0.
float forced_scale();

// The netplay hand-off for a launch record at record_path (step 3 of the
// entry). Returns the entry's result (0 or 1).
int netplay_hand_off(const char* record_path, RecompLauncherCSettings* settings, const RecompLauncherCGame* game,
                     const char* rom_path, char* out_rom_path, size_t out_size);

// The status file's JSON line for a failure reason.
std::string handoff_status_json(bool ok, const std::string& why);

}  // namespace tesselui
