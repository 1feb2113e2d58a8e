/*
 * Finds, reads and writes the small file holding the launcher window's logical size, and picks a
 * first size for a usable display area. read_window_size checks each value with
 * launcher_window_dimension. first_fit shrinks a request that does not fit while raising small
 * results to 820 wide and 600 high. forced_usable_bounds and forced_scale read hook switches that
 * override the area and the scale.
 */
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/file_io.h"
#include "entry/window_size.h"
#include "hooks/hooks.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

constexpr int kMinDimension = kWindowDimensionMin;
constexpr int kMaxDimension = kWindowDimensionMax;
constexpr const char* kFileName = "launcher-window.ini";

bool starts_with(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

std::string window_size_path(const char* settings_path) {
  if (!settings_path || !*settings_path) return {};
  const char* slash = std::strrchr(settings_path, '/');
  const char* back = std::strrchr(settings_path, '\\');
  // The later of the last '/' and the last '\\' ends the folder, so both separators work.
  if (back && (!slash || back > slash)) slash = back;
  std::string path;
  if (slash) path.assign(settings_path, static_cast<size_t>(slash - settings_path) + 1);
  path += kFileName;
  // For example, 1004 folder bytes plus the 19-byte name make 1023, which still fits with the
  // terminator.
  if (path.size() + 1 > 1024) return {};
  return path;
}

bool read_window_size(const std::string& path, int* width, int* height) {
  std::FILE* f = tesselui::open_file_utf8(path.c_str(), "rb");
  if (!f) return false;
  int w = 0, h = 0;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    if (starts_with(line, "logical_width=")) w = launcher_window_dimension(line + std::strlen("logical_width="));
    else if (starts_with(line, "logical_height=")) h = launcher_window_dimension(line + std::strlen("logical_height="));
  }
  std::fclose(f);
  // A missing key or a refused value leaves 0, and the outputs are then not written.
  if (!w || !h) return false;
  *width = w;
  *height = h;
  return true;
}

bool write_window_size(const std::string& path, int width, int height) {
  char text[160];
  std::snprintf(text, sizeof text, "# Launcher dimensions in logical UI units.\nlogical_width=%d\nlogical_height=%d\n",
                width, height);
  return write_file_atomic(path.c_str(), text);
}

void first_fit(int w, int h, int bw, int bh, int* out_w, int* out_h) {
  *out_w = w;
  *out_h = h;
  if (w < 1 || h < 1) return;
  // 64 units are kept free on each axis, so 1000 by 700 leaves g = 936 and k = 636.
  const long long g = static_cast<long long>(bw) - 64, k = static_cast<long long>(bh) - 64;
  if (g <= 0 || k <= 0 || (g >= w && k >= h)) return;
  // s = min(g / w, k / h), kept as the fraction num / den so that a side
  // scaled to the area's edge lands on it exactly.
  long long num = g, den = w;
  // Cross-multiplying compares k/h with g/w without division; 1100 by 880 in 936 by 636 takes
  // 636/880.
  if (k * w < g * h) num = k, den = h;
  long long fh = h * num / den;  // H·s, truncated
  if (fh > k) fh = k;
  if (k > 599 && h * num < 600 * den) fh = 600;
  long long fw = w * num / den;
  if (fw > g) fw = g;
  // With 1100 by 880 in 1000 by 700, the scaled width 795 is raised to 820 because g = 936 exceeds
  // 819.
  if (w * num <= 819 * den && g > 819) fw = 820;
  if (fw > 0 && fh > 0) {
    *out_w = static_cast<int>(fw);
    *out_h = static_cast<int>(fh);
  }
}

bool forced_usable_bounds(int* w, int* h) {
  const std::optional<std::string> v = hooks::text(hooks::Switch::force_usable_bounds);
  int a = 0, b = 0;
  if (!v || std::sscanf(v->c_str(), "%dx%d", &a, &b) != 2 || a <= 0 || b <= 0) return false;
  *w = a;
  *h = b;
  return true;
}

float forced_scale() {
  const std::optional<std::string> text = hooks::text(hooks::Switch::force_scale);
  if (!text || text->empty()) return 0.0f;
  const char* v = text->c_str();
  char* end = nullptr;
  const double s = std::strtod(v, &end);
  // !(s > 1.0) also rejects NaN, so a scale of 1 or less, above 4, or with no digits gives 0.
  if (end == v || !(s > 1.0) || s > 4.0) return 0.0f;
  return static_cast<float>(s);
}

}  // namespace tesselui

extern "C" int launcher_window_dimension(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // strtol skips leading whitespace and takes a sign, so " +900" passes while "-900" falls below
  // the range. ERANGE catches numbers too big for long.
  if (end == text || errno == ERANGE) return 0;
  if (v < tesselui::kMinDimension || v > tesselui::kMaxDimension) return 0;
  for (const char* p = end; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return 0;
  return static_cast<int>(v);
}
