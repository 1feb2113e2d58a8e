// How the launcher's pages flow: which view Back and the home page's links
// lead to, when PLAY shows and takes the focus, the controller page's player,
// inputs and binding captures, and the mods view's status line. Plain
// functions over LauncherModel, tested without a window; the pages and the
// script driver call them.
#pragma once

#include <stdint.h>

#include "tesselui/launcher_model.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Kinds of binding capture. */
enum {
  LAUNCHER_CAPTURE_NONE = 0,
  LAUNCHER_CAPTURE_KEY = 1,
  LAUNCHER_CAPTURE_PAD = 2,
  LAUNCHER_CAPTURE_HOTKEY = 3,
  LAUNCHER_CAPTURE_CAMERA = 4
};

/* The player whose bindings the controller page shows: held in 0..7. */
void launcher_model_set_player(LauncherModel* m, int player);
int launcher_model_player(const LauncherModel* m);

/* The netplay view connects anew the next time it is shown. */
void launcher_model_forget_netplay_connection(LauncherModel* m);

/* Waits for the key that becomes the new binding of input index of the
 * current player; an index outside the console's list does nothing. */
void launcher_model_begin_capture(LauncherModel* m, int index);
/* The same for a pad button. */
void launcher_model_begin_pad_capture(LauncherModel* m, int index);
/* The same for hotkey index (0 to 17; a larger one does nothing). */
void launcher_model_begin_hk_capture(LauncherModel* m, int index);
/* The running capture (LAUNCHER_CAPTURE_*) and its index. */
int launcher_model_capture_kind(const LauncherModel* m);
int launcher_model_capture_index(const LauncherModel* m);
void launcher_model_cancel_capture(LauncherModel* m);

/* Runs the game's assist tool index; its message, or "Done." / "The tool
 * failed." when it gives none, becomes the assist view's message. */
void launcher_model_run_assist_tool(LauncherModel* m, int index);
/* The assist view's message ("" before any tool ran). */
const char* launcher_model_assist_message(const LauncherModel* m);
/* The mods view's status line. */
const char* launcher_model_status_text(const LauncherModel* m);
void launcher_model_set_status_text(LauncherModel* m, const char* text);

/* The netplay views (3, 7, 8, 9): a match is set up and started there, so
 * the footer offers no solo PLAY and the mod readiness check waits. */
int launcher_model_is_netplay_view(int view);
/* Whether a view's footer shows the solo PLAY / RESUME button. */
int launcher_model_solo_play_shown(int view);
/* The page header's title: the game's title, else the window's title (a
 * game without its own title is named by its window), else "Launcher". */
const char* launcher_model_header_title(const LauncherModel* m, const char* window_title);
/* Whether PLAY takes the keyboard and pad focus when its page is entered or
 * the window's pages come back with nothing focused: on the home view while
 * PLAY can be pressed. Otherwise the page's first item takes it. */
int launcher_model_play_takes_focus(const LauncherModel* m);

/* One button of the home page's MORE row: its label and the view it opens. */
typedef struct LauncherHomeLink {
  const char* label;
  int view;
} LauncherHomeLink;
enum { LAUNCHER_HOME_LINKS_MAX = 7 };
/* The home page's MORE buttons in order: Settings and Controls always;
 * Netplay when the game has netplay callbacks; Mods, Assist Tools and
 * Credits when the game offers them; Setup when the game's callbacks offer
 * setup jobs. Writes at most max; returns how many. */
int launcher_model_home_links(const LauncherModel* m, LauncherHomeLink* out, int max);
/* Opens a home button's view; the netplay view connects anew, as a player
 * coming from the home page expects. */
void launcher_model_open_home_link(LauncherModel* m, int view);
/* Esc / B: an open dialog closes as its Cancel (or OK) does: the settings
 * page's confirmations, a finished setup job's result, a netplay dialog,
 * the setup wizard's open question; otherwise any page but home goes back
 * home. A running setup job is not a dialog Esc closes. */
void launcher_model_back(LauncherModel* m);
/* Whether one of the dialogs that launcher_model_back closes is open. */
int launcher_model_dialog_open(const LauncherModel* m);


#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sound on or off, and the MSU-1 audio when the game offers it. */
void launcher_model_toggle_audio(LauncherModel* m);
void launcher_model_toggle_msu1(LauncherModel* m);
/* Run-ahead steps 0, 1, 2, 3, 4, back to 0. */
void launcher_model_cycle_run_ahead(LauncherModel* m);
const char* launcher_model_run_ahead_label(const LauncherModel* m);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Player 1's or 2's input source steps none, keyboard, gamepad. */
void launcher_model_cycle_input_source(LauncherModel* m, int player);
const char* launcher_model_input_source_label(const LauncherModel* m, int player);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The controller page's inputs: how many, whether input i is shown (a GBA
 * game has no X, Y or second shoulders), its name and the key text of a
 * player (0-based). Keys can be captured on the shared keyboard bindings;
 * a console with its own binding file shows its texts. */
int launcher_model_input_count(const LauncherModel* m);
int launcher_model_input_shown(const LauncherModel* m, int index);
const char* launcher_model_input_name(const LauncherModel* m, int index);
const char* launcher_model_input_key_text(const LauncherModel* m, int player, int index);
int launcher_model_inputs_capturable(const LauncherModel* m);
/* Binds the key with the given SDL scancode to the running key capture,
 * saves the keyboard bindings and ends the capture. */
void launcher_model_capture_key(LauncherModel* m, int scancode);

#ifdef __cplusplus
}
#endif
