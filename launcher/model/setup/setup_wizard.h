// The setup wizard's rules: which steps the game's setup callbacks offer
// (disc image, BIOS file, build tools, rebuild, FMV optimisations), which
// are still missing, what each step's items do and when they are usable,
// the text each step shows, and when the wizard opens. Plain functions over
// LauncherModel, tested without a window; the wizard page only draws them.
#pragma once

#include <stdint.h>

#include "model/record.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Steps, in the order the wizard walks them. */
enum {
  LAUNCHER_WIZARD_DISC = 0,
  LAUNCHER_WIZARD_BIOS = 1,
  LAUNCHER_WIZARD_TOOLS = 2,
  LAUNCHER_WIZARD_REBUILD = 3,
  LAUNCHER_WIZARD_FMV = 4,
  LAUNCHER_WIZARD_STEPS = 5
};

/* A step's state: still needed before the game can be built or started,
 * done, or never needed (an optional step). */
enum { LAUNCHER_STEP_MISSING = 0, LAUNCHER_STEP_DONE = 1, LAUNCHER_STEP_OPTIONAL = 2 };

/* What a wizard item does when pressed. */
enum {
  LAUNCHER_WIZ_NONE = 0,
  LAUNCHER_WIZ_CHOOSE_DISC,      /* file: prepares the chosen disc image */
  LAUNCHER_WIZ_AUTO_BUILD,       /* check: build as soon as the disc is ready */
  LAUNCHER_WIZ_CHOOSE_BIOS,      /* file: prepares the chosen BIOS */
  LAUNCHER_WIZ_PREPARE_BIOS,     /* prepares the chosen BIOS again */
  LAUNCHER_WIZ_AUTO_DOWNLOAD,    /* check: the tools may be downloaded */
  LAUNCHER_WIZ_CHOOSE_ZIP,       /* file: a toolchain zip to install from */
  LAUNCHER_WIZ_INSTALL_TOOLS,    /* installs (or finds) the build tools */
  LAUNCHER_WIZ_REBUILD,          /* builds the game */
  LAUNCHER_WIZ_RELAUNCH,         /* check: start the new build when it is done */
  LAUNCHER_WIZ_PGO,              /* asks to confirm the FMV optimisation */
  LAUNCHER_WIZ_FMV_TIMING,       /* asks to confirm the FMV timing rebuild */
  LAUNCHER_WIZ_CONFIRM,          /* starts the job awaiting confirmation */
  LAUNCHER_WIZ_CANCEL            /* drops it */
};

/* How a wizard item is drawn. */
enum { LAUNCHER_WIZ_BUTTON = 0, LAUNCHER_WIZ_CHECK = 1, LAUNCHER_WIZ_FILE = 2 };

typedef struct LauncherWizardItem {
  int action;        /* LAUNCHER_WIZ_* */
  int kind;          /* LAUNCHER_WIZ_BUTTON, _CHECK or _FILE */
  const char* label; /* unique within the page */
  int usable;
  int checked;       /* check boxes */
} LauncherWizardItem;
enum { LAUNCHER_WIZARD_ITEMS_MAX = 4 };

/* The open-file dialog of a file item. */
typedef struct LauncherWizardFileChoice {
  const char* title;
  const char* const* patterns; /* null: any file */
  int pattern_count;
  const char* description;
} LauncherWizardFileChoice;

/* Whether the game's callbacks offer step (any step at all). */
int launcher_model_wizard_step_offered(const LauncherModel* m, int step);
int launcher_model_wizard_offered(const LauncherModel* m);
/* The offered steps in order; returns how many (at most max). */
int launcher_model_wizard_steps(const LauncherModel* m, int* out, int max);
int launcher_model_wizard_step_state(const LauncherModel* m, int step);
const char* launcher_model_wizard_step_title(int step);
/* "Missing", "Done" or "Optional". */
const char* launcher_model_wizard_state_label(int state);
/* The step the page shows: the one the player picked, else the first
 * missing one, else the first offered; -1 when nothing is offered. */
int launcher_model_wizard_current(const LauncherModel* m);
void launcher_model_wizard_select(LauncherModel* m, int step);

/* The step's text: what it does, what blocks it, or that it is done. A
 * buffer of this module, valid until the next call. */
const char* launcher_model_wizard_message(const LauncherModel* m, int step);
/* The step's items in order; returns how many (at most max). */
int launcher_model_wizard_items(const LauncherModel* m, int step, LauncherWizardItem* out, int max);
/* Which of them takes the keyboard and pad focus when the step is shown:
 * its first usable button or file item, else its first usable item; -1
 * when none is usable (the page's first item takes it). */
int launcher_model_wizard_first_focus(const LauncherModel* m, int step);
LauncherWizardFileChoice launcher_model_wizard_file_choice(int action);
/* Does an item's action; path is the chosen file of a file item (null or
 * "" when the dialog was cancelled: nothing happens). An item that is not
 * usable does nothing. */
void launcher_model_wizard_press(LauncherModel* m, int action, const char* path);

/* Shows the wizard: refreshes the game's answers (BIOS ready, tools
 * present) and, the first time, turns on building after the disc and
 * starting the new build when it is done. */
void launcher_model_wizard_open(LauncherModel* m);
/* At start: opens the wizard when it is offered and the game says setup is
 * needed. */
void launcher_model_wizard_open_if_needed(LauncherModel* m);
/* Once a frame while the wizard shows: a job that finished its step marks
 * the step done and moves on to the next missing step. */
void launcher_model_wizard_track(LauncherModel* m);
/* The wizard's page placed the focus on the moved step. */
void launcher_model_wizard_focus_placed(LauncherModel* m);
/* Esc / B on the wizard: a pending confirmation is dropped first. True
 * when it took the press. */
int launcher_model_wizard_back(LauncherModel* m);

#ifdef __cplusplus
}
#endif
