/*
 * Exercises the gamepad binding store through its C API. Each test writes or creates an INI file
 * in a temporary folder, calls an init, set, remember, rename or delete entry point for one
 * console's spec, and then checks either the exact bytes of the rewritten file or what the label,
 * name and deadzone queries return. Queries take the file path plus a GUID, and a null or empty
 * GUID reads the base [mapping] section. The fixture resets every store before and after each
 * test, and some tests also reset mid-way to force a reload from disk. The helper tests need no
 * file: they cover path building, legacy token translation and UI ordering.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "input/pad_binds_internal.h"
#include "tesselui/pad_binds.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;
using tesselui::kSnesPadSpec;

class PadBinds : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting before choosing the path means no store left in memory by an earlier test can
    // answer for this one.
    tui_pad_binds_reset_for_testing();
    path_ = dir_ / "input.ini";
  }
  void TearDown() override { tui_pad_binds_reset_for_testing(); }
  // Returns the source bound to a button index for a GUID, or "(unbound)" for an index outside the
  // spec, as BindingValues expects.
  std::string label(const PadSpec* spec, const char* guid, int button) {
    char buf[64];
    tui_pad_binds_label(spec, path_.c_str(), guid, button, buf, sizeof buf);
    return buf;
  }
  TempDir dir_;
  std::string path_;
};

// These are the exact bytes SNES init writes for a missing file. Keys are padded to a 12-column
// field ("up" plus ten spaces), and GamepadsSectionAndProfiles reuses the [mapping] part as the
// expected layout.
const char kSnesNewFile[] =
    "; cartport input mapping. A SNES button is active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
    "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n\n"
    "[mapping]\n"
    "up          = dpup\n"
    "down        = dpdown\n"
    "left        = dpleft\n"
    "right       = dpright\n"
    "select      = back\n"
    "start       = start\n"
    "a           = b\n"
    "b           = a\n"
    "x           = y\n"
    "y           = x\n"
    "l           = leftshoulder\n"
    "r           = rightshoulder\n\n";

TEST_F(PadBinds, MissingFileIsCreatedWithHeaderAndDefaults) {
  tui_snes_pad_binds_init(path_.c_str());
  EXPECT_EQ(read_file(path_), kSnesNewFile);

  std::string psx_path = dir_ / "psx.ini";
  tui_psx_pad_binds_init(psx_path.c_str());
  std::string psx = read_file(psx_path);
  // rfind with start 0 can only match at position 0, so this checks that the PSX file begins with
  // its header and [controller] block.
  EXPECT_EQ(psx.rfind(
                "; DiscPort input mapping. PSX buttons are active when any listed\n"
            "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
            "; [gamepads] lists previously used pads (guid = display name).\n\n"
            "[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n\n[mapping]\n",
                0),
            0u);
  // The PSX layout pads keys to 10 columns ("up" plus eight spaces), unlike the 12 columns used by
  // SNES and N64.
  EXPECT_NE(psx.find("[mapping]\nup        = dpup\n"), std::string::npos);
  EXPECT_NE(psx.find("rs_right  = rightx+\n\n"), std::string::npos);

  std::string n64_path = dir_ / "n64.ini";
  tui_n64_pad_binds_init(n64_path.c_str());
  std::string n64 = read_file(n64_path);
  EXPECT_NE(n64.find("; Keyboard binds are NOT here \xE2\x80\x94 they stay in the runners' own input.cfg.\n\n"
                     "[mapping]\na           = a\n"),
            std::string::npos);
  EXPECT_NE(n64.find("stick_right = leftx+\n"), std::string::npos);
}

// A PSX file lacking the stick keys is rewritten: the existing cross binding is kept but
// realigned, and ls_up with its default is added.
TEST_F(PadBinds, PsxFileWithoutStickKeysIsUpgraded) {
  write_file(path_, "[controller]\nenabled = true\n\n[mapping]\ncross = x\n");
  tui_psx_pad_binds_init(path_.c_str());
  std::string f = read_file(path_);
  // The first 30 bytes show that the rewrite drops the blank line between [controller] and
  // [mapping].
  EXPECT_EQ(f.substr(0, 30), "[controller]\nenabled = true\n[m");
  EXPECT_NE(f.find("cross     = x\n"), std::string::npos);
  EXPECT_NE(f.find("ls_up     = lefty-\n"), std::string::npos);
  // With the stick keys present the file is left as it is.
  write_file(path_, "[mapping]\n  ls_up = lefty-\n");
  tui_psx_pad_binds_init(path_.c_str());
  EXPECT_EQ(read_file(path_), "[mapping]\n  ls_up = lefty-\n");
}

// A d-pad key is restored here when its value is the default of another d-pad key that still holds
// that default: up = dpdown while down = dpdown, so up returns to dpup.
TEST_F(PadBinds, DpadRepairOnLoad) {
  write_file(path_, "[mapping]\nup = dpdown\ndown = dpdown\nleft = dpright\nright = leftx+\n");
  tui_snes_pad_binds_init(path_.c_str());
  EXPECT_EQ(label(&kSnesPadSpec, nullptr, 0), "dpup");
  EXPECT_EQ(label(&kSnesPadSpec, nullptr, 1), "dpdown");
  // right is not on its default, so left keeps dpright.
  EXPECT_EQ(label(&kSnesPadSpec, nullptr, 2), "dpright");
  // The repaired value is written back to the file, not only fixed in memory.
  EXPECT_NE(read_file(path_).find("up          = dpup\n"), std::string::npos);

  // Nothing to repair and nothing to upgrade: the file stays byte for byte.
  const std::string untouched = "[mapping]\r\nup = leftx-\r\n";
  write_file(path_, untouched);
  tui_snes_pad_binds_init(path_.c_str());
  EXPECT_EQ(read_file(path_), untouched);
  // N64 d-pad keys sit at indices 4..7.
  std::string n64 = dir_ / "n64.ini";
  // Repair also applies inside a per-device section: right holds dpright, so left at index 6
  // becomes dpleft.
  write_file(n64, "[mapping.g1]\ndpad_left = dpright\ndpad_right = dpright\n");
  tui_n64_pad_binds_init(n64.c_str());
  char buf[32];
  tui_n64_pad_binds_source(n64.c_str(), "g1", 6, buf, sizeof buf);
  EXPECT_STREQ(buf, "dpleft");
}

// Section and key names match regardless of case. Values are lower-cased and trimmed, NONE and
// Disabled both mean no binding, and an unknown key or a line without '=' is skipped.
TEST_F(PadBinds, BindingValues) {
  write_file(path_,
             "[MAPPING]\n"
             "A = B, X\n"
             "b = NONE\n"
             "x = Disabled\n"
             "UnknownKey = a\n"
             "y\n"
             "l =   LeftTrigger+   \n");
  tui_snes_pad_binds_init(path_.c_str());
  // Index 6 is a on the SNES spec; with "B, X" the label shows the first source.
  EXPECT_EQ(label(&kSnesPadSpec, "", 6), "b");
  EXPECT_EQ(label(&kSnesPadSpec, "", 7), "a");  // unbound base: default source
  EXPECT_EQ(label(&kSnesPadSpec, "", 10), "lefttrigger+");
  EXPECT_EQ(label(&kSnesPadSpec, "", 99), "(unbound)");
  EXPECT_EQ(label(&kSnesPadSpec, "", -1), "(unbound)");
  // Resetting any profile rewrites the file. The expected text shows that a keeps only its first
  // source and that both NONE and Disabled are saved as none.
  tui_snes_pad_binds_reset(path_.c_str(), "g");  // forces a write
  std::string f = read_file(path_);
  EXPECT_NE(f.find("[mapping]\nup          = dpup\ndown        = dpdown\nleft        = dpleft\n"
                   "right       = dpright\nselect      = back\nstart       = start\na           = b\n"
                   "b           = none\nx           = none\n"),
            std::string::npos)
      << f;
}

// The select value arrives as 246 q's in the first 255-character piece, and the leftover 54 q's
// form a line without '='. The ';' plus 254 c's fill exactly one piece, so start = guide arrives
// as a line of its own.
TEST_F(PadBinds, LongLinesAreReadInPiecesOf255) {
  // The reader sees at most 255 characters at a time: a long value is cut,
  // and the rest of a long line arrives as a line of its own.
  write_file(path_, "[mapping]\nselect = " + std::string(300, 'q') + "\n;" + std::string(254, 'c') +
                        "start = guide\n");
  tui_snes_pad_binds_init(path_.c_str());
  // Although the first piece held 246 q's, the binding read back is cut to 47 characters.
  EXPECT_EQ(label(&kSnesPadSpec, nullptr, 4), std::string(47, 'q'));
  EXPECT_EQ(label(&kSnesPadSpec, nullptr, 5), "guide");
}

// The [gamepads] GUID ABCDEF matches the section [mapping.abcdef]. The [gamepads] name wins over
// the section's name key, deadzone 250 clamps to 100, name_custom = 7 reads as 1, and an unknown
// GUID gets the spec default of 10.
TEST_F(PadBinds, GamepadsSectionAndProfiles) {
  write_file(path_,
             "; mine\n[video]\nscale = 2\n\n"
             "[mapping]\na = x\n"
             "[gamepads]\nABCDEF = Named Pad\nonlylisted = Listed\n"
             "[mapping.abcdef]\nname = Other\ndeadzone = 250\nname_custom = 7\nb = rightshoulder\n");
  tui_snes_pad_binds_init(path_.c_str());
  EXPECT_EQ(tui_snes_pad_binds_known_count(path_.c_str()), 2);
  char name[64];
  tui_snes_pad_binds_name(path_.c_str(), "abcdef", name, sizeof name);
  EXPECT_STREQ(name, "Named Pad");
  EXPECT_EQ(tui_snes_pad_binds_deadzone(path_.c_str(), "abcdef"), 100);
  EXPECT_EQ(tui_snes_pad_binds_name_is_custom(path_.c_str(), "abcdef"), 1);
  EXPECT_EQ(tui_snes_pad_binds_deadzone(path_.c_str(), "nosuch"), 10);
  // A listed pad without a section starts from the base mapping.
  EXPECT_EQ(label(&kSnesPadSpec, "onlylisted", 6), "x");
  // Index 7 is b, taken from the pad's own section instead of the base.
  EXPECT_EQ(label(&kSnesPadSpec, "abcdef", 7), "rightshoulder");

  // Deleting a pad removes its [gamepads] line and its section. Leading comments and other
  // sections survive, and the remaining listed pad is written out with a full section holding
  // deadzone, name_custom and every key.
  tui_snes_pad_binds_delete(path_.c_str(), "abcdef");
  std::string f = read_file(path_);
  EXPECT_EQ(f.substr(0, 30), "; mine\n[video]\nscale = 2\n[game");
  EXPECT_EQ(f.find("abcdef"), std::string::npos);
  EXPECT_NE(f.find("[gamepads]\nonlylisted = Listed\n\n[mapping]\n"), std::string::npos);
  EXPECT_NE(f.find("[mapping.onlylisted]\ndeadzone    = 10\nname_custom = 0\nup          = dpup\n"),
            std::string::npos);

  // Removing the last pad drops [gamepads] altogether. No header comment is added to an existing
  // file, and the base keeps a = x.
  tui_snes_pad_binds_delete(path_.c_str(), "onlylisted");
  f = read_file(path_);
  EXPECT_EQ(f.find("[gamepads]"), std::string::npos);
  std::string expected = "; mine\n[video]\nscale = 2\n" + std::string(kSnesNewFile).substr(std::string(kSnesNewFile).find("[mapping]"));
  // "a           = b" is 15 characters: a, eleven spaces, then "= b".
  expected.replace(expected.find("a           = b"), 15, "a           = x");
  EXPECT_EQ(f, expected);
}

// Set stores SDL's own names: an axis gets '+' for direction 1 and '-' for -1, while an axis
// number SDL does not know becomes "axis+".
TEST_F(PadBinds, SetUsesSdlNames) {
  const char* g = "0300aaaa";
  tui_snes_pad_binds_set(path_.c_str(), g, 6, TUI_PAD_SOURCE_BUTTON, SDL_CONTROLLER_BUTTON_X, 0);
  EXPECT_EQ(label(&kSnesPadSpec, g, 6), "x");
  tui_snes_pad_binds_set(path_.c_str(), g, 7, TUI_PAD_SOURCE_AXIS, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);
  EXPECT_EQ(label(&kSnesPadSpec, g, 7), "lefttrigger+");
  tui_snes_pad_binds_set(path_.c_str(), g, 8, TUI_PAD_SOURCE_AXIS, SDL_CONTROLLER_AXIS_LEFTY, -1);
  EXPECT_EQ(label(&kSnesPadSpec, g, 8), "lefty-");
  tui_snes_pad_binds_set(path_.c_str(), g, 9, TUI_PAD_SOURCE_AXIS, 77, 1);
  EXPECT_EQ(label(&kSnesPadSpec, g, 9), "axis+");
  // An unknown button gives an empty binding, which falls back to the base.
  tui_snes_pad_binds_set(path_.c_str(), g, 10, TUI_PAD_SOURCE_BUTTON, 999, 0);
  EXPECT_EQ(label(&kSnesPadSpec, g, 10), "leftshoulder");
  // Source kind 0 is saved as an explicit none instead of falling back to the base.
  tui_snes_pad_binds_set(path_.c_str(), g, 11, 0, 0, 0);
  EXPECT_NE(read_file(path_).find("r           = none\n"), std::string::npos);
  // Ignored: empty GUID, index out of range.
  tui_snes_pad_binds_set(path_.c_str(), "", 0, TUI_PAD_SOURCE_BUTTON, 0, 0);
  tui_snes_pad_binds_set(path_.c_str(), g, 12, TUI_PAD_SOURCE_BUTTON, 0, 0);
  // Only the first valid set registered the GUID. Index 12 equals the SNES button count, so it is
  // out of range.
  EXPECT_EQ(tui_snes_pad_binds_known_count(path_.c_str()), 1);

  // Survives a reload from the file.
  tui_pad_binds_reset_for_testing();
  EXPECT_EQ(label(&kSnesPadSpec, g, 7), "lefttrigger+");
  // Resetting a profile restores the base mapping, whose b (index 7) is the default "a".
  tui_snes_pad_binds_reset(path_.c_str(), g);
  EXPECT_EQ(label(&kSnesPadSpec, g, 7), "a");
}

TEST_F(PadBinds, NamesAndRemember) {
  const char* g = "03000000de280000ff11000001000000";
  // The generic name "Gamepad" becomes "Controller …" plus the last eight GUID characters, and
  // deadzone 250 clamps to 100.
  tui_psx_pad_binds_remember(path_.c_str(), g, "Gamepad", 250);
  char gbuf[40], nbuf[64];
  ASSERT_EQ(tui_psx_pad_binds_known_at(path_.c_str(), 0, gbuf, sizeof gbuf, nbuf, sizeof nbuf), 1);
  EXPECT_STREQ(gbuf, g);
  EXPECT_STREQ(nbuf, "Controller \xE2\x80\xA6" "01000000");
  EXPECT_EQ(tui_psx_pad_binds_deadzone(path_.c_str(), g), 100);
  // known_at returns 0 once the index passes the last remembered pad.
  EXPECT_EQ(tui_psx_pad_binds_known_at(path_.c_str(), 1, gbuf, sizeof gbuf, nbuf, sizeof nbuf), 0);

  // Deadzone -1 keeps the stored value, while a non-generic name replaces the generated one.
  tui_psx_pad_binds_remember(path_.c_str(), g, "Steam Deck", -1);
  tui_psx_pad_binds_name(path_.c_str(), g, nbuf, sizeof nbuf);
  EXPECT_STREQ(nbuf, "Steam Deck");
  EXPECT_EQ(tui_psx_pad_binds_deadzone(path_.c_str(), g), 100);
  tui_psx_pad_binds_rename(path_.c_str(), g, "Mine");
  // After a rename, remember keeps the custom name but still updates the deadzone.
  tui_psx_pad_binds_remember(path_.c_str(), g, "Steam Deck", 5);
  tui_psx_pad_binds_name(path_.c_str(), g, nbuf, sizeof nbuf);
  EXPECT_STREQ(nbuf, "Mine");
  EXPECT_EQ(tui_psx_pad_binds_name_is_custom(path_.c_str(), g), 1);
  EXPECT_EQ(tui_psx_pad_binds_deadzone(path_.c_str(), g), 5);

  // These arguments leave the name as "Mine" but clear the custom flag and return the deadzone to
  // the spec default of 10.
  tui_psx_pad_binds_save_profile(path_.c_str(), g, "", 0, -1);
  tui_psx_pad_binds_name(path_.c_str(), g, nbuf, sizeof nbuf);
  EXPECT_STREQ(nbuf, "Mine");
  EXPECT_EQ(tui_psx_pad_binds_name_is_custom(path_.c_str(), g), 0);
  EXPECT_EQ(tui_psx_pad_binds_deadzone(path_.c_str(), g), 10);

  // An empty name on a short GUID yields plain "Controller" with no suffix.
  tui_psx_pad_binds_remember(path_.c_str(), "short", "", 0);
  ASSERT_EQ(tui_psx_pad_binds_known_at(path_.c_str(), 1, gbuf, sizeof gbuf, nbuf, sizeof nbuf), 1);
  EXPECT_STREQ(nbuf, "Controller");
  // A line break in a device name cannot plant lines in the file.
  tui_psx_pad_binds_rename(path_.c_str(), "short", "Evil\n[mapping]\nup = a");
  // After a reload, the file still lists two pads and the base up binding is dpup, so the name's
  // line breaks did not add sections or keys; they come back as spaces.
  tui_pad_binds_reset_for_testing();
  EXPECT_EQ(tui_psx_pad_binds_known_count(path_.c_str()), 2);
  char lbl[32];
  tui_psx_pad_binds_label(path_.c_str(), nullptr, 0, lbl, sizeof lbl);
  EXPECT_STREQ(lbl, "dpup");
  tui_psx_pad_binds_name(path_.c_str(), "short", nbuf, sizeof nbuf);
  EXPECT_STREQ(nbuf, "Evil [mapping] up = a");
  // Small buffers cut, null buffers are ignored.
  tui_psx_pad_binds_name(path_.c_str(), "short", nbuf, 5);
  EXPECT_STREQ(nbuf, "Evil");
  tui_psx_pad_binds_label(path_.c_str(), nullptr, 0, nullptr, 10);
}

// The file gives GUIDs back lower-cased; a pad that SDL reports in upper
// case is still the same pad after a restart.
TEST_F(PadBinds, GuidsMatchIgnoringCase) {
  const char* p = path_.c_str();
  tui_snes_pad_binds_remember(p, "03000000DEADBEEF", "Pad One", 20);
  tui_snes_pad_binds_set(p, "03000000DEADBEEF", 6, 1, SDL_CONTROLLER_BUTTON_X, 0);
  // After the reload, the GUID comes back lower-cased from the file, yet mixed-case calls still
  // reach the same entry and the count stays 1.
  tui_pad_binds_reset_for_testing();
  tui_snes_pad_binds_remember(p, "03000000DEADBEEF", "Pad One", 20);
  tui_snes_pad_binds_rename(p, "03000000deadBEEF", "Mine");
  EXPECT_EQ(tui_snes_pad_binds_known_count(p), 1);
  EXPECT_EQ(label(&kSnesPadSpec, "03000000DEADBEEF", 6), "x");
  char name[64];
  tui_snes_pad_binds_name(p, "03000000DEADBEEF", name, sizeof name);
  EXPECT_STREQ(name, "Mine");
  EXPECT_EQ(tui_snes_pad_binds_deadzone(p, "03000000DEADBEEF"), 20);
  tui_snes_pad_binds_delete(p, "03000000DEADBEEF");
  EXPECT_EQ(tui_snes_pad_binds_known_count(p), 0);
}

TEST_F(PadBinds, SeventeenthPadIsNotRemembered) {
  for (int i = 0; i < 17; ++i)
    tui_snes_pad_binds_remember(path_.c_str(), ("guid" + std::to_string(i)).c_str(), "Pad", -1);
  // At most 16 pads are remembered; the 17th is ignored and gets an empty name.
  EXPECT_EQ(tui_snes_pad_binds_known_count(path_.c_str()), 16);
  char name[64];
  tui_snes_pad_binds_name(path_.c_str(), "guid16", name, sizeof name);
  EXPECT_STREQ(name, "");
  tui_snes_pad_binds_name(path_.c_str(), "guid15", name, sizeof name);
  EXPECT_STREQ(name, "Pad");
}

TEST_F(PadBinds, StoreTableIsLimited) {
  static const char* const keys[] = {"k"};
  static const char* const defs[] = {"a"};
  // This is a minimal spec with one button, no d-pad range, no header and no upgrade markers.
  static const PadSpec one_button = {.key_names = keys,
                                     .default_sources = defs,
                                     .button_count = 1,
                                     .dpad_first = 0,
                                     .dpad_count = 0,
                                     .default_deadzone = 10,
                                     .key_width = 0,
                                     .header = "",
                                     .upgrade_markers = nullptr};
  static const PadSpec extra[2] = {one_button, one_button};
  tui_psx_pad_binds_init((dir_ / "1").c_str());
  tui_snes_pad_binds_init((dir_ / "2").c_str());
  tui_n64_pad_binds_init((dir_ / "3").c_str());
  // Four inits with distinct specs fill the store table in this test.
  tui_pad_binds_init(&extra[0], (dir_ / "4").c_str());
  testing::internal::CaptureStderr();
  // The fifth spec finds no free store: it prints an error and its queries report zero pads.
  tui_pad_binds_init(&extra[1], (dir_ / "5").c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[pad_binds] no free store for spec "), std::string::npos);
  EXPECT_NE(err.find(" \xE2\x80\x94 raise TUI_PAD_MAX_STORES\n"), std::string::npos);
  EXPECT_EQ(tui_pad_binds_known_count(&extra[1], nullptr), 0);
}

TEST_F(PadBinds, NullPathMeansInputIniInTheCurrentFolder) {
  char old[4096];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  tui_n64_pad_binds_rename(nullptr, "g", "N");
  // The working folder is restored before the file is read back through the temp folder's own
  // path.
  ASSERT_EQ(chdir(old), 0);
  EXPECT_NE(read_file(dir_ / "input.ini").find("[gamepads]\ng = N\n"), std::string::npos);
}

// The helper keeps everything up to the last '/' or '\' of base and appends file. A base with no
// separator, or a null base, yields file alone.
TEST(PadBindsHelpers, SiblingPath) {
  struct {
    const char* base;
    const char* file;
    const char* expected;
  } cases[] = {
      {"/games/psx/keybinds.ini", "input.ini", "/games/psx/input.ini"},
      {"C:\\games\\psx/x\\keybinds.ini", "input.ini", "C:\\games\\psx/x\\input.ini"},
      {"keybinds.ini", "input.ini", "input.ini"},
      {nullptr, "input.ini", "input.ini"},
      {"/a/b", "", ""},
      {"/a/", "f", "/a/f"},
  };
  for (const auto& c : cases) {
    // The buffer is prefilled so each case proves it is overwritten, including the empty result
    // for an empty file name.
    char out[64] = "junk";
    tui_pad_binds_sibling_path(c.base, c.file, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << (c.base ? c.base : "(null)");
  }
  char small[6];
  tui_pad_binds_sibling_path("/games/psx/keybinds.ini", "input.ini", small, sizeof small);
  // A 6-byte buffer holds five characters of the path plus the terminator.
  EXPECT_STREQ(small, "/game");
  char n64[64];
  tui_n64_pad_binds_path("/x/input.cfg", n64, sizeof n64);
  EXPECT_STREQ(n64, "/x/input.ini");
}

TEST(PadBindsHelpers, SnesLegacyTokensAndUiOrder) {
  // Legacy aliases map to SDL names regardless of case. "guide" maps to itself, while "dpup" and
  // null give null.
  EXPECT_STREQ(tui_snes_pad_binds_legacy_token("DpadUp"), "dpup");
  EXPECT_STREQ(tui_snes_pad_binds_legacy_token("RB"), "rightshoulder");
  EXPECT_STREQ(tui_snes_pad_binds_legacy_token("l2"), "lefttrigger");
  EXPECT_STREQ(tui_snes_pad_binds_legacy_token("guide"), "guide");
  EXPECT_EQ(tui_snes_pad_binds_legacy_token("dpup"), nullptr);
  EXPECT_EQ(tui_snes_pad_binds_legacy_token(nullptr), nullptr);
  // UI order lists the d-pad, then a, b, x, y, l, r, then start (5) and select (4); out-of-range
  // positions give -1.
  const int expected[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tui_snes_pad_binds_index_from_ui(i), expected[i]);
  EXPECT_EQ(tui_snes_pad_binds_index_from_ui(12), -1);
  EXPECT_EQ(tui_snes_pad_binds_index_from_ui(-1), -1);
}

}  // namespace
