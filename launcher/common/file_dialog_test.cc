// The open-file dialog layer with stand-in dialog programs on PATH.
#include "common/file_dialog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tesselui/file_dialog.h"
#include "testing/test_util.h"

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

TEST(FileDialogArgs, WithoutOptionalParts) {
  tesselui::FileDialogRequest r;
  EXPECT_EQ(tesselui::zenity_args(r), (std::vector<std::string>{"zenity", "--file-selection"}));
  EXPECT_EQ(tesselui::kdialog_args(r), (std::vector<std::string>{"kdialog", "--getopenfilename", "."}));
  r.patterns = {"*.bin"};
  EXPECT_EQ(tesselui::zenity_args(r).back(), "--file-filter=*.bin | *.bin");
  EXPECT_EQ(tesselui::kdialog_args(r).back(), "*.bin");
}

}  // namespace
