/*
 * Checks the launcher model's C entry points against a temporary program folder. Each entry point
 * accepts a null model, and init copies the host's settings into the model, which edits them until
 * commit writes them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front/launcher_model.h"
#include "front/program_folder.h"
#include "tesselui/launcher_model.h"
#include "testing/test_util.h"

namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

// SetUp points the program folder at a fresh temporary folder, and TearDown clears it again with
// null.
class ModelLife : public ::testing::Test {
 protected:
  void SetUp() override { tesselui::set_program_folder_for_testing(exe_dir_.path().c_str()); }
  void TearDown() override { tesselui::set_program_folder_for_testing(nullptr); }
  TempDir exe_dir_;
};

TEST_F(ModelLife, NullModelIsHarmless) {
  launcher_model_init(nullptr, nullptr, nullptr, nullptr);
  launcher_model_commit(nullptr, nullptr);
  launcher_model_destroy(nullptr);
  EXPECT_STREQ(launcher_model_effective_rom_path(nullptr), "");
  EXPECT_EQ(launcher_model_view(nullptr), 0);
}

// Host volume 40 is copied in and edited to 75 in the model; it reaches the host only through
// commit. The system name Super Nintendo sets is_snes.
TEST_F(ModelLife, InitCopiesSettingsAndCommitHandsThemBack) {
  TempDir dir;
  const std::string rom = dir / "game.sfc";
  write_file(rom, "rom bytes");
  RecompLauncherCSettings host{};
  host.volume = 40;
  RecompLauncherCGame game{};
  game.system_name = "Super Nintendo";
  LauncherModel* m = launcher_model_create();
  ASSERT_NE(m, nullptr);
  launcher_model_init(m, &host, &game, rom.c_str());
  EXPECT_EQ(m->is_snes, 1);
  EXPECT_EQ(m->view, LAUNCHER_VIEW_HOME);
  EXPECT_STREQ(launcher_model_effective_rom_path(m), rom.c_str());
  EXPECT_STREQ(m->rom_name, "game.sfc");
  launcher_model_settings(m)->volume = 75;
  launcher_model_commit(m, &host);
  EXPECT_EQ(host.volume, 75);
  launcher_model_destroy(m);
}

}  // namespace
