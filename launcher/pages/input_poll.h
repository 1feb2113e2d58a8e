// Game controllers for the launcher window, and the binding captures that
// take the next key, pad button or hotkey.
#pragma once

#include <SDL.h>

#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_model.h"

namespace tesselui {

// Opens up to max_pads game controllers; a running pad capture takes the
// first pressed button. Returns the number of open pads.
int launcher_input_poll(LauncherModel* model, int max_pads);
void launcher_input_shutdown();

// A key or pad event while a capture runs: Escape cancels every capture; a
// key binds a key or hotkey capture; a pad button binds a pad capture.
void launcher_capture_event(LauncherModel* model, const SDL_Event& e);

// The open pads in slot order, at most max; returns how many were written.
int launcher_input_pads(LauncherPolledPad* out, int max);

// The text shown for the pad button a player's input is bound to: the
// player's pad profile where the console keeps pad profiles, else what was
// captured in this session ("" when none).
const char* launcher_pad_binding_text(const LauncherModel* model, int player, int index);

}  // namespace tesselui
