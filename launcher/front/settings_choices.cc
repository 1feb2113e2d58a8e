// The settings choices of the launcher's video, audio and system panels.
#include "front/launcher_model.h"
#include "front/launcher_model_internal.h"

namespace tesselui {

void repair_settings(LauncherModel* m) { (void)m; }

}  // namespace tesselui
