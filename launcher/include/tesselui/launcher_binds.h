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

/* One game controller that the launcher window polled: SDL's joystick GUID
 * text and SDL's name for the pad. The window polls at most 8, in the order
 * SDL lists them. */
typedef struct LauncherPolledPad {
  char guid[40];
  char name[64];
} LauncherPolledPad;

/* PlayStation ports follow the polled pads (nothing for other consoles):
 * - a port whose pad (GUID) is connected keeps it, wherever SDL lists it;
 * - then each port on the gamepad source without a connected pad takes the
 *   next polled pad no port holds, in port order;
 * - then ports 3 to 8 without a source take the pads still left and switch
 *   to the gamepad source (plugging a pad in opens the next port); ports 1
 *   and 2 keep the source the user chose on the controller page;
 * - a port whose pad was unplugged keeps its GUID until another pad takes
 *   the port, so the same pad comes back to it;
 * - a port that gets another pad shows that pad's stored name (input.ini's
 *   [gamepads]), else SDL's name; what is still unnamed is named as
 *   launcher_binds_hydrate_psx_pad_names does.
 * Ports 1 and 2 start from the GUIDs in the settings record and mirror
 * their GUIDs back into it. Reads the binding files only when a port
 * changes pad or has no name yet; writes nothing. */
void launcher_binds_sync_psx_pad_sources(struct LauncherModel* model, const LauncherPolledPad* pads, int count);

/* The two players of a Super Nintendo style host (console "snes", and "gba",
 * whose host shares that keyboard file) get the pad that feeds them and its
 * name: the pad of the settings record's GUID when it is connected, else
 * the next polled pad that the other player does not hold, else the
 * settings record's GUID while its pad is away. The name is the pad's
 * stored name in input.ini, else SDL's name of the connected pad, else
 * "Controller ..." with the GUID's last 8 characters. Writes nothing. */
void launcher_binds_hydrate_snes_pad_names(struct LauncherModel* model, const LauncherPolledPad* pads, int count);

/* Before a PlayStation game starts (action 1 or 3): the ports follow the
 * polled pads one last time, and every port on the gamepad source whose pad
 * is connected is remembered in input.ini with its name (and, for ports 1
 * and 2, the settings record's deadzone), so the game opens each pad with
 * its own profile. Nothing for other consoles. */
void launcher_binds_prepare_psx_launch(struct LauncherModel* model, const LauncherPolledPad* pads, int count);

/* A pad button captured on the controller page for a player's input
 * (an index of the page's inputs): stored as SDL's button name in the
 * profile of the pad pressed (PSX, SNES and GBA families; the pad is
 * remembered with its name), and that pad becomes the player's pad.
 * Returns 1 when stored, 0 when the console has no pad family, the input
 * has no pad button or the pad has no GUID. */
int launcher_binds_capture_pad_button(struct LauncherModel* model, int player, int input,
                                      const LauncherPolledPad* pad, int sdl_button);
/* The pad source that drives a player's input on the player's pad ("b",
 * "leftshoulder"), or "" when the console has no pad family, the input no
 * pad button or the player no pad. */
void launcher_binds_pad_text(const struct LauncherModel* model, int player, int input, char* out, int size);

#ifdef __cplusplus
}
#endif

#endif
