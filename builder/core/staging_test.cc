/*
 * Tests the staging rules: the name and depth table of excluded, the block-wise comparison of
 * same_contents, and copy_sources over real temporary trees. The CopySources fixture points the
 * sources and data folders into a temporary folder and records every progress report. It reads
 * back the work copy's set of files and the log that copy() writes through the log file of Paths.
 * Cases cover exclusions at every depth, an unchanged second run, progress counts, failed copies,
 * missing or unreadable sources, and a data folder lying inside the sources.
 */
#include "core/staging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "testing/test_util.h"
#ifndef _WIN32
#include "testing/unprivileged.h"
#endif

namespace thv::builder {
namespace {

namespace fs = std::filesystem;
using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

TEST(Excluded, Rules) {
  // Names from kAnywhere and the build- prefixes count at any depth, while kAtRoot names count
  // only when the path has no parent. Extensions are compared case-sensitively, so GAME.GBA and
  // .gbax are kept.
  const std::pair<const char*, bool> cases[] = {
      {".git", true},          {"a/.git", true},          {"build", true},
      {"x/y/build", true},     {"flatpak-build", true},   {"release-stage", true},
      {"recomp_cache", true},  {"gba_bios.bin", true},    {"deep/gba_bios.bin", true},
      {"build-debug", true},   {"x/cmake-build-rel", true}, {"builder", false},
      {"game.gba", true},      {"x/game.agb", true},      {"x/s.sav", true},
      {"GAME.GBA", false},     {"x.gbax", false},         {".github", true},
      {"x/.github", false},    {"roms", true},            {"src/roms", false},
      {"bin", true},           {"tools/bin", false},      {"saves", true},
      {"generated", true},     {"generated_bios", true},  {"a/generated", false},
      {".idea", true},         {"CMakeLists.txt", false}, {"src/main.cc", false},
  };
  for (const auto& [rel, ex] : cases) EXPECT_EQ(excluded(rel), ex) << rel;
}

TEST(SameContents, Cases) {
  TempDir t;
  write_file(t / "a", std::string(200000, 'x'));
  write_file(t / "b", std::string(200000, 'x'));
  std::string c(200000, 'x');
  // The sizes are equal, so only the bytes can tell the files apart. Offset 150000 / 65536 falls
  // in block index 2, after two equal blocks.
  c[150000] = 'y';  // differs in the third 64 KiB block
  write_file(t / "c", c);
  write_file(t / "short", "xx");
  write_file(t / "e1", "");
  write_file(t / "e2", "");
  EXPECT_TRUE(same_contents(t / "a", t / "b"));
  EXPECT_FALSE(same_contents(t / "a", t / "c"));
  EXPECT_FALSE(same_contents(t / "a", t / "short"));
  // The two sizes of 0 match, and the first read returns 0, fewer than a block, so the result is
  // true.
  EXPECT_TRUE(same_contents(t / "e1", t / "e2"));
  EXPECT_FALSE(same_contents(t / "a", t / "missing"));
  // A missing file has no size, so even comparing it with itself gives false.
  EXPECT_FALSE(same_contents(t / "missing", t / "missing"));
}

class CopySources : public ::testing::Test {
 protected:
  CopySources() {
    paths_.sources = tmp_ / "src";
    paths_.data = tmp_ / "data";
    // The data folder starts outside the sources; DataFolderInsideTheSourcesIsLeftOut moves it
    // inside.
    thv::testing::make_dirs(paths_.data);
  }
  bool copy() {
    Log log(paths_.log_file());
    Reporter rep{on_progress_, {}, 0.0f, 0.05f};
    return copy_sources(paths_, rep, log, err_);
  }
  std::set<std::string> work_files() const {
    std::set<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(paths_.work_src()))
      if (!e.is_directory()) out.insert(fs::relative(e.path(), paths_.work_src()).generic_string());
    return out;
  }
  TempDir tmp_;
  Paths paths_;
  std::string err_;
  std::vector<Progress> reports_;
  // This is declared after reports_, which it reaches through this.
  ProgressFn on_progress_ = [this](const Progress& p) { reports_.push_back(p); };
};

TEST_F(CopySources, ExclusionsAtEveryDepth) {
  // Each file's contents are its own relative name.
  for (const char* f : {"CMakeLists.txt", "game.toml", "roms/top.gba2", "src/roms/deep.txt", "src/build/o.o",
                        "x/cmake-build-debug/y", "a.gba", "src/b.sav", "gba_bios.bin", "src/gba_bios.bin",
                        "UPPER.GBA", ".git/HEAD", "bin/agb_xlate", "tools/bin/t", "generated/g.cpp"})
    write_file(paths_.sources + "/" + f, f);
  fs::create_directories(paths_.sources + "/empty");
  ASSERT_TRUE(copy()) << err_;
  EXPECT_EQ(work_files(), (std::set<std::string>{"CMakeLists.txt", "game.toml", "src/roms/deep.txt", "UPPER.GBA",
                                                 "tools/bin/t"}));
  // walk_sources calls visit only for files, so an empty folder is never created in the work copy.
  EXPECT_FALSE(fs::exists(paths_.work_src() + "/empty"));
  EXPECT_NE(read_file(paths_.log_file()).find("-- copied 5 source files to " + paths_.work_src() + "\n"),
            std::string::npos);
}

TEST_F(CopySources, SecondRunRewritesNothingAndKeepsDeletedFiles) {
  for (int i = 0; i < 10; ++i) write_file(paths_.sources + "/f" + std::to_string(i), "v1 " + std::to_string(i));
  ASSERT_TRUE(copy());
  const std::string work = paths_.work_src();
  // Whole seconds: Windows keeps file times in steps of 100 ns.
  const fs::file_time_type old_time = std::chrono::time_point_cast<fs::file_time_type::duration>(
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(1)));
  // Every copy is backdated. A file the second run rewrites gets a new time, while a skipped one
  // keeps old_time.
  for (int i = 0; i < 10; ++i) fs::last_write_time(work + "/f" + std::to_string(i), old_time);
  write_file(paths_.sources + "/f3", "v2 changed");
  fs::remove(paths_.sources + "/f9");
  ASSERT_TRUE(copy());
  for (int i = 0; i < 10; ++i) {
    const std::string f = work + "/f" + std::to_string(i);
    // Only f3's bytes changed, so only f3 is rewritten. f9 is no longer in the sources and is
    // simply not visited.
    EXPECT_EQ(fs::last_write_time(f) == old_time, i != 3) << f;
  }
  EXPECT_EQ(read_file(work + "/f3"), "v2 changed");
  EXPECT_TRUE(fs::exists(work + "/f9"));  // nothing is deleted
  const std::string log = read_file(paths_.log_file());
  // The count is of files visited, whether copied or not: nine once f9 is gone.
  EXPECT_NE(log.find("-- copied 9 source files"), std::string::npos) << log;
}

TEST_F(CopySources, ProgressEvery64Files) {
  for (int i = 0; i < 130; ++i) write_file(paths_.sources + "/d/f" + std::to_string(i), "");
  ASSERT_TRUE(copy());
  // Reports come when done reaches 64 and 128. The last two of 130 files trigger none.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].detail, "64/130 files");
  EXPECT_EQ(reports_[1].detail, "128/130 files");
  // fraction = lo + done / total × (hi − lo) = 0 + 128 / 130 × 0.05, about 0.0492.
  EXPECT_FLOAT_EQ(reports_[1].fraction, 0.0f + (128.0f / 130.0f) * 0.05f);
  reports_.clear();
  TempDir small;
  paths_.sources = small / "s";
  write_file(paths_.sources + "/one", "");
  ASSERT_TRUE(copy());
  // A single file never reaches 64, so nothing is reported.
  EXPECT_TRUE(reports_.empty());
}

TEST_F(CopySources, FailuresAreLoggedAndTheCopyGoesOn) {
  write_file(paths_.sources + "/a/x", "x");
  write_file(paths_.sources + "/b", "b");
  // A file named a in the work copy stops create_directories from making folder a for a/x, so that
  // copy fails and is logged. b is copied regardless.
  write_file(paths_.work_src() + "/a", "a file where a folder is needed");
  ASSERT_TRUE(copy());
  EXPECT_EQ(read_file(paths_.work_src() + "/b"), "b");
  const std::string log = read_file(paths_.log_file());
  const std::string from = (u8_path(paths_.sources) / "a" / "x").string();
  EXPECT_NE(log.find("!! copy failed: " + from + " -> "), std::string::npos) << log;
  // Both files count as done, even though one of them failed.
  EXPECT_NE(log.find("-- copied 2 source files"), std::string::npos) << log;
}

TEST_F(CopySources, MissingSources) {
  // The source folder was never created, so the first walk cannot start.
  EXPECT_FALSE(copy());
  EXPECT_EQ(err_, "Cannot read the bundled sources.");
}

#ifndef _WIN32  // permissions that bind: an ordinary user's
TEST_F(CopySources, UnreadableSourcesRootIsReported) {
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    TempDir t;
    paths_.sources = t / "src";
    paths_.data = t / "data";
    write_file(paths_.sources + "/CMakeLists.txt", "");
    write_file(paths_.sources + "/locked/x", "");
    // An unreadable folder inside is skipped; the copy goes on.
    fs::permissions(paths_.sources + "/locked", fs::perms::none);
    // skip_permission_denied lets the walk pass over locked, so only CMakeLists.txt reaches the
    // work copy.
    EXPECT_TRUE(copy()) << err_;
    EXPECT_EQ(work_files(), std::set<std::string>{"CMakeLists.txt"});
    // An unreadable root is no empty folder.
    fs::permissions(paths_.sources, fs::perms::none);
    EXPECT_FALSE(copy());
    EXPECT_EQ(err_, "Cannot read the bundled sources.");
    // Permissions are restored so the temporary folders can be removed afterwards.
    fs::permissions(paths_.sources, fs::perms::owner_all);
    fs::permissions(paths_.sources + "/locked", fs::perms::owner_all);
  }));
}
#endif

TEST_F(CopySources, DataFolderInsideTheSourcesIsLeftOut) {
  write_file(tmp_ / "src/CMakeLists.txt", "c");
  write_file(tmp_ / "src/a/main.cc", "m");
  struct Case {
    const char* name;
    std::string data;
  };
  std::vector<Case> cases = {
      {"the fallback ./Thornvale beside the sources", tmp_ / "src/Thornvale"},
      {"deeper down", tmp_ / "src/a/out/data"},
  };
#ifndef _WIN32  // MinGW's library makes no symbolic links
  // Through the link, the data path is spelled differently from where the walk meets it, so only
  // fs::equivalent recognizes it as the same folder.
  fs::create_directory_symlink(tmp_ / "src", tmp_ / "link");
  cases.push_back({"named through a link", tmp_ / "link/Thornvale"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paths_.data = c.data;
    thv::testing::make_dirs(paths_.data);
    // The second run checks that nothing the first run wrote gets copied in turn.
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(copy()) << err_;
      EXPECT_EQ(work_files(), (std::set<std::string>{"CMakeLists.txt", "a/main.cc"}));
      EXPECT_NE(read_file(paths_.log_file()).find("-- copied 2 source files"), std::string::npos);
    }
    // The folder is removed so the next case again holds only the two source files.
    fs::remove_all(c.data);
  }
}

}  // namespace
}  // namespace thv::builder
