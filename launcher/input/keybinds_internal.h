// Internals of the shared keyboard bindings, for tests and fuzzing.
#pragma once

#include <string_view>

#include "tesselui/keybinds.h"

extern "C" {
// Restores the default bindings and forgets the file path (tests only).
void tesselui_keybinds_reset_for_testing(void);
}

namespace tesselui {

// The comment block that opens a keybinds.ini the launcher writes.
std::string_view keybinds_header();

}  // namespace tesselui
