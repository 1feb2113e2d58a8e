/*
 * Checks the launcher settings file through launcher_settings_supported, launcher_settings_load
 * and launcher_settings_save. The SettingsFile fixture gives a Super Nintendo game record with
 * every offer flag set, a config.ini in a fresh temporary folder and a baseline record s_. Each
 * load applies file text to a copy of s_, so a field still at its baseline value shows that the
 * file's value was refused. Saves are checked by reading the file back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "entry/settings_internal.h"
#include "tesselui/launcher_settings.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_ / "config.ini";
    game_.system_name = "Super Nintendo";
    game_.settings_path = path_.c_str();
    game_.offer_msu1 = game_.offer_renderer = game_.offer_rewind = game_.offer_vsync = 1;
    game_.offer_shader = game_.offer_frame_blend = game_.offer_run_ahead = game_.offer_display_aspect = 1;
    // These are the baseline values that a refused file value leaves in place, such as volume 80,
    // vsync_mode 1, rewind_depth 100 and "host.glsl"; fields not set here stay 0.
    s_.window_scale = 3;
    s_.volume = 80;
    s_.vsync_mode = 1;
    s_.audio_frequency = 48000;
    s_.output_method = 2;
    s_.input_source_p1 = 1;
    s_.input_source_p2 = 0;
    s_.rewind_depth = 100;
    s_.rewind_interval = 2;
    std::strcpy(s_.shader_path, "host.glsl");
  }
  RecompLauncherCSettings load(const std::string& text) {
    write_file(path_, text);
    RecompLauncherCSettings s = s_;
    launcher_settings_load(&s, &game_);
    return s;
  }
  TempDir dir_;
  std::string path_;
  RecompLauncherCGame game_{};
  RecompLauncherCSettings s_{};
};

TEST_F(SettingsFile, SupportedOnlyForSuperNintendo) {
  EXPECT_TRUE(launcher_settings_supported(&game_));
  RecompLauncherCGame g = game_;
  // Only the exact name "Super Nintendo" is supported. A short form, an empty name, a trailing
  // space or an extra letter all fail, as do a null name and a null record.
  for (const char* name : {"SNES", "", "SUPER NINTENDO ", "SUPER NINTENDOS"}) {
    g.system_name = name;
    EXPECT_FALSE(launcher_settings_supported(&g)) << name;
  }
  g.system_name = nullptr;
  EXPECT_FALSE(launcher_settings_supported(&g));
  EXPECT_FALSE(launcher_settings_supported(nullptr));

  // For an unsupported record the load ignores the file's 10 and keeps 80, and saving a changed
  // volume leaves the file unchanged.
  g = game_;
  g.system_name = "SNES";
  write_file(path_, "[Sound]\nVolume = 10\n");
  RecompLauncherCSettings s = s_;
  launcher_settings_load(&s, &g);
  EXPECT_EQ(s.volume, 80);
  s.volume = 20;
  launcher_settings_save(&s, &s_, &g);
  EXPECT_EQ(read_file(path_), "[Sound]\nVolume = 10\n");
  // Null records must be taken without crashing; nothing else is checked for them.
  launcher_settings_load(nullptr, &game_);
  launcher_settings_save(nullptr, &s_, &game_);
  launcher_settings_save(&s, nullptr, &game_);
}

struct LoadCase {
  const char* text;
  size_t offset;
  int32_t expected;
};

TEST_F(SettingsFile, LoadsValuesByTheirRules) {
#define OFF(f) offsetof(RecompLauncherCSettings, f)
  // Volume 150 is out of range and keeps 80, as do an empty value, trailing text and an
  // overflowing number. Text after ";" or "#" is cut. Section and key names ignore case, and a key
  // before any section is ignored. Of duplicate keys the last valid one wins. VSync takes words
  // such as FALSE (2) and Adaptive (3), but not the number 3. An unclosed header opens no section,
  // and the Volume after "[Graphics" is not read as part of Sound.
  const LoadCase cases[] = {
      {"[Sound]\nVolume = 150\n", OFF(volume), 80},
      {"[Sound]\nVolume = 50 ; half\n", OFF(volume), 50},
      {"[Sound]\nVolume = 50# half\n", OFF(volume), 50},
      {"[Sound]\nVolume = 5x\n", OFF(volume), 80},
      {"[Sound]\nVolume = 99999999999999999999\n", OFF(volume), 80},
      {"[Sound]\nVolume =\n", OFF(volume), 80},
      {"[sOUND]\nvOLUME=7\n", OFF(volume), 7},
      {"Volume = 7\n[Sound]\n", OFF(volume), 80},
      {"[Sound]\nVolume = 7\nVolume = 9\nVolume = bad\n", OFF(volume), 9},
      {"[Graphics]\nVSync = FALSE\n", OFF(vsync_mode), 2},
      {"[Graphics]\nVSync = 0\n", OFF(vsync_mode), 2},
      {"[Graphics]\nVSync = Adaptive\n", OFF(vsync_mode), 3},
      {"[Graphics]\nVSync = 3\n", OFF(vsync_mode), 1},
      {"[Graphics]\nOutputMethod = 1\n", OFF(output_method), 2},
      {"[Graphics]\nOutputMethod = sdl-software\n", OFF(output_method), 1},
      {"[Graphics]\nDisplayAspect = crt\n", OFF(display_aspect), 0},
      {"[Graphics]\nDisplayAspect = SquarePixels\n", OFF(display_aspect), 1},
      {"[Graphics]\nDisplayAspect = 2 ; frame\n", OFF(display_aspect), 2},
      {"[Graphics]\nIgnoreAspectRatio = True\n", OFF(ignore_aspect_ratio), 1},
      {"[Graphics]\nLinearFiltering = 1\n", OFF(linear_filtering), 1},
      {"[Graphics]\nLinearFiltering = 2\n", OFF(linear_filtering), 0},
      {"[Rewind]\nDepth = 600\n", OFF(rewind_depth), 600},
      {"[Rewind]\nDepth = 0\n", OFF(rewind_depth), 100},
      {"[GamepadMap]\nDeadzoneP2 = 25\n", OFF(deadzone_p2), 25},
      {"[Controller]\nSourceP1 = 2\n", OFF(input_source_p1), 2},
      {"[Sound\nVolume = 7\n", OFF(volume), 80},
      {"[Sound]\n[Graphics\nVolume = 7\n[Sound]\nAudioFreq = 8000\n", OFF(volume), 80},
      {"  [ Sound ]  \r\n\tVolume\t=\t33\t\r\n", OFF(volume), 33},
  };
#undef OFF
  for (const LoadCase& c : cases) {
    RecompLauncherCSettings s = load(c.text);
    int32_t v;
    // Every case names a 4-byte integer field, and memcpy copies it out at its offset without
    // reading through a pointer of another type.
    std::memcpy(&v, reinterpret_cast<const char*>(&s) + c.offset, sizeof v);
    EXPECT_EQ(v, c.expected) << c.text;
  }
}

TEST_F(SettingsFile, TextValues) {
  // In text values "#" and ";" stay part of the value, while trailing spaces are still trimmed.
  RecompLauncherCSettings s = load("[Graphics]\nShader = shaders/crt#1;x.glsl  \nRenderer = vulkan\n");
  EXPECT_STREQ(s.shader_path, "shaders/crt#1;x.glsl");
  EXPECT_STREQ(s.renderer, "vulkan");
  // A 600-character shader path is refused whole, keeping "host.glsl", while 511 characters are
  // kept. A 40-character GUID is refused, leaving the field empty.
  s = load("[Graphics]\nShader = " + std::string(600, 'a') + "\n");
  EXPECT_STREQ(s.shader_path, "host.glsl");
  s = load("[Graphics]\nShader = " + std::string(511, 'a') + "\n");
  EXPECT_EQ(std::string(s.shader_path), std::string(511, 'a'));
  s = load("[Controller]\nGuidP1 = " + std::string(40, 'f') + "\nGuidP2 = 0300abcd\n");
  EXPECT_STREQ(s.gamepad_guid_p1, "");
  EXPECT_STREQ(s.gamepad_guid_p2, "0300abcd");
}

TEST_F(SettingsFile, OverlongLinesAreSkippedWhole) {
  // The tail of a long line must not be read as a line of its own.
  std::string text = "[Sound]\nX = " + std::string(3000, 'a') + "Volume = 5\nVolume = 6\n";
  // The 3000-character line is skipped along with its tail, so "Volume = 5" there is never read
  // and the next line's 6 wins.
  EXPECT_EQ(load(text).volume, 6);
  // With 2100 leading spaces the line is too long and 80 stays. The next text, a line of 2040
  // characters before its break, is still read.
  text = "[Sound]\n" + std::string(2100, ' ') + "Volume = 5\n";
  EXPECT_EQ(load(text).volume, 80);
  text = "[Sound]\nVolume = 5" + std::string(2030, ' ') + "\n";
  EXPECT_EQ(load(text).volume, 5);
}

// With offer_shader and offer_rewind cleared, Shader and Depth are neither loaded from the file
// nor saved when changed, so the empty file stays empty.
TEST_F(SettingsFile, GatedSettingsAreNeitherReadNorWritten) {
  game_.offer_shader = 0;
  game_.offer_rewind = 0;
  RecompLauncherCSettings s = load("[Graphics]\nShader = x.glsl\n[Rewind]\nDepth = 5\n");
  EXPECT_STREQ(s.shader_path, "host.glsl");
  EXPECT_EQ(s.rewind_depth, 100);
  write_file(path_, "");
  RecompLauncherCSettings cur = s_;
  std::strcpy(cur.shader_path, "new.glsl");
  cur.rewind_depth = 7;
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_EQ(read_file(path_), "");
}

TEST_F(SettingsFile, MissingFileLeavesRecordAndDefaultPathIsConfigIni) {
  RecompLauncherCSettings s = s_;
  launcher_settings_load(&s, &game_);
  EXPECT_EQ(std::memcmp(&s, &s_, sizeof s), 0);

  TempDir cwd;
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir(cwd.path().c_str()), 0);
  RecompLauncherCGame g = game_;
  // An empty settings_path means "config.ini" in the working directory. The test moves into a
  // fresh folder and moves back before checking, so a failed check leaves the working directory as
  // it was.
  g.settings_path = "";
  RecompLauncherCSettings cur = s_;
  cur.volume = 10;
  launcher_settings_save(&cur, &s_, &g);
  std::string written = read_file(cwd / "config.ini");
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(written, "[Sound]\nVolume = 10\n");
}

// Only the changed key's line is rewritten; the comment lines, the blank line and the other keys
// of before stay as written.
TEST_F(SettingsFile, SaveWritesOnlyChangedSettings) {
  const std::string before =
      "# my settings\n[Graphics]\nWindowScale = 3\n\n[Sound]\n; loud\nVolume = 80\nEnableAudio = 1\n";
  write_file(path_, before);
  RecompLauncherCSettings cur = s_;
  cur.volume = 50;
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_EQ(read_file(path_),
            "# my settings\n[Graphics]\nWindowScale = 3\n\n[Sound]\n; loud\nVolume = 50\nEnableAudio = 1\n");

  // CRLF breaks are written back as LF, and a section the file lacks is appended after a blank
  // line.
  write_file(path_, "[Graphics]\r\nWindowScale = 3\r\n");
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_EQ(read_file(path_), "[Graphics]\nWindowScale = 3\n\n[Sound]\nVolume = 50\n");

  // The commented-out "# Volume" line is not taken as the key, and the expected file holds only
  // the live Volume line.
  write_file(path_, "[Sound]\n# Volume = 80\n");
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_EQ(read_file(path_), "[Sound]\nVolume = 50\n");
}

// Changed values are spelled as words where the kind has them, and window_scale 9 and a msu1_dir
// with a line break are left out. input_source_p1 2 also writes EnableGamepad1 = true.
TEST_F(SettingsFile, SaveSpellsWordsAndSkipsInvalid) {
  RecompLauncherCSettings cur = s_;
  cur.vsync_mode = 2;
  cur.display_aspect = 1;  // old is 0: changed
  cur.output_method = 1;
  cur.window_scale = 9;    // out of range: not written
  cur.input_source_p1 = 2;
  std::strcpy(cur.renderer, "gl");
  std::strcpy(cur.msu1_dir, "a\nb");  // line break: not written
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_EQ(read_file(path_),
            "[Graphics]\nOutputMethod = SDL-Software\nDisplayAspect = 8:7\nVSync = 0\nRenderer = gl\n\n"
            "[Controller]\nSourceP1 = 2\n\n[GamepadMap]\nEnableGamepad1 = true\n");

  // Against the first save's record only the changed keys are rewritten in place. vsync_mode 3
  // becomes "adaptive", and input source 1 turns EnableGamepad1 to false.
  RecompLauncherCSettings older = cur;
  cur.vsync_mode = 3;
  cur.display_aspect = 0;
  cur.input_source_p1 = 1;
  cur.input_source_p2 = 2;
  launcher_settings_save(&cur, &older, &game_);
  EXPECT_EQ(read_file(path_),
            "[Graphics]\nOutputMethod = SDL-Software\nDisplayAspect = 4:3\nVSync = adaptive\nRenderer = gl\n\n"
            "[Controller]\nSourceP1 = 1\nSourceP2 = 2\n\n[GamepadMap]\nEnableGamepad1 = false\nEnableGamepad2 = true\n");
}

TEST_F(SettingsFile, UnterminatedTextFieldIsNotWritten) {
  RecompLauncherCSettings cur = s_;
  // renderer holds no terminator, so no Renderer line may be written.
  std::memset(cur.renderer, 'x', sizeof cur.renderer);
  launcher_settings_save(&cur, &s_, &game_);
  EXPECT_FALSE(thv::testing::read_file(path_).find("Renderer") != std::string::npos);
}

// The old record is all zero except vsync_mode 1, so every row differs and is saved. Loading into
// a record with the same start must give back cur byte for byte, and the file is printed if it
// does not.
TEST_F(SettingsFile, RoundTripOfEveryRow) {
  RecompLauncherCSettings cur{};
  cur.output_method = 1; cur.window_scale = 4; cur.fullscreen = 2; cur.ignore_aspect_ratio = 1;
  cur.linear_filtering = 1; cur.audio_enabled = 1; cur.audio_frequency = 32000; cur.volume = 42;
  cur.input_source_p1 = 2; cur.input_source_p2 = 1; cur.deadzone_p1 = 12; cur.deadzone_p2 = 34;
  cur.skip_launcher = 1; cur.msu1_enabled = 1; std::strcpy(cur.msu1_dir, "msu dir");
  cur.display_aspect = 2; std::strcpy(cur.gamepad_guid_p1, "guid1"); std::strcpy(cur.gamepad_guid_p2, "guid2");
  cur.rewind_depth = 300; cur.rewind_interval = 30; std::strcpy(cur.shader_path, "s.glsl");
  cur.vsync_mode = 3; cur.rewind_enabled = 1; cur.frame_blend = 1; cur.run_ahead = 4;
  std::strcpy(cur.renderer, "soft");
  RecompLauncherCSettings zero{};
  zero.vsync_mode = 1;
  launcher_settings_save(&cur, &zero, &game_);
  RecompLauncherCSettings back{};
  back.vsync_mode = 1;
  launcher_settings_load(&back, &game_);
  EXPECT_EQ(std::memcmp(&back, &cur, sizeof back), 0) << read_file(path_);
}

// The settings file in a folder named outside any code page.
TEST(Utf8PathsSettings, SettingsFile) {
  thv::testing::Utf8Folder dir;
  const std::string path = dir.path + "/config.ini";
  RecompLauncherCGame game{};
  game.system_name = "Super Nintendo";
  game.settings_path = path.c_str();
  RecompLauncherCSettings old{};
  old.volume = 80;
  RecompLauncherCSettings cur = old;
  cur.volume = 35;
  launcher_settings_save(&cur, &old, &game);
  EXPECT_EQ(read_file(path), "[Sound]\nVolume = 35\n");
  RecompLauncherCSettings loaded = old;
  launcher_settings_load(&loaded, &game);
  EXPECT_EQ(loaded.volume, 35);
}

}  // namespace
