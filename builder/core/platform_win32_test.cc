// The Windows halves of the platform services, run under Wine: processes,
// locations, environment, free space, folder walks, file replacement and
// the search roots. Paths hold non-ASCII letters and blanks on purpose.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "os/env_var.h"
#include "common/file_io.h"
#include "os/wide.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/process.h"
#include "core/runner.h"
#include "scan/dir_walk.h"
#include "scan/scan.h"
#include "testing/test_util.h"
#include "tesselui/udp_endpoint.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnv;
using testing::TempDir;

// Arguments the command line must carry through unchanged: blanks, quotes,
// backslashes before quotes and at the end, empty, non-ASCII.
const std::vector<std::string> kTrickyArgs = {
    "plain", "two words", "", "say \"hi\"", "back\\\"quote", "C:\\dir with blank\\", "tab\there", "été 日本",
    "$(touch pwned)"};

// Returns what the helper child prints: each argument in brackets on its own line, then the "stdin
// 0" line it prints when its input is empty.
std::string expected_echo(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]\n";
  return s + "stdin 0\n";
}

std::vector<std::string> child_argv(const std::vector<std::string>& args) {
  // The helper program THV_WIN_CHILD goes first, as argv[0].
  std::vector<std::string> v = {THV_WIN_CHILD};
  v.insert(v.end(), args.begin(), args.end());
  return v;
}

TEST(ProcessWin32, PipedChildGetsEveryArgumentEmptyInputAndOneOutputPipe) {
  // THV_CHILD_EXIT sets the helper's exit code, so the returned value proves the status passes
  // through.
  ScopedEnv code("THV_CHILD_EXIT", "7");
  std::string out;
  const int rc = process::run_piped(child_argv(kTrickyArgs), [&](const char* p, size_t n) { out.append(p, n); });
  EXPECT_EQ(rc, 7);
  // "to stderr" follows the echo, because both streams come back through the one pipe with
  // standard error written last.
  EXPECT_EQ(out, expected_echo(kTrickyArgs) + "to stderr\n");
}

TEST(ProcessWin32, ExitCodesAndProgramsThatCannotStart) {
  ScopedEnv code("THV_CHILD_EXIT", "42");
  EXPECT_EQ(process::run_silent(child_argv({"x"})), 42);
  TempDir dir;
  testing::write_file(dir / "not a program.exe", "MZ but not really");
  const auto ignore = [](const char*, size_t) {};
  EXPECT_EQ(process::run_piped({dir / "missing.exe"}, ignore), process::kCouldNotStart);
  // A file with an .exe name but no valid image fails to start in the same way as a missing one,
  // with the same kCouldNotStart code.
  EXPECT_EQ(process::run_piped({dir / "not a program.exe"}, ignore), process::kCouldNotStart);
  // An empty argument list cannot start anything either.
  EXPECT_EQ(process::run_silent({}), process::kCouldNotStart);
}

TEST(ProcessWin32, ChildrenSeeEnvironmentSetThroughThePlatformLayer) {
  // The outer ScopedEnv exists so the variable is gone after the test; the value itself is set
  // through the platform layer, with non-ASCII text.
  ScopedEnv unset_afterwards("THV_CHILD_SHOW", std::nullopt);
  tesselui::set_env_utf8("THV_CHILD_SHOW", "ünï code");
  std::string out;
  process::run_piped(child_argv({}), [&](const char* p, size_t n) { out.append(p, n); });
  EXPECT_NE(out.find("env ünï code\n"), std::string::npos) << out;
  std::string err;
  TempDir dir;
  const std::string record = dir / "réc.txt";
  // spawn_and_wait collects no output, so the helper's report is read back from the record file
  // named here.
  ScopedEnv rec("THV_CHILD_RECORD", record);
  ASSERT_EQ(process::spawn_and_wait(child_argv({}), err), 0) << err;
  EXPECT_NE(testing::read_file(record).find("env ünï code\n"), std::string::npos);
}

TEST(ProcessWin32, SpawnAndWaitQuotesForTheRuntimeAndReturnsTheStatus) {
  TempDir dir;
  // The game lies in a folder with a blank and a non-ASCII letter.
  const std::string game = dir / "Jörg Smith\\game.exe";
  // The helper is placed under the game's name, so spawn_and_wait starts a path that contains a
  // blank and non-ASCII letters.
  testing::link_or_copy(THV_WIN_CHILD, game);
  const std::string record = dir / "args.txt";
  ScopedEnv rec("THV_CHILD_RECORD", record);
  ScopedEnv code("THV_CHILD_EXIT", "3");
  std::vector<std::string> argv = {game};
  argv.insert(argv.end(), kTrickyArgs.begin(), kTrickyArgs.end());
  std::string err;
  EXPECT_EQ(process::spawn_and_wait(argv, err), 3);
  // An exact match shows that every awkward argument arrived unchanged as one argument.
  EXPECT_EQ(testing::read_file(record), expected_echo(kTrickyArgs));

  err.clear();
  // A missing program gives kCouldNotStart and a non-empty message.
  EXPECT_EQ(process::spawn_and_wait({dir / "missing.exe"}, err), process::kCouldNotStart);
  EXPECT_FALSE(err.empty());
}

// The build engine's runner over them: the "$ " line, every output line
// (standard error after standard output, through one pipe), the exit code.
TEST(RunnerWin32, LogsTheCommandItsLinesAndTheExitCode) {
  TempDir dir;
  ScopedEnv code("THV_CHILD_EXIT", "5");
  // A path with blanks, quotes and a non-ASCII letter, added through Command::path, must reach the
  // child as a single argument.
  const std::string odd = dir / "a b \"c\" é";
  const Command cmd = Command::at(THV_WIN_CHILD).word("one").path(odd);
  std::vector<std::string> lines;
  {
    // The Log is scoped so it is closed before the file is read back.
    Log log(dir / "build.log");
    EXPECT_EQ(run(cmd, log, [&](const std::string& l) { lines.push_back(l); }), 5);
  }
  const std::vector<std::string> expected = {"[one]", "[" + odd + "]", "stdin 0", "to stderr"};
  EXPECT_EQ(lines, expected);
  // The expected log: the command text after "$ ", each output line in order, then an "-- exit N"
  // trailer.
  std::string logged = "$ " + cmd.text() + "\n";
  for (const std::string& l : expected) logged += l + "\n";
  EXPECT_EQ(testing::read_file(dir / "build.log"), logged + "-- exit 5\n");
  // quiet_system reports the same exit code, without a log.
  EXPECT_EQ(quiet_system(cmd), 5);

  Log log(dir / "missing.log");
  // A program that cannot start gives -1 both from run and from quiet_system.
  EXPECT_EQ(run(Command::at(dir / "missing.exe"), log, nullptr), -1);
  EXPECT_EQ(quiet_system(Command("thv-no-such-program")), -1);
}

TEST(PlatformWin32, ExecutablePathEnvironmentAndFreeSpace) {
  const std::string exe = platform::executable_path();
  // executable_path returns UTF-8, so it is widened before a path is built; a narrow string would
  // be read through the ANSI code page.
  EXPECT_TRUE(fs::path(tesselui::widen(exe)).is_absolute()) << exe;
  EXPECT_TRUE(fs::exists(fs::path(tesselui::widen(exe)))) << exe;
  EXPECT_EQ(fs::path(exe).filename().string(), "builder_win32_test.exe");
  EXPECT_STREQ(platform::kExeSuffix, ".exe");
  EXPECT_EQ(platform::kPathListSeparator, ';');

  ScopedEnv unset("THV_SOME_VAR", std::nullopt);
  // An unset variable reads as nullopt, not as an empty string.
  EXPECT_EQ(tesselui::env_utf8("THV_SOME_VAR"), std::nullopt);
  tesselui::set_env_utf8("THV_SOME_VAR", "日本 \"x\"");
  EXPECT_EQ(tesselui::env_utf8("THV_SOME_VAR"), "日本 \"x\"");

  TempDir dir;
  testing::make_dirs(dir / "földer");
  const auto space = platform::free_space(dir / "földer");
  ASSERT_TRUE(space.has_value());
  EXPECT_GT(*space, 0u);
  // A missing folder gives nullopt rather than zero.
  EXPECT_EQ(platform::free_space(dir / "no such folder"), std::nullopt);
}

TEST(PathsWin32, DataBaseToolchainAndSdlPrefixFollowTheWindowsLayout) {
  TempDir dir;
  ScopedEnv no_data("THV_BUILDER_DATA", std::nullopt);
  ScopedEnv no_src("THV_BUILDER_SOURCES", std::nullopt);
  {
    ScopedEnv local("LOCALAPPDATA", dir / "Lòcal");
    // On Windows, LOCALAPPDATA plus "\\Thornvale" is the data folder when that variable is set.
    EXPECT_EQ(paths_for_program_folder(fs::path(tesselui::widen(dir.path()))).data, dir.path() + "\\Lòcal\\Thornvale");
  }
  {
    ScopedEnv local("LOCALAPPDATA", std::nullopt);
    // Without LOCALAPPDATA, the folder is USERPROFILE plus "\\AppData\\Local\\Thornvale".
    ScopedEnv profile("USERPROFILE", dir / "Usér");
    EXPECT_EQ(paths_for_program_folder(fs::path(tesselui::widen(dir.path()))).data,
              dir.path() + "\\Usér\\AppData\\Local\\Thornvale");
  }
  const fs::path program(tesselui::widen(dir / "prog"));
  testing::make_dirs(dir / "prog\\toolchain\\bin");
  EXPECT_EQ(paths_for_program_folder(program).toolchain, "");  // no w64devkit
  // On Windows the toolchain counts only when toolchain\\w64devkit\\bin exists, and its SDL2
  // prefix is the x86_64-w64-mingw32 subfolder.
  testing::make_dirs(dir / "prog\\toolchain\\w64devkit\\bin");
  const Paths p = paths_for_program_folder(program);
  EXPECT_EQ(p.toolchain, dir / "prog\\toolchain");
  EXPECT_EQ(sdl2_prefix(p).string(), dir / "prog\\toolchain\\SDL2\\x86_64-w64-mingw32");
  EXPECT_TRUE(p.game_binary().ends_with("\\src\\build\\ThornvaleRecomp.exe")) << p.game_binary();

  ScopedEnv path("PATH", "C:\\old");
  use_bundled_toolchain(p);
  // PATH gets w64devkit\\bin and then the SDL2 bin, separated by ';', before the old value.
  EXPECT_EQ(tesselui::env_utf8("PATH"),
            dir / "prog\\toolchain\\w64devkit\\bin;" + dir / "prog\\toolchain\\SDL2\\x86_64-w64-mingw32\\bin;C:\\old");
}

struct Recorder : WalkVisitor {
  std::map<std::string, std::pair<EntryKind, uint64_t>> seen;
  std::string skip;
  WalkAction visit(const WalkEntry& e) override {
    // Records each entry's kind and size, with all bits set when the size is unknown. It asks the
    // walk to skip the folder whose name equals skip.
    seen[e.path] = {e.kind, e.size_known ? e.size : ~uint64_t{0}};
    return e.name == skip ? WalkAction::kSkipFolder : WalkAction::kContinue;
  }
};

TEST(DirWalkWin32, WalksNonAsciiTreesWithSizesAndSkipsOnRequest) {
  TempDir dir;
  testing::write_file(dir / "a\\ROM dump é.gba", std::string(1234, 'x'));
  testing::write_file(dir / "a\\日本\\deep.bin", "12345");
  testing::write_file(dir / "skipped\\inner.bin", "1");
  testing::make_dirs(dir / "empty");
  Recorder r;
  r.skip = "skipped";
  // The root is given with a trailing backslash. Keys on both sides are normalised before
  // comparing, so separator differences between the walker and the expectation do not matter.
  EXPECT_EQ(walk_tree(dir.path() + "\\", r), WalkResult::kDone);
  using E = EntryKind;
  // The skipped folder is itself reported, but its inner.bin is not. Folders carry no known size,
  // and the root is not listed.
  const std::map<std::string, std::pair<EntryKind, uint64_t>> want = {
      {dir / "a", {E::kFolder, ~uint64_t{0}}},
      {dir.path() + "\\a\\ROM dump é.gba", {E::kRegularFile, 1234}},
      {dir.path() + "\\a\\日本", {E::kFolder, ~uint64_t{0}}},
      {dir.path() + "\\a\\日本\\deep.bin", {E::kRegularFile, 5}},
      {dir / "skipped", {E::kFolder, ~uint64_t{0}}},
      {dir / "empty", {E::kFolder, ~uint64_t{0}}},
  };
  std::map<std::string, std::pair<EntryKind, uint64_t>> got;
  for (auto& [k, v] : r.seen) got[fs::path(tesselui::widen(k)).lexically_normal().string()] = v;
  std::map<std::string, std::pair<EntryKind, uint64_t>> want_norm;
  for (auto& [k, v] : want) want_norm[fs::path(tesselui::widen(k)).lexically_normal().string()] = v;
  EXPECT_EQ(got, want_norm);

  Recorder none;
  EXPECT_EQ(walk_tree(dir / "no such", none), WalkResult::kNoRoot);
  // A regular file given as the root also counts as kNoRoot.
  EXPECT_EQ(walk_tree(dir / "a\\ROM dump é.gba", none), WalkResult::kNoRoot);
}

TEST(FileIoWin32, AtomicReplacementWithNonAsciiNames) {
  TempDir dir;
  const std::string path = dir / "séttings ☃.ini";
  std::string got;
  EXPECT_EQ(tesselui::read_whole_file(path.c_str(), &got), tesselui::ReadStatus::kMissing);
  EXPECT_EQ(tesselui::read_whole_file((dir / "no folder\\x").c_str(), &got), tesselui::ReadStatus::kMissing);
  ASSERT_TRUE(tesselui::write_file_atomic(path.c_str(), "first"));
  // The second write replaces the file with a much larger content; afterwards the folder must hold
  // only the target.
  ASSERT_TRUE(tesselui::write_file_atomic(path.c_str(), std::string(100000, 'z')));
  EXPECT_EQ(tesselui::read_whole_file(path.c_str(), &got), tesselui::ReadStatus::kOk);
  EXPECT_EQ(got, std::string(100000, 'z'));
  // No temporary file is left behind.
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(tesselui::widen(dir.path())))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
  testing::make_dirs(dir / "a folder");
  // Writing onto an existing folder, or into a missing folder, returns false.
  EXPECT_FALSE(tesselui::write_file_atomic((dir / "a folder").c_str(), "x"));
  EXPECT_FALSE(tesselui::write_file_atomic((dir / "no folder\\x").c_str(), "x"));
}

TEST(ScanWin32, SearchRootsAreHomeDrivesThenHomePlaces) {
  TempDir dir;
  const std::string home = dir / "Üser";
  testing::make_dirs(home + "\\Emulation\\roms\\gba");
  testing::make_dirs(home + "\\Downloads");
  testing::make_dirs(home + "\\Desktop");
  ScopedEnv profile("USERPROFILE", home);
  // Expected order: the home emulator ROM folder first, then drive roots, then Downloads, Desktop
  // and the home folder last.
  const std::vector<std::string> roots = default_search_roots();
  ASSERT_GE(roots.size(), 4u);
  EXPECT_EQ(roots.front(), home + "\\Emulation\\roms\\gba");
  EXPECT_EQ(roots[roots.size() - 3], home + "\\Downloads");
  EXPECT_EQ(roots[roots.size() - 2], home + "\\Desktop");
  EXPECT_EQ(roots.back(), home);
  // Each entry between the first and the last three must look like a drive root, checked through
  // its second and third characters.
  for (size_t i = 1; i + 3 < roots.size(); ++i) EXPECT_EQ(roots[i].substr(1, 2), ":\\") << roots[i];
}

TEST(SocketsWin32, WinsockStartsOnceAndProbesBindOnLoopbackPorts) {
  // A second startup call returns 1 again, so repeated calls are accepted.
  EXPECT_EQ(lng_net_startup(), 1);
  EXPECT_EQ(lng_net_startup(), 1);
  const int port = launcher_udp_find_free_port(47000, 64);
  ASSERT_GT(port, 0);
  // A port reported free must also probe as available, while port 0 is refused.
  EXPECT_EQ(launcher_udp_port_available(port), 1);
  EXPECT_EQ(launcher_udp_port_available(0), 0);
}

}  // namespace
}  // namespace thv::builder
