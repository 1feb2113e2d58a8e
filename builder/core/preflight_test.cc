/*
 * Tests the preflight checks against a temporary folder with an empty CMakeLists.txt and links to
 * synthetic ROM and BIOS files. The fixture passes its own free-space answer, so the disk check
 * never depends on the real disk. On Windows a test child program that exits 0 stands in for both
 * the compiler and cmake. Elsewhere CXX is unset, so the probe uses "c++". Each test changes one
 * input and checks the exact message, the hint, and that no probe files are left behind.
 */
#include "core/preflight.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_util.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;
using thv::testing::link_or_copy;
using thv::testing::read_file;
using thv::testing::ScopedEnv;
using thv::testing::synthetic_files;
using thv::testing::TempDir;
using thv::testing::write_file;

constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

class Preflight : public ::testing::Test {
 protected:
  Preflight() {
    paths_.sources = tmp_ / "src";
    paths_.data = tmp_ / "data";
    write_file(paths_.sources + "/CMakeLists.txt", "");
    link_or_copy(synthetic_files().rom, tmp_ / "rom.gba");
    link_or_copy(synthetic_files().bios, tmp_ / "bios.bin");
    assets_ = {tmp_ / "rom.gba", tmp_ / "bios.bin"};
  }
  // Ten GiB by default, so the space check passes unless a test asks otherwise; std::nullopt
  // stands for a query that has no answer.
  PreflightResult check(std::optional<uint64_t> space = 10 * kGiB) {
    return preflight(paths_, assets_, [=](const std::string&) { return space; });
  }
  TempDir tmp_;
  Paths paths_;
  Assets assets_;
#ifdef _WIN32
  // No compiler or CMake runs under Wine: the test child program, which
  // exits 0, stands in for both.
  TempDir stand_ins_;
  const bool linked_ = (thv::testing::link_or_copy(THV_WIN_CHILD, stand_ins_ / "cmake.exe"), true);
  ScopedEnv path_{"PATH", stand_ins_.path()};
  ScopedEnv cxx_{"CXX", THV_WIN_CHILD};
#else
  ScopedEnv cxx_{"CXX", std::nullopt};
#endif
};

TEST_F(Preflight, PassesWithTheRightFiles) {
  PreflightResult r = check();
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.message, "");
  EXPECT_FALSE(fs::exists(paths_.data + "/toolchain_probe.cpp"));
  EXPECT_FALSE(fs::exists(paths_.data + "/toolchain_probe.out"));
  const std::string log = read_file(paths_.log_file());
  // The log has to start with the probe command: "c++" because CXX is unset, and both paths quoted
  // as Command::path writes them.
  EXPECT_EQ(log.rfind("$ c++ -std=c++20 -x c++ \"" + paths_.data + "/toolchain_probe.cpp\" -o \"" + paths_.data +
                          "/toolchain_probe.out\"\n",
                      0),
            0u)
      << log;
  EXPECT_NE(log.find("-- exit 0\n"), std::string::npos);
}

TEST_F(Preflight, FirstProblemWins) {
  TempDir t;
  write_file(t / "empty", "");
  write_file(t / "wrong", "not a rom");
  const std::string wrong_sha = "7ab1c3b6e34e03edb0b4fa9d6bc4f8b0a9c3ebba";
  struct Case {
    const char* name;
    Assets assets;
    std::string message;
  };
  const std::string rom = assets_.rom, bios = assets_.bios;
  const Case cases[] = {
      {"no ROM", {"", bios}, "Select your Thornvale (USA) ROM."},
      {"ROM missing", {t / "gone", bios}, "Select your Thornvale (USA) ROM."},
      {"empty ROM", {t / "empty", bios}, "Could not read the ROM."},
      {"ROM is a folder", {t.path(), bios}, "Could not read the ROM."},
      {"wrong ROM", {t / "wrong", ""}, ""},
      {"no BIOS", {rom, ""}, "Select your Game Boy Advance BIOS (gba_bios.bin)."},
      {"empty BIOS", {rom, t / "empty"}, "Could not read the BIOS."},
      {"wrong BIOS", {rom, rom}, "That is not the Game Boy Advance BIOS. Its SHA-1 is " THV_ROM_SHA1 "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets_ = c.assets;
    PreflightResult r = check();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.hint, "");
    if (c.message.empty()) {
      // The digest found, 40 lowercase hex digits, then a full stop.
      ASSERT_EQ(r.message.size(), std::string("That is not Thornvale (USA). Its SHA-1 is .").size() + 40);
      EXPECT_EQ(r.message.rfind("That is not Thornvale (USA). Its SHA-1 is ", 0), 0u);
      const std::string hex = r.message.substr(r.message.size() - 41, 40);
      EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
      EXPECT_EQ(r.message.back(), '.');
    } else {
      EXPECT_EQ(r.message, c.message);
    }
  }
}

TEST_F(Preflight, MissingSourcesComeFirstWithAHint) {
  paths_.sources = tmp_ / "nowhere";
  assets_ = {};
  PreflightResult r = check();
  EXPECT_EQ(r.message, "No sources found at " + tmp_ / "nowhere" + ".");
  EXPECT_EQ(r.hint, "THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp");
}

TEST_F(Preflight, DiskSpaceBoundary) {
  // Exactly one GiB passes and one byte less fails, because the code compares with a strict
  // less-than.
  EXPECT_TRUE(check(kGiB).ok);
  PreflightResult r = check(kGiB - 1);
  EXPECT_EQ(r.message, "Not enough free disk space: the build needs about 1024 MB.");
  EXPECT_TRUE(check(std::nullopt).ok);  // an unanswered query skips the check
  // The data folder exists even when the disk check was the step that was tested.
  EXPECT_TRUE(fs::is_directory(paths_.data));
}

TEST_F(Preflight, BrokenCompilerAndMissingCmake) {
  {
    // "false" starts and exits non-zero, so this reaches the compiler message; the probe files
    // must still be gone.
    ScopedEnv cxx("CXX", "false");
    PreflightResult r = check();
    EXPECT_EQ(r.message,
              "The bundled compiler does not work. Extract the release zip again, keeping the toolchain folder next to "
              "the program.");
    EXPECT_FALSE(fs::exists(paths_.data + "/toolchain_probe.cpp"));
    EXPECT_FALSE(fs::exists(paths_.data + "/toolchain_probe.out"));
  }
  {
    // A program that cannot be started makes the runner log its own line and return -1.
    ScopedEnv cxx("CXX", "thv-no-such-compiler");
    EXPECT_FALSE(check().ok);
    EXPECT_NE(read_file(paths_.log_file()).find("!! could not start the command"), std::string::npos);
  }
#ifdef _WIN32
  ScopedEnv path("PATH", std::string("C:\\windows\\system32"));
  EXPECT_EQ(check().message, "CMake is not installed.");
#else
  // A search path with every program of /usr/bin but cmake.
  TempDir bin;
  thv::testing::link_usr_bin_except(bin.path(), {"cmake"});
  ScopedEnv path("PATH", bin.path() + ":/usr/lib/gcc-is-not-here");
  // An absolute compiler path keeps the probe working when the search path is replaced.
  ScopedEnv cxx("CXX", "/usr/bin/c++");
  PreflightResult r = check();
  EXPECT_EQ(r.message, "CMake is not installed.");
#endif
}

// Folders CMake cannot build in are refused before any file is read, naming
// the character, the folder and the way out.
TEST_F(Preflight, DataFolderCMakeCannotBuildIn) {
  const struct {
    const char* folder;
    const char* what;
  } cases[] = {
    {"da;ta", "a semicolon (;)"},
#ifndef _WIN32  // there the separator itself
    {"da\\ta", "a backslash (\\)"},
#endif
    {"a;b\\c", "a semicolon (;)"}};
  const Assets files = assets_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    paths_.data = tmp_ / c.folder;
    assets_ = {};  // refused before the ROM is even asked for
    PreflightResult r = check();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "CMake cannot build in the data folder " + paths_.data + " because its path holds " +
                             c.what + ". Set THV_BUILDER_DATA to another folder.");
    EXPECT_EQ(r.hint, "THV_BUILDER_DATA=/path/to/another/folder");
    // The data folder check comes before the folder is created, so a refused folder is never made.
    EXPECT_FALSE(fs::exists(paths_.data));
  }
  // Everything else a user may name a folder with is fine.
#ifdef _WIN32
  paths_.data = tmp_ / "d a t a $(x) & 'y' \xc3\xa9t\xc3\xa9";  // a double quote is no file name letter there
#else
  // Blanks, quotes, shell signs and non-ASCII letters must all pass the data folder check.
  paths_.data = tmp_ / "d a t a \"q\" $(x) & 'y' \xc3\xa9t\xc3\xa9";
#endif
  assets_ = files;
  EXPECT_TRUE(check().ok) << check().message;
}

TEST_F(Preflight, UnwritableDataFolder) {
  write_file(tmp_ / "file", "");
  // A regular file in place of the folder makes creating the folder fail quietly, so the first
  // error the user sees is that the probe source cannot be written.
  paths_.data = tmp_ / "file";
  EXPECT_EQ(check().message, "Cannot write to " + tmp_ / "file" + ".");
}

}  // namespace
}  // namespace thv::builder
