// The launcher's Dear ImGui look, derived from a LauncherTheme. For the
// library's own windows; hosts see only tesselui/launcher_theme.h.
#pragma once

#include <imgui.h>

#include "tesselui/launcher_theme.h"

namespace tesselui {

inline ImVec4 to_imvec4(const LauncherThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Resets style to Dear ImGui's dark style and applies the theme's colours,
// paddings, spacings, roundings and border sizes. Sizes are unscaled: a
// window with a UI scale calls style.ScaleAllSizes afterwards. The font is
// the caller's to load, at theme.font_size pixels.
void launcher_theme_apply_imgui(const LauncherTheme& theme, ImGuiStyle& style);

}  // namespace tesselui
