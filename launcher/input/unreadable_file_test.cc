// Every writer leaves an existing file alone when it cannot read it: a
// rewrite would drop the lines it could not see.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "input/console_binds_internal.h"
#include "input/keybinds_internal.h"
#include "input/pad_binds_internal.h"
#include "tesselui/gb_binds.h"
#include "tesselui/genesis_binds.h"
#include "tesselui/keybinds.h"
#include "tesselui/n64_binds.h"
#include "tesselui/nes_binds.h"
#include "tesselui/pad_binds.h"
#include "tesselui/psx_binds.h"
#include "testing/test_util.h"
#include "testing/unprivileged.h"

namespace {

// Each case writes a two-line file, sets it to mode 0200 (owner write only) so the writer cannot
// read it, runs the writer, then restores read access and checks the text is unchanged. The body
// runs through run_unprivileged because mode 0200 blocks reading only for a process that does not
// bypass file permissions.
TEST(UnreadableFile, WritersKeepIt) {
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    struct Case {
      const char* name;
      const char* file;
      std::function<void(const char*)> op;
    };
    const Case cases[] = {
        {"pad binds", "input.ini", [](const char* p) { tui_snes_pad_binds_rename(p, "g", "n"); }},
        {"keybinds", "keybinds.ini",
         [](const char* p) {
           // Keeps p up to and including its last '/', then appends "game"; for example,
           // "/tmp/x/keybinds.ini" becomes "/tmp/x/game".
           tesselui_keybinds_init((std::string(p).substr(0, std::string(p).rfind('/') + 1) + "game").c_str());
           tesselui_keybinds_save();
         }},
        {"psx", "keybinds.ini", [](const char* p) { tui_psx_binds_set(p, 0, 0, SDL_SCANCODE_Q); }},
        {"nes", "keybinds.ini", [](const char* p) { tui_nes_binds_set(p, 0, 0, SDL_SCANCODE_Q); }},
        {"genesis", "settings.ini", [](const char* p) { tui_genesis_binds_set_key(p, 0, 0, 5); }},
        {"gb", "runtime_prefs.ini", [](const char* p) { tui_gb_binds_set(p, 0, SDL_SCANCODE_Q); }},
        {"n64", "input.cfg", [](const char* p) { tui_n64_binds_set(p, 0, 0, 0, 1, SDL_SCANCODE_Q); }},
        {"n64 reset", "input.cfg", [](const char* p) { tui_n64_binds_reset_device(p, 1); }},
    };
    for (const Case& c : cases) {
      // Every module is reset before each case, so no state loaded by an earlier case carries into
      // this one.
      tui_pad_binds_reset_for_testing();
      tesselui_keybinds_reset_for_testing();
      tui_psx_binds_reset_for_testing();
      tui_nes_binds_reset_for_testing();
      tui_genesis_binds_reset_for_testing();
      tui_gb_binds_reset_for_testing();
      tui_n64_binds_reset_for_testing();
      thv::testing::TempDir dir;
      std::string path = dir / c.file;
      thv::testing::write_file(path, "[game]\nprecious = 1\n");
      chmod(path.c_str(), 0200);
      // The writers' printed output is captured only to keep it out of the test log, then
      // discarded.
      testing::internal::CaptureStdout();
      c.op(path.c_str());
      testing::internal::GetCapturedStdout();
      // Read access comes back only after the writer has run, so read_file can check the file.
      chmod(path.c_str(), 0600);
      EXPECT_EQ(thv::testing::read_file(path), "[game]\nprecious = 1\n") << c.name;
    }
    // The keybinds module is reset once more so the last case's state does not reach later tests.
    tesselui_keybinds_reset_for_testing();
  }));
}

}  // namespace
