// The launcher window's front end: ImGui on the platform's window, the
// pictures and fonts, the frame loop and the mod preparation job.
#pragma once

#include "tesselui/launcher_model.h"
#include "tesselui/launcher_platform.h"
#include "tesselui/launcher_theme.h"

namespace tesselui {

struct LauncherModCommitJob;

// Runs the window until the user acts; returns the action (1 play, 2 quit,
// 3 start another executable). A started job is joined before it returns.
int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme);

// The running window's mod preparation job, for the script driver's
// "await:mods" step; null outside the loop.
LauncherModCommitJob* launcher_active_mod_job();

}  // namespace tesselui
