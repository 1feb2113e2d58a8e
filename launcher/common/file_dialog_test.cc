// The open-file dialog layer with stand-in dialog programs on PATH.
#include "common/file_dialog.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tesselui/file_dialog.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

using thv::testing::read_file;
using thv::testing::ScopedEnv;
using thv::testing::TempDir;
using thv::testing::write_file;

const char* const kRomPatterns[] = {"*.gba", "*.agb", "*.bin"};

const char* open_rom_dialog() {
  return tesselui_open_file_dialog("Select Thornvale (USA)", nullptr, 3, kRomPatterns, "Game Boy Advance ROM");
}

class FileDialog : public ::testing::Test {
 protected:
  // A stand-in program in bin/ that records its arguments, one per line,
  // prints what it is told to and exits with the given status.
  void stand_in(const std::string& name, const std::string& prints, int status) {
    const std::string path = tmp_ / ("bin/" + name);
    write_file(tmp_ / "prints", prints);
    write_file(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + tmp_ / "args" +
                         "\"\n/bin/cat \"" + tmp_ / "prints" + "\"\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
  }
  std::string args() { return read_file(tmp_ / "args"); }

  TempDir tmp_;
  // Only the stand-ins: the machine's own zenity or kdialog must not answer.
  ScopedEnv path_{"PATH", tmp_ / "bin"};
};

TEST_F(FileDialog, ZenityAnswersWithThePath) {
  const std::string chosen = tmp_ / "my games/Thornvale \"USA\" $(x).gba";
  stand_in("zenity", chosen + "\n", 0);
  const char* r = open_rom_dialog();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r), chosen);
  EXPECT_EQ(args(),
            "--file-selection\n--title=Select Thornvale (USA)\n"
            "--file-filter=Game Boy Advance ROM | *.gba *.agb *.bin\n");

  // A start folder is passed on; the texts are single arguments whatever
  // they hold.
  const char* const bios_patterns[] = {"*.bin", "*.rom"};
  r = tesselui_open_file_dialog("A $(title); `x`", "/start here/", 2, bios_patterns, "Game Boy Advance BIOS");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(args(),
            "--file-selection\n--title=A $(title); `x`\n--filename=/start here/\n"
            "--file-filter=Game Boy Advance BIOS | *.bin *.rom\n");
}

TEST_F(FileDialog, CancelAndFailureGiveNull) {
  stand_in("zenity", "", 1);  // the user pressed Cancel
  EXPECT_EQ(open_rom_dialog(), nullptr);
  stand_in("zenity", "/printed/but/failed\n", 255);
  EXPECT_EQ(open_rom_dialog(), nullptr);
  stand_in("zenity", "\n", 0);
  EXPECT_EQ(open_rom_dialog(), nullptr);
}

TEST_F(FileDialog, KdialogWhenZenityIsMissing) {
  stand_in("kdialog", "/media/card/game.gba\n", 0);
  const char* r = open_rom_dialog();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r), "/media/card/game.gba");
  EXPECT_EQ(args(), "--title\nSelect Thornvale (USA)\n--getopenfilename\n.\n*.gba *.agb *.bin|Game Boy Advance ROM\n");
  stand_in("kdialog", "", 1);
  EXPECT_EQ(open_rom_dialog(), nullptr);
}

// A file that is not executable is no program.
TEST_F(FileDialog, NeitherProgramSaysSoOnce) {
  write_file(tmp_ / "bin/zenity", "#!/bin/sh\necho /x\n");
  ::chmod((tmp_ / "bin/zenity").c_str(), 0644);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(open_rom_dialog(), nullptr);
  EXPECT_EQ(open_rom_dialog(), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "launcher: no file dialog program found (install zenity or kdialog)\n");
}

// The outcome tells a cancel from a dialog that could not be shown, so a
// caller can offer its own picker instead.
TEST_F(FileDialog, OutcomeTellsCancelFromUnavailable) {
  const tesselui::FileDialogRequest request{"Select", "", {"*.gba"}, "ROM"};
  const struct {
    const char* prints;
    int status;
    tesselui::FileDialogAnswer::Outcome outcome;
  } cases[] = {
      {"/a b.gba\n", 0, tesselui::FileDialogAnswer::kChosen},
      {"", 1, tesselui::FileDialogAnswer::kCancelled},
      {"\n", 0, tesselui::FileDialogAnswer::kCancelled},
      {"/printed/but/failed\n", 255, tesselui::FileDialogAnswer::kUnavailable},
      {"", 5, tesselui::FileDialogAnswer::kUnavailable},
  };
  for (const auto& c : cases) {
    stand_in("zenity", c.prints, c.status);
    const tesselui::FileDialogAnswer a = tesselui::run_file_dialog(request);
    EXPECT_EQ(a.outcome, c.outcome) << c.status;
    EXPECT_EQ(a.path, c.outcome == tesselui::FileDialogAnswer::kChosen ? "/a b.gba" : "");
  }
  // Killed by a signal.
  write_file(tmp_ / "bin/zenity", "#!/bin/sh\nkill -9 $$\n");
  EXPECT_EQ(tesselui::run_file_dialog(request).outcome, tesselui::FileDialogAnswer::kUnavailable);
  // No program at all.
  std::remove((tmp_ / "bin/zenity").c_str());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(tesselui::run_file_dialog(request).outcome, tesselui::FileDialogAnswer::kUnavailable);
  ::testing::internal::GetCapturedStderr();
}

// Runs xdotool on the display; its standard output, empty on failure.
std::string xdotool(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  thv::testing::ProcOptions o;
  o.env = {{"DISPLAY", display}};
  o.timeout_seconds = 20;
  const thv::testing::ProcResult r = thv::testing::run_process(args, o);
  return r.status == 0 ? r.out : "";
}

// The program's path on PATH, or "".
std::string which(const char* program) {
  const std::string out = thv::testing::run_process({"sh", "-c", std::string("command -v ") + program}).out;
  return out.substr(0, out.find('\n'));
}

// The real zenity on an X server, typed into with xdotool: the chosen path
// comes back whole (blank included), and Escape is a cancel.
TEST(FileDialogZenity, RealProgram) {
  const std::string zenity = which("zenity");
  if (zenity.empty() || which("xdotool").empty()) GTEST_SKIP() << "zenity or xdotool is not installed";
  // A server of its own: on a shared one another test's window could take
  // the keyboard.
  thv::testing::XServer server;
  const std::string display = server.display();
  ASSERT_FALSE(display.empty()) << "no X server";
  TempDir tmp;
  write_file(tmp / "my roms/Thornvale (USA).gba", "x");
  // The real zenity, with its process id noted so that the test can end it
  // should it fail to answer the dialog.
  write_file(tmp / "bin/zenity", "#!/bin/sh\necho $$ > \"" + tmp / "zenity.pid" + "\"\nexec \"" + zenity + "\" \"$@\"\n");
  ::chmod((tmp / "bin/zenity").c_str(), 0755);
  ScopedEnv path("PATH", tmp / "bin:" + std::string(std::getenv("PATH")));
  ScopedEnv d("DISPLAY", display);
  ScopedEnv home("HOME", tmp / "home");
  ScopedEnv at("NO_AT_BRIDGE", "1");
  ScopedEnv gs("GSETTINGS_BACKEND", "memory");
  ScopedEnv cfg("XDG_CONFIG_HOME", tmp / "home/.config");
  ScopedEnv cache("XDG_CACHE_HOME", tmp / "home/.cache");
  ScopedEnv data("XDG_DATA_HOME", tmp / "home/.local/share");
  ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);

  auto ask = [&](const std::vector<std::vector<std::string>>& keys) {
    std::optional<std::string> answer;
    std::atomic<bool> done{false};
    std::thread dialog([&] {
      const char* r = open_rom_dialog();
      if (r) answer = r;
      done = true;
    });
    const std::string found =
        xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Select Thornvale \\(USA\\)$"});
    const std::string w = found.substr(0, found.find('\n'));
    EXPECT_FALSE(w.empty()) << "no dialog window";
    if (!w.empty()) {
      xdotool(display, {"windowfocus", "--sync", w});
      for (const auto& k : keys) {
        xdotool(display, k);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
      }
    }
    if (!thv::testing::wait_until([&] { return done.load(); }, std::chrono::seconds(20))) {
      ADD_FAILURE() << "the dialog did not answer";
      const int pid = std::atoi(thv::testing::read_file(tmp / "zenity.pid").c_str());
      if (pid > 1) ::kill(pid, SIGTERM);
    }
    dialog.join();
    return answer;
  };
  const std::string chosen = tmp / "my roms/Thornvale (USA).gba";
  const std::optional<std::string> r =
      ask({{"key", "ctrl+l"}, {"type", "--delay", "5", chosen}, {"key", "Return"}});
  EXPECT_EQ(r, std::optional<std::string>(chosen));
  EXPECT_EQ(ask({{"key", "Escape"}}), std::nullopt);
}

TEST(FileDialogArgs, WithoutOptionalParts) {
  tesselui::FileDialogRequest r;
  EXPECT_EQ(tesselui::zenity_args(r), (std::vector<std::string>{"zenity", "--file-selection"}));
  EXPECT_EQ(tesselui::kdialog_args(r), (std::vector<std::string>{"kdialog", "--getopenfilename", "."}));
  r.patterns = {"*.bin"};
  EXPECT_EQ(tesselui::zenity_args(r).back(), "--file-filter=*.bin | *.bin");
  EXPECT_EQ(tesselui::kdialog_args(r).back(), "*.bin");
}

}  // namespace
