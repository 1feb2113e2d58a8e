// The in-window file browser's page, shared by the builder's setup window and
// the launcher window: draws a FileBrowser into the current Dear ImGui window
// and turns keys, gamepad buttons and clicks into its presses. The rules live
// in common/file_browser.h.
#pragma once

#include "common/file_browser.h"

namespace tesselui {

// Keyboard: arrows, Page Up/Down, Home/End; Enter or Space opens or
// chooses; Backspace goes up; Tab (Shift+Tab) changes the filter; Escape
// cancels. Gamepad: d-pad or left stick; A opens or chooses; B cancels;
// X changes the filter; LB goes up. note_item, when given, is called with
// the label of every interactive item right after it is drawn.
BrowserResult draw_file_browser(FileBrowser& browser, const char* title, void (*note_item)(const char* label) = nullptr);

}  // namespace tesselui
