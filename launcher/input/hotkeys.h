// The game's hotkeys: how the settings file's [KeyMap] section names each,
// how the controls page shows it, and what it starts bound to.
#pragma once

#include "input/bindings.h"

namespace tesselui {

struct Hotkey {
  const char* key;       // [KeyMap] key
  const char* label;     // shown on the controls page
  const char* fallback;  // binding without a [KeyMap] line ("" unbound)
};

// In the order of LauncherBindings::hotkey_text.
extern const Hotkey kHotkeys[LAUNCHER_HOTKEY_COUNT];

}  // namespace tesselui
