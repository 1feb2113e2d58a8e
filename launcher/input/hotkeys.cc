/*
 * Defines the hotkey table declared in hotkeys.h; each entry gives the [KeyMap] key, the
 * controls-page label and the starting binding.
 */
#include "input/hotkeys.h"

namespace tesselui {

// Entries must stay in the order of LauncherBindings::hotkey_text. An empty fallback leaves that
// hotkey unbound, as for the window size and Solar entries.
const Hotkey kHotkeys[LAUNCHER_HOTKEY_COUNT] = {
    {"Fullscreen", "Fullscreen", "Alt+Return"},
    {"Reset", "Reset", "Ctrl+R"},
    {"Pause", "Pause", "Shift+P"},
    {"PauseDimmed", "Pause (dimmed)", "P"},
    {"Turbo", "Turbo (hold)", "Tab"},
    {"WindowBigger", "Window bigger", ""},
    {"WindowSmaller", "Window smaller", ""},
    {"VolumeUp", "Volume up", "Keypad +"},
    {"VolumeDown", "Volume down", "Keypad -"},
    {"DisplayPerf", "Performance", "F"},
    {"ToggleRenderer", "Toggle renderer", "R"},
    {"SolarBrighter", "Solar brighter", ""},
    {"SolarDimmer", "Solar dimmer", ""},
    {"SolarLive", "Solar live", ""},
    {"Rewind", "Rewind", "F8"},
    {"SaveStateMenu", "Save states", "F7"},
    {"OpenLauncher", "Open launcher", "Ctrl+L"},
    {"TurboToggle", "Turbo (toggle)", "F9"},
};

}  // namespace tesselui
