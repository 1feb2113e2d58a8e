// Internals of the shared keyboard bindings, for tests and fuzzing.
#pragma once

#include "tesselui/keybinds.h"

extern "C" {
// Restores the default bindings and forgets the file path (tests only).
void tesselui_keybinds_reset_for_testing(void);
}
