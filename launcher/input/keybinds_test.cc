/*
 * Tests the shared keyboard bindings through their C interface. The tests cover the first-start
 * file with its header, loading names and aliases, the player mapping and key mask, saving only on
 * request, and how the file path is found from the program path. Each Keybinds test runs in its
 * own temporary folder, and the module's static state is reset before and after, since every test
 * shares it. Standard output is captured because init and save print to it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input/keybinds_internal.h"
#include "tesselui/keybinds.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// One player's section as the writer lays it out, with names padded so each "=" lines up and
// unbound buttons written as None.
const char kDefaultSection[] =
    "a       = X\nb       = Z\nx       = S\ny       = A\nl       = C\nr       = V\nstart   = Return\n"
    "select  = Right Shift\nup      = Up\ndown    = Down\nleft    = Left\nright   = Right\nl2      = Q\n"
    "r2      = E\nl3      = None\nr3      = None\n\n";

class ScopedCwdForTest {
 public:
  // If getcwd fails, the old folder stays empty and the destructor does not change back.
  explicit ScopedCwdForTest(const std::string& dir) {
    if (!getcwd(old_, sizeof old_)) old_[0] = '\0';
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  }
  ~ScopedCwdForTest() {
    if (old_[0] && chdir(old_) != 0) ADD_FAILURE() << "chdir back";
  }

 private:
  char old_[4096];
};

class Keybinds : public ::testing::Test {
 protected:
  void SetUp() override { tesselui_keybinds_reset_for_testing(); }
  void TearDown() override { tesselui_keybinds_reset_for_testing(); }
  // A program path inside the temp folder; init looks for keybinds.ini beside it.
  std::string exe() { return dir_ / "game"; }
  TempDir dir_;
};

TEST_F(Keybinds, FirstStartWritesDefaults) {
  // The header is comments alone, closed by a blank line.
  const std::string header(tesselui::keybinds_header());
  // Pins the header's length in bytes, so any edit to its text shows up here.
  ASSERT_EQ(header.size(), 638u);
  ASSERT_EQ(header.substr(header.size() - 2), "\n\n");
  // Walks the line starts; the bound of size - 1 stops before the empty line that the closing
  // "\n\n" leaves.
  for (size_t at = 0; at < header.size() - 1; at = header.find('\n', at) + 1)
    EXPECT_EQ(header[at], '#') << header.substr(at, header.find('\n', at) - at);
  testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe().c_str());
  std::string out = testing::internal::GetCapturedStdout();
  const std::string path = dir_ / "keybinds.ini";
  EXPECT_EQ(out, "[Keybinds] Wrote " + path + "\n");
  EXPECT_EQ(read_file(path),
            header + "[player1]\n" + kDefaultSection + "[player2]\n" + kDefaultSection);
}

TEST_F(Keybinds, LoadsNamesAliasesAndIgnoresWrongSections) {
  const std::string path = dir_ / "keybinds.ini";
  // Covers text before any section, CRLF line ends, a capitalised key, aliases, an unknown name,
  // an empty value, a line with no "=", and a [Player2] section that the exact match skips.
  write_file(path,
             "# c\n"
             "a = Q\n"  // before any section: ignored
             "[player1]\r\n"
             "  A = Enter \r\n"
             "b = LShift\n"
             "x = None\n"
             "y = Florp\n"
             "l =\n"
             "r = keypad +\n"
             "select\n"
             "[Player2]\n"
             "a = W\n"
             "[player2]\n"
             "b = esc\n");
  testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe().c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Loaded " + path + "\n");
  EXPECT_EQ(tesselui_keybinds_get_button(1, 0), SDL_SCANCODE_RETURN);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 1), SDL_SCANCODE_LSHIFT);
  // None, the unknown Florp and the empty value all leave their buttons at 0.
  EXPECT_EQ(tesselui_keybinds_get_button(1, 2), 0);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 3), 0);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 4), 0);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 5), SDL_SCANCODE_KP_PLUS);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 7), SDL_SCANCODE_RSHIFT);  // not in file: kept
  EXPECT_EQ(tesselui_keybinds_get_button(2, 0), SDL_SCANCODE_X);       // [Player2] ignored
  EXPECT_EQ(tesselui_keybinds_get_button(2, 1), SDL_SCANCODE_ESCAPE);
  // Loading never writes.
  EXPECT_EQ(read_file(path).substr(0, 4), "# c\n");
}

TEST_F(Keybinds, PlayersButtonsAndMask) {
  EXPECT_EQ(tesselui_keybinds_button_count(), 16);
  EXPECT_STREQ(tesselui_keybinds_button_name(0), "a");
  EXPECT_STREQ(tesselui_keybinds_button_name(15), "r3");
  EXPECT_STREQ(tesselui_keybinds_button_name(16), "?");
  EXPECT_STREQ(tesselui_keybinds_button_name(-1), "?");
  // Players 0, 1 and 3 all land on row 0, so each set shows in get()[0][0].
  for (int p : {0, 1, 3}) {
    tesselui_keybinds_set_button(p, 0, 100 + p);
    EXPECT_EQ(tesselui_keybinds_get()[0][0], 100 + p);
  }
  tesselui_keybinds_set_button(2, 0, 7);
  EXPECT_EQ(tesselui_keybinds_get()[1][0], 7);
  // Index 16 is past the last button, so the set is ignored and the get returns 0.
  tesselui_keybinds_set_button(1, 16, 7);
  EXPECT_EQ(tesselui_keybinds_get_button(1, 16), 0);
  // Player 0 resets row 0 and player 2 resets row 1, returning both to defaults for the mask
  // checks.
  tesselui_keybinds_reset_player(0);
  tesselui_keybinds_reset_player(2);

  std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
  state[SDL_SCANCODE_X] = 1;
  state[SDL_SCANCODE_Z] = 1;
  EXPECT_EQ(tesselui_keybinds_read_player(state.data(), 1), 0x808);
  state.assign(SDL_NUM_SCANCODES, 0);
  // Keys listed by the bit they set: V is r (0x001), C is l (0x002), and so on up to Z for b
  // (0x800).
  const int order[12] = {SDL_SCANCODE_V, SDL_SCANCODE_C, SDL_SCANCODE_S, SDL_SCANCODE_X, SDL_SCANCODE_RIGHT,
                         SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN,
                         SDL_SCANCODE_RSHIFT, SDL_SCANCODE_A, SDL_SCANCODE_Z};
  for (int bit = 0; bit < 12; ++bit) {
    state.assign(SDL_NUM_SCANCODES, 0);
    state[order[bit]] = 1;
    EXPECT_EQ(tesselui_keybinds_read_player(state.data(), 2), 1 << bit) << bit;
  }
  state.assign(SDL_NUM_SCANCODES, 1);
  EXPECT_EQ(tesselui_keybinds_read_player(state.data(), 1), 0xFFF);  // l2..r3 have no bit
  EXPECT_EQ(tesselui_keybinds_read_player(nullptr, 1), 0);
  // A code outside SDL's range is never looked up.
  tesselui_keybinds_set_button(1, 0, 100000);
  tesselui_keybinds_set_button(1, 1, -5);
  // With a and b holding out-of-range codes, their bits 0x008 and 0x800 drop out of the full mask.
  EXPECT_EQ(tesselui_keybinds_read_player(state.data(), 1), 0xFFF & ~0x808);
}

TEST_F(Keybinds, SaveOnlyWhenAsked) {
  testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe().c_str());
  const std::string path = dir_ / "keybinds.ini";
  const std::string before = read_file(path);
  // Index 14 is l3; a set on its own leaves the file unchanged.
  tesselui_keybinds_set_button(1, 14, SDL_SCANCODE_F1);
  EXPECT_EQ(read_file(path), before);
  tesselui_keybinds_save();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(read_file(path).find("[player1]\n" "a       = X\n"), std::string::npos);
  EXPECT_NE(read_file(path).find("l3      = F1\n"), std::string::npos);
  // After a reset, the reload must find F1 in the saved file.
  tesselui_keybinds_reset_for_testing();
  testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe().c_str());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(tesselui_keybinds_get_button(1, 14), SDL_SCANCODE_F1);
}

TEST_F(Keybinds, PathRules) {
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  testing::internal::CaptureStdout();
  // A null path, a path too long for the buffer and a bare name all lead to keybinds.ini in the
  // current folder: the first call writes it and the other two load it.
  tesselui_keybinds_init(nullptr);
  tesselui_keybinds_init((std::string(600, 'd') + "/game").c_str());  // too long: current folder
  tesselui_keybinds_init("game");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(out, "[Keybinds] Wrote keybinds.ini\n[Keybinds] Loaded keybinds.ini\n[Keybinds] Loaded keybinds.ini\n");
  testing::internal::CaptureStdout();
  // This call's output is captured and dropped, and nothing about it is asserted.
  tesselui_keybinds_init("C:\\Games\\x/y\\game.exe");
  testing::internal::GetCapturedStdout();
}

// The folder, "keybinds.ini" and the terminator fit in 511 bytes; one byte
// more and the file is the one in the current folder.
TEST_F(Keybinds, PathLimitIs511BytesWithTheTerminator) {
  ScopedCwdForTest cwd(dir_.path());
  // Builds segments of 100 'f's plus '/', then enough 'g's and a '/' to reach len exactly. For 498
  // that is four 101-byte segments, 93 'g's and the slash.
  auto folder_of = [](size_t len) {  // a relative folder path of len bytes, ending in "/"
    std::string f;
    while (f.size() + 101 < len) f += std::string(100, 'f') + "/";
    f += std::string(len - f.size() - 1, 'g') + "/";
    return f;
  };
  // 498 bytes of folder plus the 12 of keybinds.ini and the terminator make 511 and fit; 499 makes
  // 512 and falls back.
  for (const auto& [len, fits] : {std::pair<size_t, bool>{498, true}, {499, false}}) {
    SCOPED_TRACE(len);
    const std::string folder = folder_of(len);
    ASSERT_EQ(folder.size() + std::strlen("keybinds.ini") + 1, len + 13);
    thv::testing::make_dirs(dir_ / folder);
    // Removes any file in the current folder so that the fallback case also writes and prints
    // Wrote.
    std::remove("keybinds.ini");
    testing::internal::CaptureStdout();
    tesselui_keybinds_init((folder + "game").c_str());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[Keybinds] Wrote " + (fits ? folder + "keybinds.ini" : std::string("keybinds.ini")) + "\n");
  }
}

// The binding file beside a program in a folder named outside any code page.
TEST(Utf8PathsKeybinds, KeyboardBindingFile) {
  thv::testing::Utf8Folder dir;
  tesselui_keybinds_reset_for_testing();
  // A non-ASCII program name inside the UTF-8 folder.
  const std::string exe = dir.path + "/ゲーム.exe";
  ::testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe.c_str());  // first start: writes the defaults
  // The changed key is saved and read back after a reset, so both the write and the read go
  // through the UTF-8 path.
  tesselui_keybinds_set_button(1, 0, SDL_SCANCODE_F7);
  tesselui_keybinds_save();
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE(read_file(dir.path + "/keybinds.ini").find("[player1]\na       = F7\n"), std::string::npos);
  tesselui_keybinds_reset_for_testing();
  ::testing::internal::CaptureStdout();
  tesselui_keybinds_init(exe.c_str());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tesselui_keybinds_get_button(1, 0), SDL_SCANCODE_F7);
  // Resets again because this test has no fixture to clear the shared state.
  tesselui_keybinds_reset_for_testing();
}

}  // namespace
