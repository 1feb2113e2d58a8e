/*
 * Tests shader preset discovery, labels and path handling against real files in temporary folders.
 * Each test points the program folder at a fresh temporary folder and clears the cached shader
 * folder, so the folder is worked out again under it. Tests that change the current folder rely on
 * TearDown to return to the saved one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "model/record.h"
#include "model/rom/program_folder.h"
#include "model/settings/shader_presets.h"
#include "tesselui/launcher_model.h"
#include "testing/test_util.h"

namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

class ShaderPresets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved because some tests chdir away, and the TempDirs they leave may be removed while they
    // are still the current folder.
    ASSERT_NE(::getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    tesselui::set_program_folder_for_testing(exe_.path().c_str());
    // Must come after the program folder is set, so the next shader_folder call resolves under
    // this test's folder.
    tesselui::reset_shader_presets_for_testing();
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(old_cwd_), 0);
    tesselui::set_program_folder_for_testing(nullptr);
    tesselui::reset_shader_presets_for_testing();
  }
  // Full path of a file under this test's shader folder.
  std::string shaders(const std::string& rel) { return exe_ / ("assets/shaders/" + rel); }
  // Refreshes before each read, so the labels show the files on disk at the time of the call.
  std::vector<std::string> labels() {
    tesselui::refresh_shader_presets();
    std::vector<std::string> out;
    for (const auto& e : tesselui::g_shader_presets) out.push_back(e.label);
    return out;
  }
  char old_cwd_[4096];
  TempDir exe_;
};

TEST_F(ShaderPresets, AssetPlacesRelativePathsUnderTheProgram) {
  EXPECT_EQ(tesselui::asset("assets/img/pad.tga"), exe_ / "assets/img/pad.tga");
  EXPECT_EQ(tesselui::asset("/usr/share/x.glsl"), "/usr/share/x.glsl");
  EXPECT_EQ(tesselui::asset("\\\\server\\x"), "\\\\server\\x");
  EXPECT_EQ(tesselui::asset("C:/shaders/x.glsl"), "C:/shaders/x.glsl");
}

TEST_F(ShaderPresets, MissingFolderGivesAnEmptyList) { EXPECT_TRUE(labels().empty()); }

// Left out: readme.txt for its extension, and everything under "_drafts" or ".cache" or named
// "_hidden" as hidden. The uppercase ".GLSLP" extension is kept, and "A.glsl" and "a.glsl" both
// label as "A".
TEST_F(ShaderPresets, LabelsHiddenFilesAndOrder) {
  write_file(shaders("crt/easy_mode-scanlines.glslp"), "");
  write_file(shaders("Bright.GLSLP"), "");
  write_file(shaders("b.glsl"), "");
  write_file(shaders("A.glsl"), "");
  write_file(shaders("a.glsl"), "");
  write_file(shaders("readme.txt"), "");
  write_file(shaders("_drafts/wip.glsl"), "");
  write_file(shaders(".cache/x.glsl"), "");
  write_file(shaders("_hidden.glsl"), "");
  write_file(shaders("mixed case/x-y.glsl"), "");
  EXPECT_EQ(labels(), (std::vector<std::string>{"A", "A", "B", "Bright", "Crt Easy Mode Scanlines", "Mixed Case X Y"}));
  // Index 4 is the crt preset once the list is sorted by label, and its path is the file's full
  // path.
  EXPECT_EQ(tesselui::g_shader_presets[4].path, shaders("crt/easy_mode-scanlines.glslp"));
  // A file dropped in later shows at the next refresh.
  write_file(shaders("zz.glsl"), "");
  EXPECT_EQ(labels().back(), "Zz");
}

TEST_F(ShaderPresets, ShaderPathMatchesAPreset) {
  const std::string preset = shaders("crt.glsl");
  write_file(preset, "");
  write_file(shaders("other.glsl"), "");
  EXPECT_TRUE(tesselui::shader_path_matches(preset, preset));
  // A path with ".." still names the same file.
  EXPECT_TRUE(tesselui::shader_path_matches(preset, exe_ / "assets/shaders/../shaders/crt.glsl"));
  // Relative to the program's folder only: the current folder is elsewhere.
  TempDir cwd;
  ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
  // The relative path is found only through the program folder, since the current folder is now an
  // empty temporary one.
  EXPECT_TRUE(tesselui::shader_path_matches(preset, "assets/shaders/crt.glsl"));
  EXPECT_FALSE(tesselui::shader_path_matches(preset, "assets/shaders/other.glsl"));
  EXPECT_FALSE(tesselui::shader_path_matches(preset, ""));
  EXPECT_FALSE(tesselui::shader_path_matches(preset, "assets/shaders/missing.glsl"));
  // A preset whose file does not exist matches nothing, even itself.
  EXPECT_FALSE(tesselui::shader_path_matches(shaders("gone.glsl"), shaders("gone.glsl")));
}

TEST_F(ShaderPresets, ChoosingAShaderSwitchesToTheSecondRendererAndOpenGL) {
  const char* ids[] = {"soft", "gl", "vk"};
  RecompLauncherCGame game{};
  game.offer_shader = 1;
  game.renderer_ids = ids;
  game.renderer_count = 3;
  LauncherModel m{};
  m.game = &game;
  // Setting a path with shaders offered moves the output method to 2 and takes the second
  // renderer's identifier.
  launcher_model_set_shader_path(&m, "assets/shaders/crt.glsl");
  EXPECT_STREQ(m.settings.shader_path, "assets/shaders/crt.glsl");
  EXPECT_EQ(m.settings.output_method, 2);
  EXPECT_EQ(m.settings.renderer_index, 1);
  EXPECT_STREQ(m.settings.renderer, "gl");

  launcher_model_clear_shader_path(&m);
  EXPECT_STREQ(m.settings.shader_path, "");
  EXPECT_EQ(m.settings.output_method, 2) << "clearing changes nothing else";

  // Without identifiers the renderer name is emptied; an empty path only stores.
  game.renderer_count = 1;
  // The 600-character path is cut to 511 characters, so the buffer keeps its terminator.
  launcher_model_set_shader_path(&m, std::string(600, 'x').c_str());
  EXPECT_EQ(std::string(m.settings.shader_path), std::string(511, 'x'));
  EXPECT_STREQ(m.settings.renderer, "");
  m.settings.output_method = 0;
  launcher_model_set_shader_path(&m, nullptr);
  EXPECT_STREQ(m.settings.shader_path, "");
  EXPECT_EQ(m.settings.output_method, 0);

  // shader_path is already empty from the null call above, so the check shows that "x.glsl" was
  // not written.
  game.offer_shader = 0;
  launcher_model_set_shader_path(&m, "x.glsl");
  EXPECT_STREQ(m.settings.shader_path, "") << "not offered";
}

TEST_F(ShaderPresets, ChoosingAPresetStoresARelativePath) {
  const std::string preset = shaders("crt/lottes.glslp");
  write_file(preset, "");
  RecompLauncherCGame game{};
  game.offer_shader = 1;
  LauncherModel m{};
  m.game = &game;
  // With the current folder at the program folder, the path relative to it is
  // "assets/shaders/...".
  ASSERT_EQ(::chdir(exe_.path().c_str()), 0);
  tesselui::choose_shader_preset(&m, preset);
  EXPECT_STREQ(m.settings.shader_path, "assets/shaders/crt/lottes.glslp");
  TempDir elsewhere;
  ASSERT_EQ(::chdir(elsewhere.path().c_str()), 0);
  tesselui::choose_shader_preset(&m, preset);
  EXPECT_EQ(std::string(m.settings.shader_path).rfind("../", 0), 0u) << m.settings.shader_path;
  // With this system name set, the stored path is relative to the shader folder, whatever the
  // current folder is.
  game.system_name = "Super Nintendo";
  tesselui::choose_shader_preset(&m, preset);
  EXPECT_STREQ(m.settings.shader_path, "assets/shaders/crt/lottes.glslp") << "Super Nintendo: under assets/shaders";
}

}  // namespace
