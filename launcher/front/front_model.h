// The front end's part of the launcher model: the view, the action that
// ends the window, the status line of the mods view, the current player and
// the binding captures. Plain functions over LauncherModel, tested without
// a window; the pages and the script driver call them.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct LauncherModel;

/* Views of the launcher window. */
enum {
  LAUNCHER_VIEW_HOME = 0,
  LAUNCHER_VIEW_SETTINGS = 1,
  LAUNCHER_VIEW_CONTROLLER = 2,
  LAUNCHER_VIEW_NETPLAY = 3,
  LAUNCHER_VIEW_MODS = 4,
  LAUNCHER_VIEW_ASSIST = 5,
  LAUNCHER_VIEW_CREDITS = 6,
  LAUNCHER_VIEW_LOBBY = 7,
  LAUNCHER_VIEW_NETPLAY_MODE = 8,
  LAUNCHER_VIEW_LOBBY_SERVER = 9
};

/* Actions: what the window reports when it closes. */
enum {
  LAUNCHER_ACTION_NONE = 0,
  LAUNCHER_ACTION_PLAY = 1,
  LAUNCHER_ACTION_QUIT = 2,
  LAUNCHER_ACTION_RELAUNCH = 3
};

/* Kinds of binding capture. */
enum {
  LAUNCHER_CAPTURE_NONE = 0,
  LAUNCHER_CAPTURE_KEY = 1,
  LAUNCHER_CAPTURE_PAD = 2,
  LAUNCHER_CAPTURE_HOTKEY = 3,
  LAUNCHER_CAPTURE_CAMERA = 4
};

/* Views above 9 are ignored. Entering a netplay view (3, 7, 8, 9) while
 * netplay is available and not active marks it active and calls the game's
 * activity hook with 1; entering view 0 while active calls it with 0.
 * Leaving view 3 empties the netplay status line. */
void launcher_model_set_view(struct LauncherModel* m, int view);
int launcher_model_view(const struct LauncherModel* m);

int launcher_model_action(const struct LauncherModel* m);
void launcher_model_set_action(struct LauncherModel* m, int action);

/* The player whose bindings the controller page shows: held in 0..7. */
void launcher_model_set_player(struct LauncherModel* m, int player);
int launcher_model_player(const struct LauncherModel* m);

/* The netplay view connects anew the next time it is shown. */
void launcher_model_forget_netplay_connection(struct LauncherModel* m);

/* Waits for the input that becomes the new binding of button index of the
 * current player (a key, or with pad set a pad button); an index outside
 * the console's list does nothing. */
void launcher_model_begin_capture(struct LauncherModel* m, int index);
void launcher_model_begin_pad_capture(struct LauncherModel* m, int index);
/* The same for hotkey index (0 to 17). */
void launcher_model_begin_hk_capture(struct LauncherModel* m, int index);
/* The running capture (LAUNCHER_CAPTURE_*), its index. */
int launcher_model_capture_kind(const struct LauncherModel* m);
int launcher_model_capture_index(const struct LauncherModel* m);
void launcher_model_cancel_capture(struct LauncherModel* m);

/* The mods view's status line. */
const char* launcher_model_status_text(const struct LauncherModel* m);
void launcher_model_set_status_text(struct LauncherModel* m, const char* text);

#ifdef __cplusplus
}
#endif
