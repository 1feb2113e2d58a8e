// Internals of the bindings loader, for tests and fuzzing.
#pragma once

#include <string_view>

#include "input/bindings.h"

extern "C" {
// Remembered by launcher_binds_load for the bindings layer's writers.
extern char g_launcher_config_path[1024];    // settings file ("config.ini")
extern char g_launcher_keybinds_path[1024];  // input configuration file, may be ""

// Forgets the remembered paths (tests only).
void launcher_binds_reset_for_testing(void);
}

namespace tesselui {

// Applies the [KeyMap] lines of a settings file's text to the hotkey texts.
void keymap_apply(char (*texts)[LAUNCHER_HOTKEY_TEXT], std::string_view content);

}  // namespace tesselui
