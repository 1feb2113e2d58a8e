// Which polled pad feeds which player, and captured pad buttons kept across
// a restart, on real binding files in a temporary folder.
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
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_settings.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// Moves the process into dir for its lifetime and goes back on destruction, so the relative files
// the bindings use (config.ini, input.ini) are made in the test's temporary folder. If the old
// folder can't be read, old_ stays empty and the destructor doesn't change folder.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) {
    if (!getcwd(old_, sizeof old_)) old_[0] = '\0';
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  }
  ~InFolder() {
    if (old_[0] && chdir(old_) != 0) ADD_FAILURE() << "chdir back";
  }

 private:
  char old_[4096];
};

// Builds a zeroed pad record; snprintf cuts a GUID or name longer than its field and ends it with
// a terminator.
LauncherPolledPad pad(const char* guid, const char* name) {
  LauncherPolledPad p{};
  std::snprintf(p.guid, sizeof p.guid, "%s", guid);
  std::snprintf(p.name, sizeof p.name, "%s", name);
  return p;
}

// All four GUIDs end in 01000000, so a pad with no usable name falls back to Controller …01000000.
// Pad D reports the SDL name Gamepad, which the launcher treats as no name.
const LauncherPolledPad kPadA = pad("030000005e040000aaaa000001000000", "Pad A");
const LauncherPolledPad kPadB = pad("030000005e040000bbbb000001000000", "Pad B");
const LauncherPolledPad kPadC = pad("030000005e040000cccc000001000000", "Pad C");
const LauncherPolledPad kPadD = pad("030000005e040000dddd000001000000", "Gamepad");

class PadFollow : public ::testing::Test {
 protected:
  // Each test starts inside its own temporary folder, with nothing in memory and a PSX bindings
  // record.
  void SetUp() override {
    cwd_ = std::make_unique<InFolder>(dir_.path());
    restart();
  }
  void TearDown() override {
    cwd_.reset();
    forget_process_state();
  }
  // Clears the in-memory state of the four binding modules, so the next load has only what the
  // files hold.
  static void forget_process_state() {
    launcher_binds_reset_for_testing();
    tui_pad_binds_reset_for_testing();
    tesselui_keybinds_reset_for_testing();
    tui_psx_binds_reset_for_testing();
  }
  // A new process: nothing in memory, the same files and settings record.
  void restart() {
    // settings_ is left as it is, so the GUIDs and sources a test put there carry over the way a
    // settings record is read again at start.
    forget_process_state();
    binds_ = std::make_unique<LauncherBindings>();
    tesselui::bindings_load(binds_.get(), code_.c_str(), {}, "config.ini", nullptr);
  }
  // Switches the console code; the bindings are loaded again for that console.
  void open_as(const char* code) {
    code_ = code;
    restart();
  }
  // sync and follow both check the console code and return at once for the wrong family, so a test
  // may call both and only the matching one acts.
  void sync(const std::vector<LauncherPolledPad>& pads) {
    tesselui::bindings_sync_psx_ports(binds_.get(), &settings_, code_.c_str(), pads.data(),
                                      static_cast<int>(pads.size()));
    tesselui::bindings_name_psx_pads(binds_.get(), code_.c_str());  // as the run loop's entry point does
  }
  void follow(const std::vector<LauncherPolledPad>& pads) {
    tesselui::bindings_follow_snes_pads(binds_.get(), &settings_, code_.c_str(), pads.data(),
                                        static_cast<int>(pads.size()));
  }
  std::string guid(int p) const { return binds_->player_guid[p]; }
  std::string name(int p) const { return binds_->player_pad_name[p]; }
  // Empty when the player has no pad GUID, since bindings_pad_text then returns before it reads
  // the pad file.
  std::string text(int player, int input) const {
    char out[48];
    tesselui::bindings_pad_text(binds_.get(), code_.c_str(), player, input, out, sizeof out);
    return out;
  }

  // dir_ is declared before cwd_, so it is destroyed after the folder change is undone.
  TempDir dir_;
  std::unique_ptr<InFolder> cwd_;
  std::string code_ = "psx";
  std::unique_ptr<LauncherBindings> binds_;
  RecompLauncherCSettings settings_{};
};

TEST_F(PadFollow, PsxPortsKeepTheirPadsAndFreePortsTakeNewOnes) {
  settings_.input_source_p1 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  settings_.input_source_p2 = RECOMP_LAUNCHER_INPUT_KEYBOARD;
  // Port 1 is on gamepad and takes the first free pad, A. Port 2 is on keyboard and is skipped.
  // Ports 3 to 5 have no source, so the last pass gives B and C to ports 3 and 4 and stops at port
  // 5 when no pad is left.
  sync({kPadA, kPadB, kPadC});
  // Port 2 plays on the keyboard; ports 3 and 4 open for the spare pads.
  EXPECT_EQ(guid(0), kPadA.guid);
  EXPECT_EQ(guid(1), "");
  EXPECT_EQ(guid(2), kPadB.guid);
  EXPECT_EQ(guid(3), kPadC.guid);
  EXPECT_EQ(binds_->player_source[2], RECOMP_LAUNCHER_INPUT_GAMEPAD);
  EXPECT_EQ(binds_->player_source[3], RECOMP_LAUNCHER_INPUT_GAMEPAD);
  EXPECT_EQ(binds_->player_source[4], RECOMP_LAUNCHER_INPUT_NONE);
  EXPECT_STREQ(settings_.gamepad_guid_p1, kPadA.guid);
  EXPECT_EQ(name(0), "Pad A");

  // SDL lists the pads in another order once A is unplugged: B and C stay
  // on their ports, and port 1 waits for its pad.
  sync({kPadC, kPadB});
  // A is not in the list, so port 1 finds no pad by GUID and keeps A's GUID; B and C are matched
  // by GUID, not by list position, and no free pad is left for port 1.
  EXPECT_EQ(guid(0), kPadA.guid);
  EXPECT_EQ(guid(2), kPadB.guid);
  EXPECT_EQ(guid(3), kPadC.guid);
  // Another pad fills port 1; A coming back opens the next free port.
  sync({kPadC, kPadB, kPadD});
  // D is the only pad no port holds, so the gamepad pass gives it to port 1; its SDL name is
  // unusable, so the expected name is the GUID fallback.
  EXPECT_EQ(guid(0), kPadD.guid);
  EXPECT_EQ(name(0), std::string("Controller \xE2\x80\xA6") + "01000000") << "SDL calls it just Gamepad";
  sync({kPadC, kPadB, kPadD, kPadA});
  EXPECT_EQ(guid(0), kPadD.guid);
  // Port 1 now matches D by GUID, so the returning A is free only for the no-source pass, which
  // gives it to port 5 and sets that port to gamepad.
  EXPECT_EQ(guid(4), kPadA.guid);
}

TEST_F(PadFollow, TwoPadsOfOneModelFeedTwoPorts) {
  settings_.input_source_p1 = settings_.input_source_p2 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  // Both pads share one GUID; the held flags make the second gamepad port take the second list
  // entry rather than the first again, and port 3 finds nothing left.
  sync({kPadA, kPadA});
  EXPECT_EQ(guid(0), kPadA.guid);
  EXPECT_EQ(guid(1), kPadA.guid);
  EXPECT_EQ(guid(2), "");
}

TEST_F(PadFollow, PsxPortShowsTheStoredNameOverSdlName) {
  // The [gamepads] line gives B a stored name, which give_pad prefers over the SDL name; sync only
  // reads the file.
  write_file("input.ini", std::string("[gamepads]\n") + kPadB.guid + " = Sofa pad\n");
  restart();
  settings_.input_source_p1 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  const std::string before = read_file("input.ini");
  sync({kPadB});
  EXPECT_EQ(name(0), "Sofa pad");
  EXPECT_EQ(read_file("input.ini"), before) << "following the pads writes nothing";
}

TEST_F(PadFollow, SnesPlayersGetTheirPadsAndNames) {
  open_as("snes");
  std::snprintf(settings_.gamepad_guid_p1, sizeof settings_.gamepad_guid_p1, "%s", kPadB.guid);
  // Player 1's settings GUID matches B at index 1 first; player 2 has no settings GUID, so it
  // takes the next free pad, A.
  follow({kPadA, kPadB});
  EXPECT_EQ(guid(0), kPadB.guid);
  EXPECT_EQ(name(0), "Pad B");
  EXPECT_EQ(guid(1), kPadA.guid);
  EXPECT_EQ(name(1), "Pad A");
  // Unplugged: player 1 keeps the remembered pad by GUID, player 2 has none.
  follow({});
  // With no pads, player 1 keeps the settings GUID with an empty device name, so the name falls
  // back to the GUID's last eight characters; player 2, with no settings GUID, is cleared.
  EXPECT_EQ(guid(0), kPadB.guid);
  EXPECT_EQ(name(0), std::string("Controller \xE2\x80\xA6") + "01000000");
  EXPECT_EQ(guid(1), "");
  EXPECT_EQ(name(1), "");
  // Plugged back: the pad's own name again.
  follow({kPadB});
  // follow looks the name up again on every call, so the device name replaces the fallback.
  EXPECT_EQ(name(0), "Pad B");
}

TEST_F(PadFollow, EachFunctionLeavesOtherConsolesAlone) {
  settings_.input_source_p1 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  // code_ is still psx here, so follow returns at once; the gba sync and launch calls below also
  // return at once and write nothing.
  follow({kPadA});  // a PSX game
  EXPECT_EQ(guid(0), "");
  open_as("gba");
  sync({kPadA});
  EXPECT_EQ(guid(0), "");
  tesselui::bindings_prepare_psx_launch(binds_.get(), &settings_, "gba", &kPadA, 1);
  EXPECT_EQ(read_file("input.ini").find(kPadA.guid), std::string::npos);
}

TEST_F(PadFollow, PsxLaunchRemembersTheConnectedPadsOfGamepadPorts) {
  settings_.input_source_p1 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  settings_.input_source_p2 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
  settings_.deadzone_p1 = 25;
  std::snprintf(settings_.gamepad_guid_p2, sizeof settings_.gamepad_guid_p2, "%s", kPadC.guid);  // unplugged
  // Port 1 has no GUID yet and takes A in the sync; port 2's remembered C is not in the list, so
  // only A is written, with port 1's deadzone of 25, and the sync stores A as port 1's settings
  // GUID.
  tesselui::bindings_prepare_psx_launch(binds_.get(), &settings_, "psx", &kPadA, 1);
  const std::string ini = read_file("input.ini");
  EXPECT_NE(ini.find(std::string(kPadA.guid) + " = Pad A"), std::string::npos) << ini;
  EXPECT_NE(ini.find(std::string("[mapping.") + kPadA.guid + "]\ndeadzone  = 25"), std::string::npos) << ini;
  EXPECT_EQ(ini.find(kPadC.guid), std::string::npos) << "an unplugged pad is not there to open";
  EXPECT_STREQ(settings_.gamepad_guid_p1, kPadA.guid);
}

// A pad button captured on the controller page, then the program ends and
// starts again: the binding comes back from the console's pad file, both
// with the pad plugged in and with only the settings remembering it.
TEST_F(PadFollow, CapturedPadButtonsSurviveARestart) {
  // Each page input maps to a pad file key: PSX inputs keep their number, while SNES A is key 6
  // and GBA L and left are keys 6 and 2 through the tables in pad_key. The expected text is the
  // SDL button's name, not the input's.
  const struct {
    const char* code;
    int input;        // controller page input
    int button;       // SDL game controller button pressed
    const char* key;  // its key in input.ini
    const char* source;
  } cases[] = {
      {"psx", 6, SDL_CONTROLLER_BUTTON_X, "cross", "x"},                        // cross
      {"snes", 0, SDL_CONTROLLER_BUTTON_Y, "a", "y"},                           // A
      {"gba", 4, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "l", "rightshoulder"},    // L
      {"gba", 10, SDL_CONTROLLER_BUTTON_START, "left", "start"},                // d-pad left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code + std::string(" ") + c.key);
    // Each case starts with no pad file and a zeroed settings record, so only this capture is on
    // disk.
    std::remove("input.ini");
    settings_ = {};
    settings_.input_source_p1 = RECOMP_LAUNCHER_INPUT_GAMEPAD;
    open_as(c.code);
    // Capturing for player 1 also stores B's GUID in the settings, which restart keeps.
    ASSERT_EQ(tesselui::bindings_capture_pad(binds_.get(), &settings_, c.code, 0, c.input, &kPadB, c.button), 1);
    EXPECT_EQ(text(0, c.input), c.source);
    EXPECT_STREQ(settings_.gamepad_guid_p1, kPadB.guid);
    const std::string ini = read_file("input.ini");
    EXPECT_NE(ini.find(std::string(kPadB.guid) + " = Pad B"), std::string::npos) << ini;

    // After a restart the bindings hold no pad until sync (PSX) or follow (SNES, GBA) gives player
    // 1 B again: by GUID when it is plugged in, or from the settings GUID when the list is empty.
    for (bool plugged : {true, false}) {
      restart();
      EXPECT_EQ(text(0, c.input), "") << "no pad for the player yet";
      const std::vector<LauncherPolledPad> pads =
          plugged ? std::vector<LauncherPolledPad>{kPadA, kPadB} : std::vector<LauncherPolledPad>{};
      sync(pads);
      follow(pads);
      EXPECT_EQ(guid(0), kPadB.guid) << "plugged " << plugged;
      EXPECT_EQ(text(0, c.input), c.source) << "plugged " << plugged;
    }
  }
}

TEST_F(PadFollow, CaptureRefusesWhatHasNoPadButton) {
  const struct {
    const char* code;
    int input;
    LauncherPolledPad pad;
  } cases[] = {
      {"n64", 0, kPadA},       // no pad family on the page
      {"gba", 2, kPadA},       // X: a GBA has none
      {"snes", 12, kPadA},     // L2
      {"psx", 24, kPadA},      // past the inputs
      {"snes", 0, pad("", "No GUID")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code + std::string(" ") + std::to_string(c.input));
    open_as(c.code);
    EXPECT_EQ(tesselui::bindings_capture_pad(binds_.get(), &settings_, c.code, 0, c.input, &c.pad,
                                             SDL_CONTROLLER_BUTTON_A),
              0);
    EXPECT_EQ(text(0, c.input), "");
  }
}

TEST_F(PadFollow, CapturingWithAnotherPlayersPadMovesThePad) {
  open_as("gba");
  ASSERT_EQ(tesselui::bindings_capture_pad(binds_.get(), &settings_, "gba", 0, 0, &kPadA, SDL_CONTROLLER_BUTTON_A), 1);
  // This capture takes A from player 1, clearing player 1's GUID and settings GUID. Both captures
  // write key 4 under the same GUID, so the second button replaces the first.
  ASSERT_EQ(tesselui::bindings_capture_pad(binds_.get(), &settings_, "gba", 1, 0, &kPadA, SDL_CONTROLLER_BUTTON_X), 1);
  EXPECT_EQ(guid(0), "");
  EXPECT_STREQ(settings_.gamepad_guid_p1, "");
  EXPECT_EQ(guid(1), kPadA.guid);
  EXPECT_EQ(text(1, 0), "x") << "one pad, one profile";
}

}  // namespace
