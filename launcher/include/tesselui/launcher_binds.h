/* The bindings loader of the launcher window: opens the binding files of
 * the game's console, names PlayStation pads, and reads and rebinds the
 * game's eighteen hotkeys (section "KeyMap" of the settings file).
 *
 * LauncherModel is the launcher's own record (front/launcher_model.h).
 * Tests: launcher_binds_reset_for_testing() there forgets the remembered
 * paths; each binding module has its own reset. */
#ifndef TESSELUI_LAUNCHER_BINDS_H
#define TESSELUI_LAUNCHER_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

struct LauncherModel;

/* Hotkey indices, in the order of the settings file's keys. */
enum {
  LAUNCHER_HOTKEY_FULLSCREEN = 0,
  LAUNCHER_HOTKEY_RESET,
  LAUNCHER_HOTKEY_PAUSE,
  LAUNCHER_HOTKEY_PAUSE_DIMMED,
  LAUNCHER_HOTKEY_TURBO,
  LAUNCHER_HOTKEY_WINDOW_BIGGER,
  LAUNCHER_HOTKEY_WINDOW_SMALLER,
  LAUNCHER_HOTKEY_VOLUME_UP,
  LAUNCHER_HOTKEY_VOLUME_DOWN,
  LAUNCHER_HOTKEY_DISPLAY_PERF,
  LAUNCHER_HOTKEY_TOGGLE_RENDERER,
  LAUNCHER_HOTKEY_SOLAR_BRIGHTER,
  LAUNCHER_HOTKEY_SOLAR_DIMMER,
  LAUNCHER_HOTKEY_SOLAR_LIVE,
  LAUNCHER_HOTKEY_REWIND,
  LAUNCHER_HOTKEY_SAVE_STATE_MENU,
  LAUNCHER_HOTKEY_OPEN_LAUNCHER,
  LAUNCHER_HOTKEY_TURBO_TOGGLE
};

/* model may be null; settings_path null or "" means "config.ini". */
void launcher_binds_load(struct LauncherModel* model, const char* settings_path, const char* input_path);
void launcher_binds_hydrate_psx_pad_names(struct LauncherModel* model);
/* key: SDL key code (0 for none); modifiers: SDL key modifiers. */
void launcher_binds_set_hotkey(struct LauncherModel* model, int index, int key, int modifiers);

#ifdef __cplusplus
}
#endif

#endif
