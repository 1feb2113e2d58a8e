/*
 * Exercises three binding stores through their C entry points. Each fixture clears the store's
 * cached state before and after a test and points it at a file in a fresh temporary directory, so
 * no test sees another's bindings. The N64 tests cover the key-and-field config: defaults written
 * on the first change, result codes, which lines the reader accepts, unbound slots surviving a
 * reload, and label text for each binding type. The Genesis tests cover per-player INI sections
 * and rewrites that keep other lines. The Game Boy tests cover keeping each key on a single
 * button.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <string>

#include "input/console_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/n64_binds.h"
#include "testing/test_util.h"
#ifndef _WIN32
#include "testing/unprivileged.h"
#endif

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// Header the N64 store puts at the top of a file it writes. Whole-file comparisons join it with
// kN64Defaults, so the writer's header text and this constant must change together.
const char kN64Header[] =
    "# ArenaPort input bindings - managed by the launcher's\n"
    "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
    "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
    "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";

// Body of a file that holds only defaults: keyboard lines, then pad lines, each in input order.
// Only Z and START have a keyboard slot 1, and only Z has a pad slot 1.
const char kN64Defaults[] =
    "kb.A.0=key:27\nkb.B.0=key:29\nkb.Z.0=key:225\nkb.Z.1=key:44\nkb.START.0=key:40\nkb.START.1=key:88\n"
    "kb.DPAD_UP.0=key:82\nkb.DPAD_DOWN.0=key:81\nkb.DPAD_LEFT.0=key:80\nkb.DPAD_RIGHT.0=key:79\n"
    "kb.L.0=key:20\nkb.R.0=key:8\nkb.C_UP.0=key:12\nkb.C_DOWN.0=key:14\nkb.C_LEFT.0=key:13\nkb.C_RIGHT.0=key:15\n"
    "kb.STICK_UP.0=key:26\nkb.STICK_DOWN.0=key:22\nkb.STICK_LEFT.0=key:4\nkb.STICK_RIGHT.0=key:7\n"
    "pad.A.0=button:0\npad.B.0=button:1\npad.Z.0=axis+:4\npad.Z.1=axis+:5\npad.START.0=button:6\n"
    "pad.DPAD_UP.0=button:11\npad.DPAD_DOWN.0=button:12\npad.DPAD_LEFT.0=button:13\npad.DPAD_RIGHT.0=button:14\n"
    "pad.L.0=button:9\npad.R.0=button:10\npad.C_UP.0=axis-:3\npad.C_DOWN.0=axis+:3\npad.C_LEFT.0=axis-:2\n"
    "pad.C_RIGHT.0=axis+:2\npad.STICK_UP.0=axis-:1\npad.STICK_DOWN.0=axis+:1\npad.STICK_LEFT.0=axis-:0\n"
    "pad.STICK_RIGHT.0=axis+:0\n";

class N64Binds : public ::testing::Test {
 protected:
  void SetUp() override {
    tui_n64_binds_reset_for_testing();
    path_ = dir_ / "input.cfg";
  }
  void TearDown() override { tui_n64_binds_reset_for_testing(); }
  // Both outputs start at 99, so a get that writes nothing yields (99, 99) and cannot match an
  // expected pair by chance.
  std::pair<int, int> get(int dev, int input, int slot) {
    int t = 99, v = 99;
    tui_n64_binds_get(path_.c_str(), dev, input, slot, &t, &v);
    return {t, v};
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(N64Binds, DefaultsWrittenOnFirstChange) {
  // With no file, init succeeds and keyboard Z slot 1 already holds its default key 44. The file
  // appears only at the first set, and key 27 is A's default already, so the file equals header
  // plus defaults.
  EXPECT_EQ(tui_n64_binds_init(path_.c_str()), 0);
  EXPECT_EQ(get(0, 2, 1), std::make_pair(1, 44));
  ASSERT_EQ(tui_n64_binds_set(path_.c_str(), 0, 0, 0, 1, 27), 0);
  EXPECT_EQ(read_file(path_), std::string(kN64Header) + kN64Defaults);
}

TEST_F(N64Binds, ResultsAreCloseResults) {
  // 0 for success, as the close result is; -1 for a file that cannot be
  // read or written, and for an argument out of range.
  EXPECT_EQ(tui_n64_binds_init(path_.c_str()), 0);  // no file
  write_file(path_, "kb.A.0=key:4\n");
  EXPECT_EQ(tui_n64_binds_init(path_.c_str()), 0);
  EXPECT_EQ(tui_n64_binds_set(path_.c_str(), 0, 0, 0, 1, 5), 0);
  // Device 2, input 18 and slot 2 are each one past the accepted range, so each set returns -1.
  EXPECT_EQ(tui_n64_binds_set(path_.c_str(), 2, 0, 0, 1, 5), -1);
  EXPECT_EQ(tui_n64_binds_set(path_.c_str(), 0, 18, 0, 1, 5), -1);
  EXPECT_EQ(tui_n64_binds_set(path_.c_str(), 0, 0, 2, 1, 5), -1);
  // A parent folder that does not exist makes the write fail, which also yields -1.
  const std::string nowhere = dir_ / "no such folder/input.cfg";
  EXPECT_EQ(tui_n64_binds_set(nowhere.c_str(), 0, 0, 0, 1, 6), -1);
#ifndef _WIN32  // permissions that bind: an ordinary user's
  // Runs without privileges so the write-only mode 0200 really blocks reading. Init must then
  // return -1, unlike the missing-file case, which returns 0.
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    TempDir d;
    const std::string locked = d / "input.cfg";
    write_file(locked, "kb.A.0=key:4\n");
    chmod(locked.c_str(), 0200);
    EXPECT_EQ(tui_n64_binds_init(locked.c_str()), -1);
    chmod(locked.c_str(), 0600);
  }));
#endif
}

TEST_F(N64Binds, ReadRules) {
  write_file(path_,
             "# c\n"
             "pad.Z.1=axis+:5\n"
             "kb.a.0=key:4\n"                 // input names are case-sensitive
             "kb.A.0 = key:4\n"               // blanks around = are not allowed
             "kb.B.0=key:5\r\n"
             "kb.L.1=button:3\n"
             "kb.L.0=none\n"                  // slot 0 clears slot 1
             "kb.R.2=key:1\n"
             "kb.C_UP.0=key: 1\n"
             "kb.C_DOWN.0=florp:1\n"
             "kb.C_LEFT.0=joyaxis-:7\n"
             "KB.C_RIGHT.0=key:1\n"
             "pad.STICK_UP.0=joybtn:-3\n"
             "kb.START.1=key:99\n"
             "pad..0=key:1\n"
             "pad.A=key:1\n"
             "pad.A.0.0=key:1\n");
  // A bad line is skipped on its own while its neighbours still load. Most checks below read an
  // input whose only line was bad, so they find its default from kN64Defaults.
  EXPECT_EQ(tui_n64_binds_init(path_.c_str()), 0);
  // Pad Z slot 1 reads axis+:5 as type 3, value 5. There is no pad Z slot 0 line, so that slot
  // keeps its default.
  EXPECT_EQ(get(1, 2, 1), std::make_pair(3, 5));
  // Keyboard A keeps its default 27 because the lower-case name and the spaced "=" lines are both
  // rejected.
  EXPECT_EQ(get(0, 0, 0), std::make_pair(1, 27));
  EXPECT_EQ(get(0, 1, 0), std::make_pair(1, 5));
  // The L slot 0 none line clears slot 1 as well, even though slot 1 was read earlier as button 3.
  EXPECT_EQ(get(0, 8, 0), std::make_pair(0, -1));
  EXPECT_EQ(get(0, 8, 1), std::make_pair(0, -1));
  // R stays on 8 because its slot 2 line is out of range.
  EXPECT_EQ(get(0, 9, 0), std::make_pair(1, 8));
  // C_UP, C_DOWN and C_RIGHT keep 12, 14 and 15. A blank after "key:", an unknown field word and
  // an upper-case device name each void their line.
  EXPECT_EQ(get(0, 10, 0), std::make_pair(1, 12));
  EXPECT_EQ(get(0, 11, 0), std::make_pair(1, 14));
  // "joyaxis-:7" is read as type 7. "joybtn:-3" is read as type 5, with its negative value kept.
  EXPECT_EQ(get(0, 12, 0), std::make_pair(7, 7));
  EXPECT_EQ(get(0, 13, 0), std::make_pair(1, 15));
  EXPECT_EQ(get(1, 14, 0), std::make_pair(5, -3));
  EXPECT_EQ(get(0, 3, 1), std::make_pair(1, 99));
  // The three malformed pad lines (empty input, no slot, an extra part) are all skipped, so pad A
  // stays on button 0, type 2.
  EXPECT_EQ(get(1, 0, 0), std::make_pair(2, 0));
  // A later slot 0 line clears a second slot read before it.
  write_file(path_, "pad.Z.1=axis+:5\npad.Z.0=button:3\n");
  tui_n64_binds_init(path_.c_str());
  EXPECT_EQ(get(1, 2, 0), std::make_pair(2, 3));
  EXPECT_EQ(get(1, 2, 1), std::make_pair(0, -1));
  // An out-of-range device, input or slot still fills the outputs with the unbound pair (0, -1).
  EXPECT_EQ(get(2, 0, 0), std::make_pair(0, -1));
  EXPECT_EQ(get(0, 18, 0), std::make_pair(0, -1));
  EXPECT_EQ(get(0, 0, 2), std::make_pair(0, -1));
}

TEST_F(N64Binds, UnboundSlotsStayUnboundAfterARestart) {
  // Arguments are path, device, input, slot, type and value. Type 0 marks the slot unbound.
  tui_n64_binds_set(path_.c_str(), 0, 3, 0, 0, -1);   // START slot 0 unbound
  tui_n64_binds_set(path_.c_str(), 0, 2, 1, 0, -1);   // Z slot 1 unbound
  tui_n64_binds_set(path_.c_str(), 1, 4, 0, 42, 1);   // an unknown type
  std::string f = read_file(path_);
  EXPECT_NE(f.find("kb.START.0=none\nkb.START.1=key:88\n"), std::string::npos) << f;
  EXPECT_EQ(f.find("kb.Z.1="), std::string::npos) << f;  // a bound slot 0 line clears slot 1
  // Type 42 is unknown, so it is stored as unbound and written as none.
  EXPECT_NE(f.find("pad.DPAD_UP.0=none\n"), std::string::npos);
  // Dropping the cache makes the next get reload the file. The none line and the absent Z slot 1
  // line must read back as unbound, while START slot 1 and Z slot 0 keep their defaults.
  tui_n64_binds_reset_for_testing();
  EXPECT_EQ(get(0, 3, 0), std::make_pair(0, -1));
  EXPECT_EQ(get(0, 3, 1), std::make_pair(1, 88));
  EXPECT_EQ(get(0, 2, 0), std::make_pair(1, 225));
  EXPECT_EQ(get(0, 2, 1), std::make_pair(0, -1));
  EXPECT_EQ(get(1, 4, 0), std::make_pair(0, -1));
  // Resetting both devices must give back exactly the default file, so no unbound line outlives a
  // reset.
  tui_n64_binds_reset_device(path_.c_str(), 0);
  tui_n64_binds_reset_device(path_.c_str(), 1);
  EXPECT_EQ(read_file(path_), std::string(kN64Header) + kN64Defaults);
}

// Types checked: 1 is a keyboard scancode, 2 a controller button, 3 and 4 an axis with a positive
// or negative sign, 5 a raw button, and 6 and 7 a raw axis with a sign. Out-of-range values fall
// back to a generic word or number, and types 0 and 9 give one fixed placeholder.
TEST(N64Label, Names) {
  struct {
    int type, value;
    const char* text;
  } cases[] = {
      {1, SDL_SCANCODE_RETURN, "Return"}, {1, 0, "Key 0"},        {1, 600, "Key 600"},  {2, 0, "A"},
      {2, 14, "D-Pad Right"},            {2, 20, "Button"},       {2, -1, "Button"},    {3, 0, "L-Stick Right"},
      {3, 4, "LT"},                      {3, 6, "Axis+"},         {4, 1, "L-Stick Up"}, {4, 5, "RT"},
      {4, 9, "Axis-"},                   {5, 3, "Btn 3"},         {6, 2, "Axis 2+"},    {7, 2, "Axis 2-"},
      {0, 0, "\xE2\x80\x94"},            {9, 0, "\xE2\x80\x94"},
  };
  for (const auto& c : cases) {
    // The buffer starts non-empty so a call that writes nothing fails the comparison.
    char buf[32] = "x";
    tui_n64_binds_label(c.type, c.value, buf, sizeof buf);
    EXPECT_STREQ(buf, c.text) << c.type << "/" << c.value;
  }
  // A four-byte buffer holds three characters plus the terminator, so the label is cut to fit.
  char small[4];
  tui_n64_binds_label(3, 0, small, sizeof small);
  EXPECT_STREQ(small, "L-S");
  tui_n64_binds_label(3, 0, nullptr, 4);
}

class GenesisBinds : public ::testing::Test {
 protected:
  void SetUp() override {
    tui_genesis_binds_reset_for_testing();
    path_ = dir_ / "settings.ini";
  }
  void TearDown() override { tui_genesis_binds_reset_for_testing(); }
  TempDir dir_;
  std::string path_;
};

TEST_F(GenesisBinds, ReadRules) {
  write_file(path_,
             "key.A = 5\n"  // before any section
             "[input.p1]\r\n"
             "  key.A = 44\r\n"
             "key.B = Return\n"
             "key.a = 9\n"
             "pad.Up = axis:3:-\n"
             "pad.Down = axis:3:+\n"
             "pad.Left = axis:3\n"
             "pad.Right = none\n"
             "pad.A = button:7\n"
             "[Input.p2]\nkey.A = 1\n"
             "[input.p4]\nkey.Mode = 12abc\n");
  // Reading skips a key before any section and accepts CR LF headers and leading blanks. A key
  // value must be numeric: "Return" reads 0, while "12abc" yields its leading 12.
  const char* p = path_.c_str();
  EXPECT_EQ(tui_genesis_binds_get_key(p, 0, 4), 44);
  EXPECT_EQ(tui_genesis_binds_get_key(p, 0, 5), 0);
  int k, i, d;
  // get_pad returns the direction: -1 for "axis:3:-", 1 for "+" or for an axis with no sign, and 0
  // for none. Kind 2 is an axis and kind 1 a button.
  EXPECT_EQ(tui_genesis_binds_get_pad(p, 0, 0, &k, &i, &d), -1);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(tui_genesis_binds_get_pad(p, 0, 1, &k, &i, &d), 1);
  EXPECT_EQ(tui_genesis_binds_get_pad(p, 0, 2, &k, &i, &d), 1);
  EXPECT_EQ(tui_genesis_binds_get_pad(p, 0, 3, &k, &i, &d), 0);
  EXPECT_EQ(k, 0);
  tui_genesis_binds_get_pad(p, 0, 4, &k, &i, &d);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(i, 7);
  // Section names are case-sensitive, so [Input.p2] is ignored and player 2 keeps its default A
  // key.
  EXPECT_EQ(tui_genesis_binds_get_key(p, 1, 4), SDL_SCANCODE_N);  // [Input.p2] ignored
  EXPECT_EQ(tui_genesis_binds_get_key(p, 3, 11), 12);
  EXPECT_EQ(tui_genesis_binds_get_key(p, 2, 0), 0);
  EXPECT_EQ(tui_genesis_binds_get_key(p, 4, 0), 0);
  tui_genesis_binds_get_pad(p, 2, 5, &k, &i, &d);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(i, 0);
  // A button index of 12 leaves kind, index and direction all zero.
  tui_genesis_binds_get_pad(p, 0, 12, &k, &i, &d);
  EXPECT_EQ(k + i + d, 0);
}

TEST_F(GenesisBinds, WriteKeepsOtherLinesAndInsertsBeforeBlankLines) {
  const std::string long_line = "path = " + std::string(700, 'p');
  write_file(path_,
             "[video]\r\nscale = 3\r\n" + long_line + "\n"
             "[input.p1]\n"
             "# keys\n"
             "key.A= 1\n"
             "custom = yes\n"
             "\n\n"
             "[audio]\nvolume = 5\n");
  // Setting player 1 pad A to button 3 rewrites the file. CR LF becomes LF, "key.A= 1" is respaced
  // in place, and the comment and custom line stay. Player 1's other key and pad lines are
  // inserted before the blank lines that close the section.
  tui_genesis_binds_set_pad(path_.c_str(), 0, 4, 1, 3, -1);
  std::string f = read_file(path_);
  std::string expected = "[video]\nscale = 3\n" + long_line + "\n[input.p1]\n# keys\nkey.A = 1\ncustom = yes\n";
  const char* names[] = {"Up", "Down", "Left", "Right", "A", "B", "C", "Start", "X", "Y", "Z", "Mode"};
  const int keys[] = {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42};
  const int pads[] = {11, 12, 13, 14, 3, 0, 2, 6, 3, 9, 10, 4};
  // Key A is skipped because its line already exists. Pad A's new value 3 equals its default, so
  // the pad list is all defaults.
  for (int b = 0; b < 12; ++b)
    if (b != 4) expected += std::string("key.") + names[b] + " = " + std::to_string(keys[b]) + "\n";
  for (int b = 0; b < 12; ++b) expected += std::string("pad.") + names[b] + " = button:" + std::to_string(pads[b]) + "\n";
  expected += "\n\n[audio]\nvolume = 5\n";
  EXPECT_EQ(f, expected);

  // A new section is appended after an empty line.
  tui_genesis_binds_set_pad(path_.c_str(), 2, 0, 2, 1, -7);
  tui_genesis_binds_set_pad(path_.c_str(), 2, 1, 2, 1, 0);
  f = read_file(path_);
  EXPECT_NE(f.find("volume = 5\n\n[input.p3]\nkey.Up = 0\n"), std::string::npos);
  EXPECT_NE(f.find("pad.Up = axis:1:-\npad.Down = axis:1:+\n"), std::string::npos);
  tui_genesis_binds_reset_for_testing();
  int k, i, d;
  EXPECT_EQ(tui_genesis_binds_get_pad(path_.c_str(), 2, 0, &k, &i, &d), -1);
  EXPECT_EQ(tui_genesis_binds_get_pad(path_.c_str(), 0, 4, &k, &i, &d), 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(i, 3);
  // Resetting player 3 restores its defaults: no Up key, and pad Up on button 11.
  tui_genesis_binds_reset(path_.c_str(), 2);
  EXPECT_EQ(tui_genesis_binds_get_key(path_.c_str(), 2, 0), 0);
  tui_genesis_binds_get_pad(path_.c_str(), 2, 0, &k, &i, &d);
  EXPECT_EQ(i, 11);
  tui_genesis_binds_set_key(path_.c_str(), 1, 0, 77);
  EXPECT_NE(read_file(path_).find("[input.p2]\nkey.Up = 77\n"), std::string::npos);
}

class GbBinds : public ::testing::Test {
 protected:
  void SetUp() override {
    tui_gb_binds_reset_for_testing();
    path_ = dir_ / "runtime_prefs.ini";
  }
  void TearDown() override { tui_gb_binds_reset_for_testing(); }
  TempDir dir_;
  std::string path_;
};

TEST_F(GbBinds, LoadMakesKeysUnique) {
  write_file(path_,
             "volume=3\n"
             "keyboard.a.0=key:82\n"           // Up moved from up to a
             "  keyboard.b.1 = none\n"
             "keyboard.start.1=key:26\n"       // W is also up's default second key
             "keyboard.select.0=Return\n"      // not a key: value ignored
             "keyboard.select.1=key:600\n"     // out of range: ignored
             "# keyboard.left.0=none\n");
  tui_gb_binds_init(path_.c_str());
  const char* p = path_.c_str();
  // Up moved to button a (index 4), so up slot 0 loses it and reads 0.
  EXPECT_EQ(tui_gb_binds_get(p, 4), SDL_SCANCODE_UP);
  EXPECT_EQ(tui_gb_binds_get(p, 0), 0);
  // The spaced none line still unbinds b slot 1. W on start slot 1 is taken from up slot 1.
  EXPECT_EQ(tui_gb_binds_get_slot(p, 5, 1), 0);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 6, 1), SDL_SCANCODE_W);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 0, 1), 0);
  // Both select lines are rejected, so select keeps its defaults, and the commented-out left line
  // changes nothing.
  EXPECT_EQ(tui_gb_binds_get_slot(p, 7, 0), SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 7, 1), SDL_SCANCODE_RSHIFT);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 2, 0), SDL_SCANCODE_LEFT);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 8, 0), 0);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 0, 2), 0);

  // A key listed twice by hand stays on the first button only.
  write_file(path_, "keyboard.left.0=key:9\nkeyboard.right.0=key:9\n");
  // When two lines name one key, the first in file order keeps it and the later button reads 0.
  tui_gb_binds_init(p);
  EXPECT_EQ(tui_gb_binds_get(p, 2), 9);
  EXPECT_EQ(tui_gb_binds_get(p, 3), 0);
}

TEST_F(GbBinds, SetMovesKeysAndRewritesOnlyBindingLines) {
  write_file(path_, "volume=3\r\n  keyboard.up.1 = key:26\r\ntheme=dark");
  const char* p = path_.c_str();
  tui_gb_binds_set_slot(p, 5, 1, SDL_SCANCODE_W);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 0, 1), 0);
  EXPECT_EQ(tui_gb_binds_get_slot(p, 5, 1), SDL_SCANCODE_W);
  // Only binding lines change. The up.1 line becomes none in place, CR LF becomes LF, and the
  // unterminated last line gains a newline. The missing binding lines follow in button order.
  EXPECT_EQ(read_file(path_),
            "volume=3\nkeyboard.up.1=none\ntheme=dark\n"
            "keyboard.up.0=key:82\nkeyboard.down.0=key:81\nkeyboard.down.1=key:22\n"
            "keyboard.left.0=key:80\nkeyboard.left.1=key:4\nkeyboard.right.0=key:79\nkeyboard.right.1=key:7\n"
            "keyboard.a.0=key:29\nkeyboard.a.1=key:13\nkeyboard.b.0=key:27\nkeyboard.b.1=key:26\n"
            "keyboard.start.0=key:40\nkeyboard.start.1=none\nkeyboard.select.0=key:42\nkeyboard.select.1=key:229\n");
  // Codes 512 and -3 are out of range and ignored, so up keeps its key.
  tui_gb_binds_set_slot(p, 0, 0, 512);
  tui_gb_binds_set_slot(p, 0, 0, -3);
  EXPECT_EQ(tui_gb_binds_get(p, 0), SDL_SCANCODE_UP);
  tui_gb_binds_set(p, 0, 0);
  EXPECT_EQ(tui_gb_binds_get(p, 0), 0);
  tui_gb_binds_reset(p);
  EXPECT_EQ(tui_gb_binds_get(p, 0), SDL_SCANCODE_UP);
  EXPECT_NE(read_file(path_).find("keyboard.b.1=key:14\n"), std::string::npos);
}

TEST_F(GbBinds, NullPathStaysInMemory) {
  // A null path keeps everything in memory. Moving Z to b also takes it from a (button 4), whose
  // default key it was.
  tui_gb_binds_init(nullptr);
  tui_gb_binds_set(nullptr, 1, SDL_SCANCODE_Z);
  EXPECT_EQ(tui_gb_binds_get(nullptr, 1), SDL_SCANCODE_Z);
  EXPECT_EQ(tui_gb_binds_get(nullptr, 4), 0);
}

}  // namespace
