// The file browser's page in the setup window: draws a FileBrowser into the
// current Dear ImGui window and turns keys, gamepad buttons and clicks into
// its presses. The rules live in file_browser.h.
#pragma once

#include "file_browser.h"

namespace thv::builder {

// Keyboard: arrows, Page Up/Down, Home/End; Enter or Space opens or
// chooses; Backspace goes up; Tab (Shift+Tab) changes the filter; Escape
// cancels. Gamepad: d-pad or left stick; A opens or chooses; B cancels;
// X changes the filter; LB goes up.
BrowserResult draw_file_browser(FileBrowser& browser, const char* title);

}  // namespace thv::builder
