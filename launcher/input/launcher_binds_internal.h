// Internals of the bindings loader, for tests and fuzzing.
#pragma once

#include <string_view>

#include "input/launcher_model.h"

namespace tesselui {

// Applies the [KeyMap] lines of a settings file's text to the hotkey texts.
void keymap_apply(char (*texts)[LAUNCHER_HOTKEY_TEXT], std::string_view content);

}  // namespace tesselui
