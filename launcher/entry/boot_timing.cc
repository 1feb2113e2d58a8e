/*
 * Prints boot timing marks to stderr when the boot_timing hook switch is on. The first mark
 * decides once whether timing is on and records the start time. Each mark then reports the
 * milliseconds since the previous mark and since the start. All state lives in one global, which
 * tests can reset.
 */
#include <SDL.h>

#include <cstdio>

#include "entry/window_internal.h"
#include "hooks/hooks.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

struct Timing {
  bool decided = false;
  bool on = false;
  Uint64 freq = 0;
  Uint64 start = 0;
  Uint64 previous = 0;
};
Timing g_timing;

bool timing_wanted() {
  return hooks::enabled(hooks::Switch::boot_timing);
}

}  // namespace

void boot_timing_reset_for_testing() { g_timing = Timing{}; }

}  // namespace tesselui

extern "C" void launcher_boot_timing_mark(const char* label) {
  using tesselui::g_timing;
  if (!g_timing.decided) {
    g_timing.decided = true;
    g_timing.freq = SDL_GetPerformanceFrequency();
    // A zero counter frequency would divide by zero below, so it turns timing off.
    g_timing.on = tesselui::timing_wanted() && g_timing.freq != 0;
    g_timing.start = g_timing.previous = SDL_GetPerformanceCounter();
  }
  if (!g_timing.on) return;
  const Uint64 now = SDL_GetPerformanceCounter();
  const double f = static_cast<double>(g_timing.freq);
  const double since_previous = static_cast<double>(now - g_timing.previous) * 1000.0 / f;
  const double since_start = static_cast<double>(now - g_timing.start) * 1000.0 / f;
  g_timing.previous = now;
  std::fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", since_previous, since_start,
               (label && *label) ? label : "?");
  std::fflush(stderr);
}
