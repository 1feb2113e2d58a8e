// The script driver's interpreter and state, for its tests.
#pragma once

struct LauncherModel;
typedef struct LauncherPlatform LauncherPlatform;

namespace tesselui {

// Runs the next command; true when the script is finished or says "quit".
// Without a model only size, click, key, text, wait, shot and quit run.
bool launcher_debug_step_impl(LauncherPlatform* platform, LauncherModel* model);

void launcher_debug_reset_for_testing();
int launcher_debug_command_count();
const char* launcher_debug_command(int index);  // null outside the list

}  // namespace tesselui
