// The launcher window's front end: ImGui on the platform's window, the
// pictures and fonts, the frame loop and the mod preparation job.
#pragma once

#include "tesselui/launcher_model.h"
#include "tesselui/launcher_platform.h"
#include "tesselui/launcher_theme.h"

namespace tesselui {

struct LauncherModCommitJob;

// The scripted input driver (LNG_SCRIPT) lives above the pages; the entry
// hands its steps to the loop. Every member may be null.
struct LauncherScriptHooks {
  void (*init)() = nullptr;  // once, before the first frame
  // After each drawn frame while no mod job runs: the next command. job is
  // the window's mod preparation job ("await:mods" waits for it).
  void (*step)(LauncherPlatform* platform, LauncherModel* model, const LauncherModCommitJob* job) = nullptr;
  // While the mod job runs: true when the script has ended, so the window
  // closes once the job is done.
  bool (*ended_during_job)(LauncherPlatform* platform) = nullptr;
  // Whether a script was loaded: only then are the debug lines printed.
  int (*active)() = nullptr;
};

// Runs the window until the user acts; returns the action (1 play, 2 quit,
// 3 start another executable). A started job is joined before it returns.
int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme,
                         const LauncherScriptHooks* script);

}  // namespace tesselui
