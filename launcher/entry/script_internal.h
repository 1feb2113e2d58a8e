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

void launcher_debug_reset_for_testing();
int launcher_debug_command_count();
const char* launcher_debug_command(int index);  // null outside the list

}  // namespace tesselui
