// The builder as a process: exit codes and exact output of each mode.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

// The full help text, compared byte for byte in every help spelling.
const char* const kHelp =
    "ThornvaleBuilder - builds the game from your own ROM and BIOS.\n"
    "\n"
    "  (no arguments)   play; build first if needed\n"
    "  --build          build without a window\n"
    "  --check          run the pre-flight checks only\n"
    "  --scan           search for the ROM and BIOS and print what was found\n"
    "  --rebuild        build even if it is already up to date\n"
    "  --paths          print the resolved locations\n"
    "  --diagnose FILE  say why FILE is not the ROM or BIOS this game needs\n"
    "  --json           --build, --scan, --check: one JSON object per line\n"
    "  --rom PATH       ROM (skips the search)\n"
    "  --bios PATH      GBA BIOS (skips the search)\n"
    "  --shot PATH      render the window to a PNG and exit (self-test)\n"
    "  --shot-frames N  frames to settle before --shot (default 20)\n"
    "\n"
    "Any other argument is passed through to the game.\n";

// Each test gets a fresh temporary folder. HOME, data and sources point into it, and XDG_DATA_HOME
// and USER are removed, so no path depends on the machine running the tests.
class BuilderProcess : public ::testing::Test {
 protected:
  BuilderProcess() {
    env_.env = {{"HOME", tmp_ / "home"},
                {"XDG_DATA_HOME", std::nullopt},
                {"USER", std::nullopt},
                {"THV_BUILDER_DATA", data()},
                {"THV_BUILDER_SOURCES", tmp_ / "sources"}};
    thv::testing::make_dirs(tmp_ / "home");
  }
  // The builder's data folder; the stamp, work sources, game binary, saves and log are all
  // expected beneath it.
  std::string data() const { return tmp_ / "data"; }
  ProcResult run(std::vector<std::string> args) {
    // The builder executable goes first, as argv[0], followed by the test's arguments.
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, env_);
  }
  // A stamp for the synthetic files and a game executable that exists.
  void make_built(const std::string& rom, const std::string& bios) {
    // The stamp records version 7, the synthetic files' SHA-1s and their paths, so the builder
    // treats them as already built.
    write_file(data() + "/build.stamp",
               "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\nrom_path=" + rom + "\nbios_path=" + bios + "\n");
    write_file(data() + "/src/build/ThornvaleRecomp", "#!/bin/sh\nexit 0\n");
    // owner_all makes the script executable, so the game binary looks like a real build.
    fs::permissions(data() + "/src/build/ThornvaleRecomp", fs::perms::owner_all);
  }
  TempDir tmp_;
  ProcOptions env_;
};

TEST_F(BuilderProcess, HelpIsExact) {
  // Help wins over every other argument, even a nonexistent --rom and a --scan after it, in all
  // three spellings.
  for (const char* h : {"-h", "--help", "--builder-help"}) {
    ProcResult r = run({"--rom", "/no/such", h, "--scan"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kHelp);
    EXPECT_EQ(r.err, "");
  }
}

// No toolchain folder exists, so the tools line reads "(host)".
TEST_F(BuilderProcess, PathsReportComesFirst) {
  const std::string d = data();
  const std::string expected = "sources : " + tmp_ / "sources" + "\n" + "tools   : (host)\n" + "data    : " + d +
                               "\n" + "work    : " + d + "/src\n" + "game    : " + d +
                               "/src/build/ThornvaleRecomp\n" + "saves   : " + d + "/saves\n" + "stamp   : " + d +
                               "/build.stamp\n" + "log     : " + d + "/build.log\n";
  // --paths wins over --scan and --build, whatever their order.
  ProcResult r = run({"--scan", "--build", "--paths"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

// With no environment overrides, sources and toolchain come from beside the executable, and data
// from XDG_DATA_HOME plus "Thornvale". The space in "my app" checks that the location is not
// split.
TEST_F(BuilderProcess, PathsFromProgramLocation) {
  // A copy of the builder beside a "sources" folder and a toolchain.
  const std::string app = tmp_ / "my app";
  fs::create_directories(app + "/toolchain/bin");
  write_file(app + "/sources/CMakeLists.txt", "");
  fs::copy_file(THV_BUILDER_EXE, app + "/ThornvaleBuilder");
  env_.env["THV_BUILDER_SOURCES"] = std::nullopt;
  env_.env["THV_BUILDER_DATA"] = std::nullopt;
  env_.env["XDG_DATA_HOME"] = tmp_ / "xdg";
  ProcResult r = run_process({app + "/ThornvaleBuilder", "--paths"}, env_);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("sources : " + app + "/sources\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("tools   : " + app + "/toolchain\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("data    : " + tmp_ / "xdg/Thornvale\n"), std::string::npos) << r.out;
}

TEST_F(BuilderProcess, ScanReport) {
  const auto& files = thv::testing::synthetic_files();
  // Only the ROM is in the home's emulation folder.
  thv::testing::link_or_copy(files.rom, tmp_ / "home/Emulation/roms/gba/game (USA).bin");
  // --scan takes precedence over --check. Exit 1 because only the ROM was found.
  ProcResult r = run({"--scan", "--check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "rom  : " + tmp_ / "home/Emulation/roms/gba/game (USA).bin" + "\nbios : (not found)\n");

  thv::testing::link_or_copy(files.bios, tmp_ / "home/Downloads/gba_bios.bin");
  r = run({"--scan"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "rom  : " + tmp_ / "home/Emulation/roms/gba/game (USA).bin" + "\nbios : " +
                       tmp_ / "home/Downloads/gba_bios.bin" + "\n");

  // Given paths are printed as they are, without a check.
  r = run({"--scan", "--bios", "/given/bios", "--rom", "/given/rom"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "rom  : /given/rom\nbios : /given/bios\n");
}

TEST_F(BuilderProcess, ScanUsesStampPathsWithoutSearching) {
  // The ROM's content no longer matches the stamp's hash. Scan still prints the recorded paths,
  // because it neither searches nor verifies them.
  write_file(tmp_ / "old/rom.gba", "replaced since");
  write_file(tmp_ / "old/bios.bin", "x");
  make_built(tmp_ / "old/rom.gba", tmp_ / "old/bios.bin");
  ProcResult r = run({"--scan"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "rom  : " + tmp_ / "old/rom.gba" + "\nbios : " + tmp_ / "old/bios.bin" + "\n");
  // --rom given: only the BIOS comes from the stamp.
  r = run({"--scan", "--rom", "/cli/rom"});
  EXPECT_EQ(r.out, "rom  : /cli/rom\nbios : " + tmp_ / "old/bios.bin" + "\n");
}

TEST_F(BuilderProcess, AlreadyUpToDate) {
  const auto& files = thv::testing::synthetic_files();
  make_built(files.rom, files.bios);
  // A second run must give the same answer, so the first must have left the stamp and game as they
  // were.
  for (int i = 0; i < 2; ++i) {
    ProcResult r = run({"--build"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "already up to date\n");
  }
}

}  // namespace
