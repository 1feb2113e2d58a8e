// The builder as a process: exit codes and exact output of each mode.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "app/cli.h"
#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::wait_until;
using thv::testing::write_file;

// Whether sig waits in pid's pending sets: sent but neither delivered nor
// discarded yet. False once the process is gone.
bool signal_pending(int pid, int sig) {
  std::istringstream status(thv::testing::read_file("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
    if ((std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1) return true;
  }
  return false;
}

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
  std::string data() const { return tmp_ / "data"; }
  ProcResult run(std::vector<std::string> args) {
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, env_);
  }
  // A stamp for the synthetic files and a game executable that exists.
  void make_built(const std::string& rom, const std::string& bios) {
    write_file(data() + "/build.stamp",
               "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\nrom_path=" + rom + "\nbios_path=" + bios + "\n");
    write_file(data() + "/src/build/ThornvaleRecomp", "#!/bin/sh\nexit 0\n");
    fs::permissions(data() + "/src/build/ThornvaleRecomp", fs::perms::owner_all);
  }
  TempDir tmp_;
  ProcOptions env_;
};

TEST_F(BuilderProcess, HelpIsExact) {
  for (const char* h : {"-h", "--help", "--builder-help"}) {
    ProcResult r = run({"--rom", "/no/such", h, "--scan"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, thv::builder::help_text());
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(BuilderProcess, PathsReportComesFirst) {
  const std::string d = data();
  const std::string expected = "sources : " + tmp_ / "sources" + "\n" + "tools   : (host)\n" + "data    : " + d +
                               "\n" + "work    : " + d + "/src\n" + "game    : " + d +
                               "/src/build/ThornvaleRecomp\n" + "saves   : " + d + "/saves\n" + "stamp   : " + d +
                               "/build.stamp\n" + "log     : " + d + "/build.log\n";
  ProcResult r = run({"--scan", "--build", "--paths"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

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
  for (int i = 0; i < 2; ++i) {
    ProcResult r = run({"--build"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "already up to date\n");
  }
}

// The game runs in the data folder: the game, its ROM and its BIOS must be
// found from there whatever folder the builder was started in.
TEST_F(BuilderProcess, RelativePathsHoldInTheDataFolder) {
  const auto& files = thv::testing::synthetic_files();
  const std::string work = tmp_ / "work";
  thv::testing::link_or_copy(files.rom, work + "/roms/Thornvale (USA).gba");
  thv::testing::link_or_copy(files.bios, work + "/bios/gba_bios.bin");
  struct Case {
    const char* name;
    std::map<std::string, std::optional<std::string>> env;
    std::string data;
  };
  const Case cases[] = {
      {"relative THV_BUILDER_DATA", {{"THV_BUILDER_DATA", "data"}}, work + "/data"},
      {"no HOME: the fallback ./Thornvale", {{"THV_BUILDER_DATA", std::nullopt}, {"HOME", std::nullopt}},
       work + "/Thornvale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(c.data + "/build.stamp", "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\n");
    const std::string game = c.data + "/src/build/ThornvaleRecomp";
    write_file(game,
               "#!/bin/sh\n"
               "[ -f \"$2\" ] && [ -f \"$4\" ] || { echo \"missing: $2 $4\" >&2; exit 9; }\n"
               "printf '%s\\n' \"$(pwd -P)\" \"$2\" \"$4\"\n");
    fs::permissions(game, fs::perms::owner_all);
    ProcOptions opts = env_;
    for (const auto& [k, v] : c.env) opts.env[k] = v;
    opts.cwd = work;
    ProcResult r = run_process({THV_BUILDER_EXE, "--rom", "roms/Thornvale (USA).gba", "--bios", "bios/gba_bios.bin"},
                               opts);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string cwd = fs::canonical(work).string();  // what the builder's getcwd gives
    EXPECT_EQ(r.out, fs::canonical(c.data).string() + "\n" + cwd + "/bios/gba_bios.bin\n" + cwd +
                         "/roms/Thornvale (USA).gba\n");
  }
}

// Ctrl+C in a terminal reaches the builder and the game alike; the builder
// waits on and ends with the game's status, and the game keeps its own say
// over the signal.
TEST_F(BuilderProcess, InterruptsWhileTheGameRunsLeaveTheGameInCharge) {
  const auto& files = thv::testing::synthetic_files();
  struct Case {
    const char* name;
    const char* trap;  // the game's handler, or ""
    int signal;
    bool to_game;      // also sent to the game, as a terminal does
    int status;
  };
  const Case cases[] = {
      {"Ctrl+C, the game handles it", "trap 'exit 7' INT", SIGINT, true, 7},
      {"Ctrl+\\, the game handles it", "trap 'exit 8' QUIT", SIGQUIT, true, 8},
      {"Ctrl+C, the game dies of it", "", SIGINT, true, 128 + SIGINT},
      {"SIGINT to the builder alone", "", SIGINT, false, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_built(files.rom, files.bios);
    const std::string ready = data() + "/ready";
    fs::remove(ready);
    write_file(data() + "/src/build/ThornvaleRecomp",
               std::string("#!/bin/sh\n") + c.trap + "\necho $$ $PPID > ready.tmp && mv ready.tmp ready\n" +
                   "while :; do sleep 0.02; done\n");
    ProcResult r;
    std::thread builder([&] { r = run_process({THV_BUILDER_EXE}, env_); });
    int game = 0, parent = 0;
    const bool started = wait_until(
        [&] {
          std::istringstream(thv::testing::read_file(ready)) >> game >> parent;
          return game && parent;
        },
        std::chrono::seconds(10), std::chrono::milliseconds(10));
    ASSERT_TRUE(started) << "the game did not start";
    ::kill(parent, c.signal);
    if (c.to_game) {
      ::kill(game, c.signal);
    } else {
      // Once the builder has taken (or discarded) the signal, whatever it
      // does with it was decided before the game ends.
      EXPECT_TRUE(wait_until([&] { return !signal_pending(parent, c.signal); }, std::chrono::seconds(10)));
      ::kill(game, SIGTERM);
    }
    builder.join();
    // Never left running, whatever happened (and only while the pid is still our game's).
    if (thv::testing::read_file("/proc/" + std::to_string(game) + "/cmdline").find("ThornvaleRecomp") !=
        std::string::npos)
      ::kill(game, SIGKILL);
    EXPECT_EQ(r.status, c.status) << r.err;
  }
}

}  // namespace
