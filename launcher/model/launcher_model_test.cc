/*
 * Tests the launcher model's life cycle and its bindings entry points: null models, init copying
 * the host settings and commit handing them back while remembering the ROM, view changes and the
 * netplay activity hook, launch readiness and the MSU-1 prompt text, and the bindings loader
 * filling the model's own record. The ModelLife fixture gives each test a temporary current folder
 * and a temporary program folder, and restores both afterwards, because commit writes the
 * remembered-ROM file there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "model/record.h"
#include "model/rom/program_folder.h"
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_model.h"
#include "testing/test_util.h"

namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

class ModelLife : public ::testing::Test {
 protected:
  // The commit writes the remembered-ROM file into the current folder.
  void SetUp() override {
    // The old folder is saved before the chdir so TearDown can return to it. If getcwd fails, the
    // ASSERT stops SetUp there.
    ASSERT_NE(::getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(::chdir(cwd_.path().c_str()), 0);
    tesselui::set_program_folder_for_testing(exe_dir_.path().c_str());
  }
  void TearDown() override {
    // The program folder is unset before the TempDir members are destroyed, so later tests never
    // see a removed folder.
    tesselui::set_program_folder_for_testing(nullptr);
    EXPECT_EQ(::chdir(old_cwd_), 0);
  }
  char old_cwd_[4096];
  // Both folders exist before SetUp runs, because members are built before it.
  TempDir exe_dir_, cwd_;
};

TEST_F(ModelLife, NullModelIsHarmless) {
  launcher_model_init(nullptr, nullptr, nullptr, nullptr);
  launcher_model_commit(nullptr, nullptr);
  launcher_model_destroy(nullptr);
  EXPECT_STREQ(launcher_model_effective_rom_path(nullptr), "");
  EXPECT_EQ(launcher_model_view(nullptr), 0);
}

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
  // With no identities, the effective path is the path that was passed in.
  EXPECT_STREQ(launcher_model_effective_rom_path(m), rom.c_str());
  EXPECT_STREQ(m->rom.rom_name, "game.sfc");
  // A change made through the returned pointer lands in the model's copy, and commit copies it
  // over host: 40 becomes 75.
  launcher_model_settings(m)->volume = 75;
  launcher_model_commit(m, &host);
  EXPECT_EQ(host.volume, 75);
  // The file lands in the program folder (exe_dir_), not the current folder, and holds the ROM
  // path followed by a newline.
  EXPECT_EQ(thv::testing::read_file(exe_dir_ / "rom.cfg"), rom + "\n") << "a game without identities";
  launcher_model_destroy(m);
}

// A static log is used because the hook is a plain function pointer that receives only the model.
struct HookLog {
  static std::string calls;
  static void hook(LauncherModel*, int32_t active) { calls += active ? "1" : "0"; }
};
std::string HookLog::calls;

TEST_F(ModelLife, ViewsAndTheNetplayHook) {
  LauncherModel* m = launcher_model_create();
  launcher_model_init(m, nullptr, nullptr, nullptr);
  m->netplay_available = 1;
  m->netplay_activity_hook = HookLog::hook;
  HookLog::calls.clear();
  launcher_model_set_view(m, 11);
  EXPECT_EQ(launcher_model_view(m), LAUNCHER_VIEW_HOME) << "values above 10 are ignored";
  launcher_model_set_view(m, LAUNCHER_VIEW_NETPLAY);
  std::strcpy(m->netplay_status, "Connecting...");
  launcher_model_set_view(m, LAUNCHER_VIEW_LOBBY);
  EXPECT_STREQ(m->netplay_status, "") << "leaving view 3 empties the status line";
  launcher_model_set_view(m, LAUNCHER_VIEW_LOBBY_SERVER);
  launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  launcher_model_set_view(m, LAUNCHER_VIEW_NETPLAY_MODE);
  // Trace: NETPLAY adds "1"; LOBBY and LOBBY_SERVER add nothing; the first HOME adds "0"; the
  // second HOME adds nothing because netplay is inactive; NETPLAY_MODE adds "1".
  EXPECT_EQ(HookLog::calls, "101");
  EXPECT_EQ(m->netplay_active, 1);
  m->netplay_available = 0;
  launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  launcher_model_set_view(m, LAUNCHER_VIEW_NETPLAY);
  // HOME adds "0" because netplay was active. NETPLAY adds nothing because netplay is no longer
  // available.
  EXPECT_EQ(HookLog::calls, "1010") << "without netplay the views do not activate it";
  launcher_model_destroy(m);
}

TEST_F(ModelLife, LaunchAndMsu1Prompt) {
  RecompLauncherCGame game{};
  LauncherModel* m = launcher_model_create();
  launcher_model_init(m, nullptr, &game, "");
  EXPECT_EQ(launcher_model_can_launch(m), 0);
  launcher_model_set_rom(m, "somewhere/game.gba");
  EXPECT_EQ(launcher_model_can_launch(m), 0) << "no such file";
  // The game has no prompt text yet, so the model's default text is returned. The model then reads
  // the new text through its game pointer, without needing another init.
  EXPECT_STREQ(launcher_model_msu1_prompt(m),
               "An MSU-1 patch exists for this game. Patch a copy beside your ROM (the original is never modified)?");
  game.msu1_patch_prompt = "Add CD audio?";
  EXPECT_STREQ(launcher_model_msu1_prompt(m), "Add CD audio?");
  launcher_model_destroy(m);
}

// The bindings entry points hand the model's own record and what its game
// says to the loader: the console, and NES Zapper options kept in the
// settings record instead of the binding file.
TEST(ModelBindings, LoaderFillsTheModelsRecord) {
  TempDir dir;
  const std::string settings = dir / "config.ini";
  const std::string input = dir / "nes.ini";
  write_file(settings, "[KeyMap]\nReset = Ctrl+T\n");
  LauncherConsole nes{};
  nes.code = "nes";
  RecompLauncherCGame game{};
  game.nes_zapper_in_settings = 1;
  // The record is value-initialised on the stack without create or init. The bindings calls read
  // only the console, the game and the settings.
  LauncherModel m{};
  m.console = &nes;
  m.game = &game;
  m.settings.nes_zapper_mouse = 0;
  m.settings.nes_zapper_crosshair = -1;
  testing::internal::CaptureStdout();
  launcher_binds_load(&m, settings.c_str(), input.c_str());
  // A null model must be accepted; its result is not checked.
  launcher_binds_load(nullptr, settings.c_str(), input.c_str());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(m.binds.nes_zapper_mouse, 1);
  EXPECT_EQ(m.binds.nes_zapper_crosshair, 0);
  EXPECT_STREQ(m.binds.hotkey_text[LAUNCHER_HOTKEY_RESET], "Ctrl+T");
  EXPECT_EQ(m.binds.camera_text_count, 12);
  launcher_binds_set_hotkey(&m, LAUNCHER_HOTKEY_RESET, 0, 0);
  launcher_binds_set_hotkey(nullptr, LAUNCHER_HOTKEY_RESET, 0, 0);
  launcher_binds_hydrate_psx_pad_names(nullptr);
  // Setting key 0 with no modifiers leaves the hotkey's text as "(unbound)".
  EXPECT_STREQ(m.binds.hotkey_text[LAUNCHER_HOTKEY_RESET], "(unbound)");
}

}  // namespace
