// Shader presets: GLSL files (".glsl", ".glslp") under "assets/shaders" next
// to the program, listed under names derived from their paths.
#pragma once

#include <string>
#include <vector>

#include "model/record.h"

namespace tesselui {

struct ShaderPresetEntry {
  std::string label;  // "Crt Easy Mode Scanlines"
  std::string path;   // the file's full path
};

// The list of the last refresh, sorted by label.
extern std::vector<ShaderPresetEntry> g_shader_presets;

// A launcher asset: an absolute path unchanged, a relative one under the
// program's folder (unchanged when the system reports no folder).
std::string asset(const std::string& rel);

// The shader folder, fixed at the first refresh.
const std::string& shader_folder();

// Rebuilds g_shader_presets from the shader folder.
void refresh_shader_presets();

// The shader path names the preset's file, directly or under the program's
// folder; false when either file is missing.
bool shader_path_matches(const std::string& preset_path, const std::string& shader_path);

// Stores a chosen preset as the game's shader: relative to the current
// folder ("assets/shaders/..." for Super Nintendo games), else in full.
void choose_shader_preset(LauncherModel* m, const std::string& preset_path);

// Forgets the shader folder so the next refresh works it out again (tests).
void reset_shader_presets_for_testing();

}  // namespace tesselui
