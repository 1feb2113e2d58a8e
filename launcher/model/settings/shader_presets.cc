/*
 * Finds GLSL shader presets under the program's asset folder, turns their paths into readable
 * labels and stores a chosen preset as the game's shader path. shader_folder resolves the folder
 * once through asset() and caches it until reset_shader_presets_for_testing.
 * refresh_shader_presets rebuilds the shared g_shader_presets list from that folder.
 * choose_shader_preset turns a preset's full path into the stored form and hands it to
 * launcher_model_set_shader_path, which also moves the output to OpenGL and the second renderer.
 */
#include "model/settings/shader_presets.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/file_io.h"
#include "common/ini_text.h"
#include "model/parts_internal.h"
#include "model/rom/program_folder.h"
#include "tesselui/launcher_model.h"

namespace fs = std::filesystem;

namespace tesselui {

// Rebuilt from scratch on each refresh and sorted by label; read directly by callers such as the
// tests.
std::vector<ShaderPresetEntry> g_shader_presets;

namespace {

// Empty until shader_folder first runs; it stays fixed even if the program folder changes, until
// reset.
std::optional<std::string>& cached_folder() {
  static std::optional<std::string> folder;
  return folder;
}

// Counts a leading slash or backslash, or an ASCII letter followed by a colon, as absolute; an
// empty string is not.
bool is_absolute_text(const std::string& p) {
  if (p.empty()) return false;
  if (p[0] == '/' || p[0] == '\\') return true;
  const char c = p[0];
  return p.size() >= 2 && p[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
}

// "crt/easy_mode-scanlines" -> "Crt Easy Mode Scanlines".
std::string label_of(const fs::path& rel) {
  // Only the extension is dropped; folder parts stay and become words, so "mixed case/x-y.glsl"
  // gives "Mixed Case X Y".
  fs::path stem = rel;
  stem.replace_extension();
  std::string s = stem.generic_string();
  for (char& c : s)
    if (c == '-' || c == '_' || c == '/') c = ' ';
  // A lowercase ASCII letter is raised at the start or right after a character ini::is_space
  // accepts; everything else keeps its case.
  bool raise = true;
  for (char& c : s) {
    if (raise && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    raise = ini::is_space(c);
  }
  return s;
}

// Hides a file if any part of its relative path starts with '_' or '.', so a whole "_drafts" or
// ".cache" folder is skipped.
bool hidden(const fs::path& rel) {
  for (const fs::path& part : rel) {
    const std::string p = part.string();
    if (!p.empty() && (p[0] == '_' || p[0] == '.')) return true;
  }
  return false;
}

}  // namespace

std::string asset(const std::string& rel) {
  if (is_absolute_text(rel)) return rel;
  const std::string folder = program_folder();
  // The folder is joined to the path as text, with no separator added here.
  return folder.empty() ? rel : folder + rel;
}

const std::string& shader_folder() {
  if (!cached_folder()) cached_folder() = asset("assets/shaders");
  return *cached_folder();
}

void refresh_shader_presets() {
  g_shader_presets.clear();
  const fs::path root = u8_path(shader_folder());
  std::error_code ec;
  // A missing root, or an error checking it, leaves the list empty.
  if (!fs::exists(root, ec) || ec) return;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
  // An iteration error ends the scan quietly; whatever was found so far is still sorted and kept.
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec) || type_ec) continue;
    const fs::path& p = it->path();
    // The extension is lowercased first, so ".GLSLP" counts.
    const std::string ext = ini::to_lower(p.extension().string());
    if (ext != ".glsl" && ext != ".glslp") continue;
    const fs::path rel = p.lexically_relative(root);
    if (rel.empty() || hidden(rel)) continue;
    g_shader_presets.push_back({label_of(rel), p.string()});
  }
  // std::sort is not stable, so presets with equal labels (such as "A.glsl" and "a.glsl") come in
  // no fixed order.
  std::sort(g_shader_presets.begin(), g_shader_presets.end(),
            [](const ShaderPresetEntry& a, const ShaderPresetEntry& b) { return a.label < b.label; });
}

bool shader_path_matches(const std::string& preset_path, const std::string& shader_path) {
  if (shader_path.empty() || preset_path.empty()) return false;
  std::error_code ec;
  // fs::equivalent reports an error when either file is missing, which gives false. The second try
  // resolves a relative shader path under the program folder instead of the current folder.
  if (fs::equivalent(u8_path(preset_path), u8_path(shader_path), ec) && !ec) return true;
  ec.clear();
  return fs::equivalent(u8_path(preset_path), u8_path(asset(shader_path)), ec) && !ec;
}

void choose_shader_preset(LauncherModel* m, const std::string& preset_path) {
  if (!m) return;
  std::error_code ec;
  std::string stored;
  // Here the path is stored relative to the shader folder under "assets/shaders" when the preset
  // lies inside it; a path that climbs out with ".." is left to the full-path fallback.
  if (m->is_snes || launcher_settings_supported(m->game)) {
    const fs::path rel = u8_path(preset_path).lexically_relative(u8_path(shader_folder()));
    if (!rel.empty() && *rel.begin() != fs::path(u8"..")) stored = (fs::path(u8"assets/shaders") / rel).generic_string();
  } else {
    // Otherwise the path is stored relative to the current folder, which may start with "../". If
    // the current folder cannot be read, the full path is kept.
    const fs::path cwd = fs::current_path(ec);
    if (!ec) {
      const fs::path rel = fs::relative(u8_path(preset_path), cwd, ec);
      if (!ec && !rel.empty()) stored = rel.generic_string();
    }
  }
  if (stored.empty()) stored = preset_path;
  launcher_model_set_shader_path(m, stored.c_str());
}

void reset_shader_presets_for_testing() {
  cached_folder().reset();
  g_shader_presets.clear();
}

}  // namespace tesselui

using namespace tesselui;

extern "C" {

void launcher_model_set_shader_path(LauncherModel* model, const char* path) {
  // Does nothing unless the game offers shaders.
  if (!model || !model->game || !model->game->offer_shader) return;
  RecompLauncherCSettings& s = model->settings;
  copy_text(s.shader_path, sizeof s.shader_path, path);
  // An empty path, including one copied from null, is stored but switches nothing else.
  if (!s.shader_path[0]) return;
  // A shader needs the OpenGL output.
  s.output_method = 2;
  s.renderer_index = 1;
  const RecompLauncherCGame* g = model->game;
  // The identifier of the second renderer is used when the game lists more than one; otherwise the
  // stored renderer name is emptied.
  copy_text(s.renderer, sizeof s.renderer,
            (g->renderer_ids && g->renderer_count > 1 && g->renderer_ids[1]) ? g->renderer_ids[1] : "");
}

void launcher_model_clear_shader_path(LauncherModel* model) {
  if (model) model->settings.shader_path[0] = '\0';
}

}  // extern "C"
