// The window-size file and the first fit of the launcher window.
#pragma once

#include <string>

namespace tesselui {

// The sizes, in logical units, that a launcher window may take.
inline constexpr int kWindowDimensionMin = 200;
inline constexpr int kWindowDimensionMax = 16384;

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

}  // namespace tesselui
