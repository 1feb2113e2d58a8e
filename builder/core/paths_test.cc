/*
 * Checks how the builder's folders are resolved from a program folder and the environment, how
 * paths are made absolute, how the bundled toolchain is put on PATH, and how the recompiler and
 * the program folder are found. A fixture unsets the location variables, fixes HOME and provides a
 * temporary folder for every test. Most tests walk a table of cases, with SCOPED_TRACE or a
 * streamed input so a failure names its row. Files are written empty, since only their presence is
 * looked at.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include "testing/test_util.h"

namespace thv::builder {
namespace {

using thv::testing::ScopedEnv;
using thv::testing::TempDir;
using thv::testing::write_file;
using thv::testing::make_dirs;

// Every test starts from the same environment: none of the variables that
// steer the locations is set.
class PathsTest : public ::testing::Test {
 protected:
  // With nullopt the variable is unset, so resolution takes its fall-backs unless a test sets the
  // variable itself in an inner ScopedEnv.
  ScopedEnv sources_{"THV_BUILDER_SOURCES", std::nullopt};
  ScopedEnv data_{"THV_BUILDER_DATA", std::nullopt};
  ScopedEnv xdg_{"XDG_DATA_HOME", std::nullopt};
  // HOME is fixed so the derived data folder does not depend on the account that runs the tests.
  ScopedEnv home_{"HOME", "/home/ada"};
  TempDir tmp_;
};

TEST_F(PathsTest, SourcesFolderIsFound) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // relative to the temporary folder
    const char* program;             // program folder
    const char* expected;            // sources, relative
  };
  // The rows show the search. A "sources" subfolder of the program folder qualifies with
  // CMakeLists.txt alone. Otherwise the program folder or one of up to three parents qualifies
  // only when it has both CMakeLists.txt and game.toml. With no match, the program folder itself
  // is kept.
  const Case cases[] = {
      {"sources beside the program needs only CMakeLists.txt", {"app/sources/CMakeLists.txt"}, "app", "app/sources"},
      {"three levels up", {"R/CMakeLists.txt", "R/game.toml", "R/out/bin/x64/.keep"}, "R/out/bin/x64", "R"},
      {"four levels up is never examined", {"R/CMakeLists.txt", "R/game.toml", "R/a/b/c/d/.keep"}, "R/a/b/c/d",
       "R/a/b/c/d"},
      {"CMakeLists.txt without game.toml is passed over",
       {"R/CMakeLists.txt", "R/game.toml", "R/x/CMakeLists.txt", "R/x/y/.keep"}, "R/x/y", "R"},
      {"the program folder itself", {"p/CMakeLists.txt", "p/game.toml"}, "p", "p"},
      {"nothing matches", {"q/.keep"}, "q", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh TempDir per row keeps the files of earlier rows from matching.
    TempDir t;
    for (const char* f : c.files) write_file(t / f, "");
    Paths p = paths_for_program_folder(t / c.program);
    EXPECT_EQ(p.sources, t / c.expected);
  }
}

TEST_F(PathsTest, SourcesFromEnvironmentAreUsedUnchanged) {
  write_file(tmp_ / "app/sources/CMakeLists.txt", "");
  {
    // A value from the environment is returned as given: it is neither made absolute nor checked
    // for CMakeLists.txt.
    ScopedEnv env("THV_BUILDER_SOURCES", "rel/src");
    EXPECT_EQ(paths_for_program_folder(tmp_ / "app").sources, "rel/src");
  }
  // An empty value counts as unset, so the folder search runs again.
  ScopedEnv empty("THV_BUILDER_SOURCES", "");
  EXPECT_EQ(paths_for_program_folder(tmp_ / "app").sources, tmp_ / "app/sources");
}

TEST_F(PathsTest, DataFolderAndDerivedLocations) {
  const std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::optional<std::string> xdg, home, override_;
    std::string data;
  };
  // Order of precedence: a non-empty THV_BUILDER_DATA, then a non-empty XDG_DATA_HOME plus
  // "/Thornvale", then HOME plus "/.local/share/Thornvale", then the working folder plus
  // "/Thornvale". Each result goes through absolute_path, so "./a/./b/" becomes cwd + "/a/b/".
  const Case cases[] = {
      {"/x/share", "/home/ada", std::nullopt, "/x/share/Thornvale"},
      {"", "/home/ada", std::nullopt, "/home/ada/.local/share/Thornvale"},
      {std::nullopt, "/home/a b", std::nullopt, "/home/a b/.local/share/Thornvale"},
      // Relative folders are made absolute from the working folder: the
      // game runs in the data folder, where a relative path would not hold.
      {std::nullopt, "", std::nullopt, cwd + "/Thornvale"},
      {std::nullopt, std::nullopt, std::nullopt, cwd + "/Thornvale"},
      {"/x/share", "/home/ada", "/d/x", "/d/x"},
      {std::nullopt, std::nullopt, "", cwd + "/Thornvale"},
      {std::nullopt, std::nullopt, "data", cwd + "/data"},
      {std::nullopt, std::nullopt, "./a/./b/", cwd + "/a/b/"},
      {"rel/share", "/home/ada", std::nullopt, cwd + "/rel/share/Thornvale"},
      {std::nullopt, "home", std::nullopt, cwd + "/home/.local/share/Thornvale"},
  };
  for (const Case& c : cases) {
    // These three variables live for one iteration only, so one row's settings cannot reach the
    // next.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home), data("THV_BUILDER_DATA", c.override_);
    Paths p = paths_for_program_folder(tmp_.path());
    SCOPED_TRACE(c.data);
    EXPECT_EQ(p.data, c.data);
  }
  // With an absolute data folder, each derived location is that folder joined with a fixed tail.
  // The binary name here has no suffix, as on POSIX.
  ScopedEnv data("THV_BUILDER_DATA", "/d/x");
  Paths p = paths_for_program_folder(tmp_.path());
  EXPECT_EQ(p.work_src(), "/d/x/src");
  EXPECT_EQ(p.saves_dir(), "/d/x/saves");
  EXPECT_EQ(p.stamp_file(), "/d/x/build.stamp");
  EXPECT_EQ(p.log_file(), "/d/x/build.log");
  EXPECT_EQ(p.game_binary(), "/d/x/src/build/ThornvaleRecomp");
}

TEST_F(PathsTest, AbsolutePathIsLexical) {
  const std::string cwd = std::filesystem::current_path().string();
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"/abs/x.gba", "/abs/x.gba"},
      {"Emulation/roms/gba/Thornvale (USA).gba", cwd + "/Emulation/roms/gba/Thornvale (USA).gba"},
      {"./x/./y", cwd + "/x/y"},
      {".", cwd},
      // ".." stays: through a symbolic link it is not the lexical parent.
      {"link/../rom.gba", cwd + "/link/../rom.gba"},
      {"/a/./b/", "/a/b/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(absolute_path(in), out) << in;
}

// A toolchain folder counts only when its bin subfolder exists; the SDL2 prefix is then
// toolchain/SDL2 in this layout.
TEST_F(PathsTest, ToolchainNeedsItsBinFolder) {
  make_dirs(tmp_ / "a/toolchain");
  EXPECT_EQ(paths_for_program_folder(tmp_ / "a").toolchain, "");
  make_dirs(tmp_ / "b/toolchain/bin");
  EXPECT_EQ(paths_for_program_folder(tmp_ / "b").toolchain, tmp_ / "b/toolchain");
  EXPECT_EQ(sdl2_prefix(paths_for_program_folder(tmp_ / "b")), tmp_ / "b/toolchain/SDL2");
}

TEST_F(PathsTest, BundledToolchainGoesFirstOnPath) {
  // CC is set and CXX is unset beforehand, to show that both are left alone without a toolchain
  // and both are overwritten with one.
  ScopedEnv path("PATH", "/usr/bin:/bin"), cc("CC", "clang"), cxx("CXX", std::nullopt);
  Paths none;
  use_bundled_toolchain(none);
  EXPECT_STREQ(getenv("PATH"), "/usr/bin:/bin");
  EXPECT_STREQ(getenv("CC"), "clang");

  Paths p;
  p.toolchain = "/opt/t c";
  use_bundled_toolchain(p);
  // The toolchain's bin and its SDL2 bin go before the old PATH, joined with ':'. The blank in the
  // folder name is kept as it is.
  EXPECT_STREQ(getenv("PATH"), "/opt/t c/bin:/opt/t c/SDL2/bin:/usr/bin:/bin");
  EXPECT_STREQ(getenv("CC"), "gcc");
  EXPECT_STREQ(getenv("CXX"), "g++");

  // An empty PATH and an unset PATH both end up with just the two new entries.
  for (const std::optional<std::string>& old : {std::optional<std::string>(""), std::optional<std::string>()}) {
    ScopedEnv empty("PATH", old);
    use_bundled_toolchain(p);
    EXPECT_STREQ(getenv("PATH"), "/opt/t c/bin:/opt/t c/SDL2/bin");  // no trailing separator
  }
}

// A build under data/src is found, but a recompiler under sources/bin takes precedence once it
// exists.
TEST_F(PathsTest, RecompilerCandidatesInOrder) {
  Paths p;
  p.sources = tmp_ / "src";
  p.data = tmp_ / "data";
  // With no candidate present the result is the empty string, not an error.
  EXPECT_EQ(find_recompiler(p), "");
  write_file(tmp_ / "data/src/agbxlate/build/agb_xlate", "");
  EXPECT_EQ(find_recompiler(p), tmp_ / "data/src/agbxlate/build/agb_xlate");
  write_file(tmp_ / "src/bin/agb_xlate", "");
  EXPECT_EQ(find_recompiler(p), tmp_ / "src/bin/agb_xlate");
}

TEST_F(PathsTest, ProgramFolderFallBacks) {
  // A usable executable path decides alone; argv0 is not consulted.
  EXPECT_EQ(program_folder("/opt/game/ThornvaleBuilder", "ignored"), "/opt/game");
  const std::string cwd = std::filesystem::current_path().string();
  // No usable executable path: argv0 with a folder part is made absolute.
  EXPECT_EQ(program_folder("", "bin/ThornvaleBuilder"), std::filesystem::path(cwd) / "bin");
  EXPECT_EQ(program_folder("", "/abs/ThornvaleBuilder"), "/abs");
  // A bare name, an empty or a missing argv0: the current folder.
  EXPECT_EQ(program_folder("", "ThornvaleBuilder"), cwd);
  EXPECT_EQ(program_folder("", ""), cwd);
  EXPECT_EQ(program_folder("", nullptr), cwd);
}

TEST_F(PathsTest, ExistsFollowsTheStatusQuery) {
  write_file(tmp_ / "f", "");
  EXPECT_TRUE(path_exists(tmp_ / "f"));
  EXPECT_TRUE(path_exists(tmp_.path()));
  EXPECT_FALSE(path_exists(tmp_ / "missing"));
  EXPECT_FALSE(path_exists(tmp_ / "f/below-a-file"));  // an error counts as absent
  // The link points at itself, so following it fails with an error and path_exists reports false
  // even though the link entry is on disk.
  std::filesystem::create_symlink("loop", tmp_ / "loop");
  EXPECT_FALSE(path_exists(tmp_ / "loop"));
}

}  // namespace
}  // namespace thv::builder
