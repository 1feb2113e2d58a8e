/*
 * Tests the bindings loader against files in a temporary folder. The fixture runs in that folder
 * and resets every binding store before and after each test. This matters because the stores keep
 * their loaded state in statics shared across tests. The tests cover hotkey reading and writing,
 * including round trips through the "#" comment rules. They also cover which file each console
 * opens or creates, PSX pad naming, and the NES Zapper flags. Two stand-alone tests check that
 * SDL's name tables do not change after SDL_Init, and that the [KeyMap] reader copes with empty or
 * binary text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "input/bindings.h"
#include "input/console_binds_internal.h"
#include "input/keybinds_internal.h"
#include "input/launcher_binds_internal.h"
#include "input/pad_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

// Switches the working directory for its lifetime and switches back on destruction. If getcwd
// fails, the old path is left empty and no switch back is attempted.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir) {
    if (!getcwd(old_, sizeof old_)) old_[0] = '\0';
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  }
  ~ScopedCwd() {
    if (old_[0] && chdir(old_) != 0) ADD_FAILURE() << "chdir back";
  }

 private:
  char old_[4096];
};

// Each store remembers whether it has loaded and from where. Clearing all of them makes every test
// start from unloaded defaults.
void reset_all() {
  launcher_binds_reset_for_testing();
  tui_pad_binds_reset_for_testing();
  tesselui_keybinds_reset_for_testing();
  tui_psx_binds_reset_for_testing();
  tui_nes_binds_reset_for_testing();
  tui_n64_binds_reset_for_testing();
  tui_genesis_binds_reset_for_testing();
  tui_gb_binds_reset_for_testing();
}

class LauncherBinds : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    // The model is value-initialised, so all texts start empty and every player's source starts at
    // 0.
    binds_ = new LauncherBindings{};
    settings_ = dir_ / "config.ini";
    // Loaders without a path use the current folder.
    cwd_ = std::make_unique<ScopedCwd>(dir_.path());
  }
  void TearDown() override {
    cwd_.reset();
    delete binds_;
    reset_all();
  }
  // Loads with the fixture's Zapper settings and settings path. The stores' console output is
  // captured and thrown away.
  void load(const char* code, const char* input_path) {
    testing::internal::CaptureStdout();
    tesselui::bindings_load(binds_, code, zapper_, settings_.c_str(), input_path);
    testing::internal::GetCapturedStdout();
  }
  TempDir dir_;
  LauncherBindings* binds_ = nullptr;
  tesselui::ZapperInSettings zapper_;
  std::string settings_;
  std::unique_ptr<ScopedCwd> cwd_;
};

TEST_F(LauncherBinds, HotkeysFromKeyMap) {
  // Covers several cases at once. Keys in [Graphics] are ignored. A lowercase [keymap] header
  // still counts. "NONE", an empty value and "(Unbound)" all become unbound. Of the two Rewind
  // lines, the second wins. An unknown key such as VolumeUpX is skipped. The 40-character value is
  // cut to 31 characters, and [KeyMapX] is a different section.
  write_file(settings_,
             "[Graphics]\nReset = Ctrl+Q\n"
             "[keymap]\r\n"
             "  reset = ctrl+t    # my reset\r\n"
             "Turbo = NONE\n"
             "Pause =\n"
             "PauseDimmed = (Unbound)\n"
             "Rewind = F8 ; x\n"
             "Rewind = Backspace\n"
             "VolumeUpX = F1\n"
             "OpenLauncher = " + std::string(40, 'k') + "\n"
             "; Fullscreen = F2\n"
             "[KeyMapX]\nDisplayPerf = F3\n"
             "[KeyMap\nToggleRenderer = F4\n");
  load("snes", nullptr);
  // Each entry not set by the text above is that hotkey's fallback from kHotkeys.
  const char* expected[LAUNCHER_HOTKEY_COUNT] = {
      "Alt+Return", "ctrl+t", "(unbound)", "(unbound)", "(unbound)", "", "", "Keypad +", "Keypad -", "F",
      "F4", "", "", "", "Backspace", "F7", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "F9"};
  // "; Fullscreen" is not a comment in this section's reader, but its key
  // does not match; "[KeyMap" without "]" still opens the section.
  for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) EXPECT_STREQ(binds_->hotkey_text[i], expected[i]) << i;
}

// With no settings file, the hotkeys keep their fallbacks and the settings path is still stored.
TEST_F(LauncherBinds, MissingSettingsFileLeavesDefaults) {
  load("snes", nullptr);
  EXPECT_STREQ(binds_->hotkey_text[0], "Alt+Return");
  EXPECT_STREQ(binds_->hotkey_text[17], "F9");
  EXPECT_STREQ(g_launcher_config_path, settings_.c_str());
}

TEST_F(LauncherBinds, SetHotkeyWritesKeyMap) {
  write_file(settings_, "[Sound]\nVolume = 5\n\n[KeyMap]\n# Fullscreen = Alt+Return\nReset = Ctrl+R\n");
  load("snes", nullptr);
  // Left Shift with right Ctrl becomes "Ctrl+Shift+F11" because the modifiers are tested as groups
  // and written in a fixed order.
  tesselui::bindings_set_hotkey(binds_, LAUNCHER_HOTKEY_FULLSCREEN, SDLK_F11, KMOD_LSHIFT | KMOD_RCTRL);
  EXPECT_STREQ(binds_->hotkey_text[0], "Ctrl+Shift+F11");
  tesselui::bindings_set_hotkey(binds_, LAUNCHER_HOTKEY_RESET, 0, KMOD_CTRL);
  EXPECT_STREQ(binds_->hotkey_text[1], "(unbound)");
  tesselui::bindings_set_hotkey(binds_, LAUNCHER_HOTKEY_TURBO, SDLK_a, KMOD_LALT);
  EXPECT_STREQ(binds_->hotkey_text[4], "Alt+A");
  tesselui::bindings_set_hotkey(binds_, LAUNCHER_HOTKEY_VOLUME_UP, SDLK_KP_PLUS, 0);
  // Index 18 is one past the last hotkey, and -1 and a null model are also refused. The expected
  // file below shows none of these three calls wrote anything.
  tesselui::bindings_set_hotkey(binds_, 18, SDLK_a, 0);
  tesselui::bindings_set_hotkey(binds_, -1, SDLK_a, 0);
  tesselui::bindings_set_hotkey(nullptr, 0, SDLK_a, 0);
  // The commented-out Fullscreen line is replaced by the live one, and the unrelated [Sound]
  // section is kept byte for byte.
  EXPECT_EQ(read_file(settings_),
            "[Sound]\nVolume = 5\n\n[KeyMap]\nFullscreen = Ctrl+Shift+F11\nReset = None\nTurbo = Alt+A\n"
            "VolumeUp = Keypad +\n");
  // What was written reads back the same.
  load("snes", nullptr);
  EXPECT_STREQ(binds_->hotkey_text[0], "Ctrl+Shift+F11");
  EXPECT_STREQ(binds_->hotkey_text[1], "(unbound)");
  EXPECT_STREQ(binds_->hotkey_text[7], "Keypad +");
}

// Every hotkey the launcher writes reads back as itself, "#" and
// "Keypad #" included, while a "#" after the value still starts a comment.
TEST_F(LauncherBinds, EveryHotkeyRoundTrips) {
  std::vector<SDL_Keycode> keys;
  // Printable ASCII keycodes plus the keycode of every scancode, so that both character keys and
  // named keys are covered.
  for (SDL_Keycode k = 32; k < 127; ++k) keys.push_back(k);
  for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) keys.push_back(SDL_SCANCODE_TO_KEYCODE(sc));
  load("snes", nullptr);
  int checked = 0;
  for (SDL_Keycode k : keys) {
    const char* name = SDL_GetKeyName(k);
    if (!name || !*name) continue;
    // Each key is tried bare and with Ctrl+Shift, so the modifier-stripping path is exercised too.
    for (int mods : {0, KMOD_LCTRL | KMOD_LSHIFT}) {
      tesselui::bindings_set_hotkey(binds_, LAUNCHER_HOTKEY_TURBO, k, mods);
      const std::string written = binds_->hotkey_text[LAUNCHER_HOTKEY_TURBO];
      char texts[LAUNCHER_HOTKEY_COUNT][LAUNCHER_HOTKEY_TEXT] = {};
      // The file is read again from disk on every step, so this checks the written line, not just
      // the model's copy.
      tesselui::keymap_apply(texts, read_file(settings_));
      ASSERT_EQ(texts[LAUNCHER_HOTKEY_TURBO], written) << read_file(settings_);
      ++checked;
    }
  }
  // A lower bound on the number of checks, so the loop cannot pass by testing almost nothing.
  EXPECT_GT(checked, 400);
  // Hand-written lines where "#" is a key or part of one ("#", "Keypad #", "Ctrl+#"), as well as a
  // comment glued on ("F8#note"), a value that is only a comment, and "Shift+3" followed by a
  // comment.
  write_file(settings_,
             "[KeyMap]\nTurbo = #\nReset = Keypad #   # the keypad hash\nPause = Ctrl+#\n"
             "Rewind = F8#note\nFullscreen = # nothing yet\nDisplayPerf = Shift+3 #three\n");
  load("snes", nullptr);
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_TURBO], "#");
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_RESET], "Keypad #");
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_PAUSE], "Ctrl+#");
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_REWIND], "F8");
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_FULLSCREEN], "(unbound)");
  EXPECT_STREQ(binds_->hotkey_text[LAUNCHER_HOTKEY_DISPLAY_PERF], "Shift+3");
}

TEST_F(LauncherBinds, ConsoleChoosesFilesAndDefaultNames) {
  // key:12 is SDL's scancode for I. The expected text shows it in the first slot, with a second
  // bound slot after the comma.
  write_file(dir_ / "runtime_prefs.ini", "keyboard.up.0=key:12\n");
  load("gbc", nullptr);
  // GBC reads runtime_prefs.ini only and must not create the shared keyboard file.
  EXPECT_FALSE(exists(dir_ / "keybinds.ini"));
  EXPECT_STREQ(binds_->bind_text[0][0], "I, W");  // texts come from the loaded file
  EXPECT_EQ(binds_->bind_text_count, 8);

  // An empty input path counts as no path, so the SNES branch creates keybinds.ini in the current
  // folder.
  load("snes", "");
  EXPECT_TRUE(exists(dir_ / "keybinds.ini"));
  EXPECT_EQ(read_file(dir_ / "keybinds.ini").substr(0, 22), "# Controller Keybinds\n");
  EXPECT_STREQ(binds_->bind_text[1][6], "Return");
  EXPECT_EQ(binds_->bind_player_count, 2);
}

TEST_F(LauncherBinds, PsxOpensBothFilesAndNamesPads) {
  // The keyboard file is in a subfolder, so the pad file must be found beside it, in
  // cfg/input.ini, rather than in the current folder.
  std::string kb = dir_ / "cfg/psx_keys.ini";
  thv::testing::make_dirs(dir_ / "cfg");
  write_file(dir_ / "cfg/input.ini", "[gamepads]\nknownguid = Stored Name\n");
  // Five players, one for each naming rule. Player 0 has a long GUID named "Gamepad". Player 1 has
  // a GUID stored in the pad file. Player 2 has a short GUID. Player 3 uses the keyboard. Player 4
  // already has a name of its own.
  binds_->player_source[0] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  std::strcpy(binds_->player_guid[0], "0300aaaabbbbcccc");
  std::strcpy(binds_->player_pad_name[0], "Gamepad");
  binds_->player_source[1] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  std::strcpy(binds_->player_guid[1], "knownguid");
  binds_->player_source[2] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  std::strcpy(binds_->player_guid[2], "abc");
  binds_->player_source[3] = RECOMP_LAUNCHER_INPUT_KEYBOARD;
  std::strcpy(binds_->player_guid[3], "0300aaaabbbbcccc");
  binds_->player_source[4] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  std::strcpy(binds_->player_guid[4], "0300aaaabbbbcccc");
  std::strcpy(binds_->player_pad_name[4], "Mine");
  load("psx", kb.c_str());
  EXPECT_STREQ(binds_->player_pad_name[0], "Controller \xE2\x80\xA6" "bbbbcccc");
  EXPECT_STREQ(binds_->player_pad_name[1], "Stored Name");
  EXPECT_STREQ(binds_->player_pad_name[2], "Controller abc");
  EXPECT_STREQ(binds_->player_pad_name[3], "");
  EXPECT_STREQ(binds_->player_pad_name[4], "Mine");
  EXPECT_TRUE(exists(kb));
  // Loading PSX also writes the pad file's default [mapping] section beside the keyboard file.
  EXPECT_NE(read_file(dir_ / "cfg/input.ini").find("[mapping]\nup        = dpup\n"), std::string::npos);
  EXPECT_STREQ(binds_->bind_text[0][6], "X");
  EXPECT_STREQ(g_launcher_keybinds_path, kb.c_str());

  // Other consoles get no names.
  LauncherBindings other{};
  other.player_source[0] = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  std::strcpy(other.player_guid[0], "0300aaaabbbbcccc");
  // Any console code other than "psx" leaves names untouched, and a null model is simply ignored.
  tesselui::bindings_name_psx_pads(&other, "n64");
  EXPECT_STREQ(other.player_pad_name[0], "");
  tesselui::bindings_name_psx_pads(nullptr, "psx");
}

TEST_F(LauncherBinds, N64AndGenesisFiles) {
  std::string cfg = dir_ / "n64/controls.cfg";
  thv::testing::make_dirs(dir_ / "n64");
  // key:4 is SDL's scancode for A and replaces the default for the N64 A input. Input 2 (Z) keeps
  // its Left Shift default.
  write_file(cfg, "kb.A.0=key:4\n");
  load("n64", cfg.c_str());
  // The N64 pad file is created in the folder of the given input.cfg.
  EXPECT_TRUE(exists(dir_ / "n64/input.ini"));
  EXPECT_STREQ(binds_->bind_text[0][0], "A");
  EXPECT_STREQ(binds_->bind_text[0][2], "Left Shift");

  std::string gen = dir_ / "gen.ini";
  // Player 2's Up is set to scancode 26 (W). The third player shows "None", the text for an
  // unbound Genesis key.
  write_file(gen, "[input.p2]\nkey.Up = 26\n");
  load("genesis", gen.c_str());
  EXPECT_STREQ(binds_->bind_text[1][0], "W");
  EXPECT_STREQ(binds_->bind_text[2][0], "None");
}

TEST_F(LauncherBinds, NesZapperFlags) {
  std::string kb = dir_ / "nes.ini";
  // Without Zapper settings from the game, the flags come from the [zapper] section of the NES
  // keyboard file.
  write_file(kb, "[zapper]\nmouse = false\ncrosshair = true\n");
  load("nes", kb.c_str());
  EXPECT_EQ(binds_->nes_zapper_mouse, 0);
  EXPECT_EQ(binds_->nes_zapper_crosshair, 1);
  // Twelve camera texts, the first of which is a keypad key.
  EXPECT_EQ(binds_->camera_text_count, 12);
  EXPECT_STREQ(binds_->camera_text[0], "Keypad 8");

  zapper_ = {true, 0, -1};  // the game keeps them in its settings: mouse 0, crosshair -1
  // The NES store is reset so the second load starts unloaded and the mouse and crosshair values
  // can only come from zapper_.
  tui_nes_binds_reset_for_testing();
  std::string other = dir_ / "never.ini";
  load("nes", other.c_str());
  EXPECT_EQ(binds_->nes_zapper_mouse, 1);
  EXPECT_EQ(binds_->nes_zapper_crosshair, 0);
}

TEST_F(LauncherBinds, NoModelUsesSharedKeyboardFile) {
  testing::internal::CaptureStdout();
  // A null model, an empty console code and null paths still open the shared keyboard file and
  // store "config.ini" as the settings path.
  tesselui::bindings_load(nullptr, "", {}, nullptr, nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_STREQ(g_launcher_config_path, "config.ini");
  EXPECT_TRUE(exists(dir_ / "keybinds.ini"));
}

// SDL's key and controller names come from static tables: they must be the
// same before SDL_Init and once the launcher window's subsystems are up.
TEST(SdlNames, SameWithAndWithoutSdlInitialised) {
  // Joins every scancode name, a few name lookups, some key names, and every controller button and
  // axis string into one text, so the two runs can be compared in one check.
  auto snapshot = [] {
    std::string s;
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
      s += SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
      s += '|';
    }
    for (const char* n : {"Return", "Left Shift", "keypad +", "F11", "\\", "Enter"})
      s += std::to_string(SDL_GetScancodeFromName(n)) + "|";
    for (SDL_Keycode k : {SDLK_a, SDLK_F11, SDLK_RETURN, SDLK_KP_PLUS, SDLK_SPACE}) s += std::string(SDL_GetKeyName(k)) + "|";
    for (int b = -1; b <= SDL_CONTROLLER_BUTTON_MAX; ++b) {
      const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
      s += n ? n : "(null)";
    }
    for (int a = -1; a <= SDL_CONTROLLER_AXIS_MAX; ++a) {
      const char* n = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
      s += n ? n : "(null)";
    }
    return s;
  };
  const std::string before = snapshot();
  EXPECT_NE(before.find("|Return|"), std::string::npos);
  EXPECT_NE(before.find("|40|"), std::string::npos);  // "Return"
  EXPECT_NE(before.find("|0|"), std::string::npos);   // "Enter" is not an SDL name
  TempDir home;
  // HOME, XDG_RUNTIME_DIR and the dummy video driver let SDL_Init succeed without a display and
  // without touching the real home folder.
  thv::testing::ScopedEnv h("HOME", home.path());
  thv::testing::ScopedEnv x("XDG_RUNTIME_DIR", home.path());
  thv::testing::ScopedEnv v("SDL_VIDEODRIVER", std::string("dummy"));
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  const std::string after = snapshot();
  SDL_Quit();
  EXPECT_EQ(before, after);
}

TEST(KeyMapReader, EmptyAndBinaryInput) {
  char texts[LAUNCHER_HOTKEY_COUNT][LAUNCHER_HOTKEY_TEXT] = {};
  // The explicit length keeps the embedded NUL. The expected texts show that a C string stops at
  // the NUL and that a non-UTF-8 byte is copied unchanged.
  tesselui::keymap_apply(texts, std::string_view("[KeyMap]\nReset=a\0b\nPause=\xff\n", 27));
  EXPECT_STREQ(texts[1], "a");
  EXPECT_STREQ(texts[2], "\xff");
  tesselui::keymap_apply(texts, "");
}

}  // namespace
