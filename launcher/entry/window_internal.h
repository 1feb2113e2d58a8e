// Pieces of the launcher window entry shared with its tests.
#pragma once

#include <cstddef>
#include <string>

#include "entry/window_size.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/launcher_window.h"

namespace tesselui {

// The start-up timing state is decided once per process; tests start over.
void boot_timing_reset_for_testing();

// The netplay hand-off for a launch record at record_path (step 3 of the
// entry). Returns the entry's result (0 or 1).
int netplay_hand_off(const char* record_path, RecompLauncherCSettings* settings, const RecompLauncherCGame* game,
                     const char* rom_path, char* out_rom_path, size_t out_size);

// The status file's JSON line for a failure reason.
std::string handoff_status_json(bool ok, const std::string& why);

}  // namespace tesselui
