// The script driver's interpreter and state, for the window entry and the tests.
#pragma once

struct LauncherModel;
typedef struct LauncherPlatform LauncherPlatform;

namespace tesselui {

struct LauncherModCommitJob;

// Runs the next command; true when the script is finished or says "quit".
// Without a model only size, click, key, text, wait, shot and quit run.
// "await:mods" holds the script until job (null: none) has settled.
bool launcher_debug_step_impl(LauncherPlatform* platform, LauncherModel* model,
                              const LauncherModCommitJob* job = nullptr);
// launcher_debug_step for the launcher window's own loop, which has a job.
void launcher_debug_step_with_job(LauncherPlatform* platform, LauncherModel* model, const LauncherModCommitJob* job);

// Arguments of the commands, read without undefined conversions:
// A whole number as atoi reads it, held within the int range.
int script_number(const char* text);
// "size:" W "x" H: both read and positive, then each held within the
// window's limits (window_size.h), as the window-size file holds them.
bool script_size(const char* arg, int* w, int* h);
// "click:" X "," Y: two finite numbers, held within +-32767 and truncated.
bool script_click(const char* arg, int* x, int* y);

void launcher_debug_reset_for_testing();
int launcher_debug_command_count();
const char* launcher_debug_command(int index);  // null outside the list

}  // namespace tesselui
