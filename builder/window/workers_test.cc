// The workers on real threads over real files, and the verdicts on files.
#include "window/workers.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/preflight.h"
#include "core/stamp.h"
#include "testing/test_util.h"

namespace thv::builder {
namespace {

using thv::testing::ScopedEnv;
using thv::testing::TempDir;
using thv::testing::wait_until;
using thv::testing::write_file;

// A file of the ROM's size that the search must hash and reject.
void sparse_decoy(const std::string& path) {
  thv::testing::make_dirs(std::filesystem::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 32 * 1024 * 1024), 0);
  ::close(fd);
}

TEST(CheckAsset, Verdicts) {
  const auto& files = thv::testing::synthetic_files();
  TempDir tmp;
  write_file(tmp / "other.gba", "not a game");
  write_file(tmp / "empty.bin", "");
  std::string other_sha1;
  verify_sha1(tmp / "other.gba", THV_ROM_SHA1, other_sha1);
  ASSERT_EQ(other_sha1.size(), 40u);

  struct Case {
    std::string path;
    const char* expected;
    const char* label;
    bool ok;
    std::string verdict;
  };
  const Case cases[] = {
      {"", THV_ROM_SHA1, "ROM", false, "No ROM found."},
      {"", THV_BIOS_SHA1, "BIOS", false, "No BIOS found."},
      {files.rom, THV_ROM_SHA1, "ROM", true, "Verified."},
      {files.bios, THV_BIOS_SHA1, "BIOS", true, "Verified."},
      // The right file for the other row is a wrong file here.
      {files.bios, THV_ROM_SHA1, "ROM", false, "Wrong file - SHA-1 " + std::string(THV_BIOS_SHA1).substr(0, 16) + "..."},
      {tmp / "other.gba", THV_ROM_SHA1, "ROM", false, "Wrong file - SHA-1 " + other_sha1.substr(0, 16) + "..."},
      {tmp / "missing.gba", THV_ROM_SHA1, "ROM", false, "Could not read that file."},
      {tmp.path(), THV_BIOS_SHA1, "BIOS", false, "Could not read that file."},
      {tmp / "empty.bin", THV_BIOS_SHA1, "BIOS", false, "Could not read that file."},
  };
  for (const Case& c : cases) {
    const AssetCheck r = check_asset(c.path, c.expected, c.label);
    EXPECT_EQ(r.ok, c.ok) << c.path;
    EXPECT_EQ(r.verdict, c.verdict) << c.path;
  }
}

class WorkerTest : public ::testing::Test {
 protected:
  WorkerTest() { thv::testing::make_dirs(home()); }
  std::string home() const { return tmp_ / "home"; }
  TempDir tmp_;
  ScopedEnv home_env_{"HOME", tmp_ / "home"};
  ScopedEnv user_env_{"USER", std::nullopt};
};

TEST_F(WorkerTest, SearchFillsOnlyWhatIsMissingAndCanRunAgain) {
  const auto& files = thv::testing::synthetic_files();
  thv::testing::link_or_copy(files.rom, home() + "/Emulation/roms/gba/thornvale.gba");
  auto shared = Shared::create();

  // The BIOS is passed in as known; it comes back as it went in, unchecked.
  start_scan(*shared, {"", "/known/bios.bin"});
  EXPECT_TRUE(shared->searching.load() || shared->scan_done.load());
  ASSERT_TRUE(wait_until([&] { return !shared->searching.load(); }, std::chrono::seconds(60)));
  ASSERT_TRUE(shared->scan_done.exchange(false));
  {
    std::lock_guard lock(shared->mutex);
    EXPECT_EQ(shared->found.rom, home() + "/Emulation/roms/gba/thornvale.gba");
    EXPECT_EQ(shared->found.bios, "/known/bios.bin");
  }

  // A second search replaces what the first found.
  thv::testing::link_or_copy(files.bios, home() + "/Downloads/gba_bios.bin");
  start_scan(*shared, {"/known/rom.gba", ""});
  ASSERT_TRUE(wait_until([&] { return !shared->searching.load(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(shared->scan_done.load());
  std::lock_guard lock(shared->mutex);
  EXPECT_EQ(shared->found.rom, "/known/rom.gba");
  EXPECT_EQ(shared->found.bios, home() + "/Downloads/gba_bios.bin");
}

// The window lets go of the record while the search still runs: the worker
// keeps it alive to its last store, then it is freed.
TEST_F(WorkerTest, RecordOutlivesTheWindowDuringASearch) {
  for (int i = 0; i < 6; ++i) sparse_decoy(home() + "/Downloads/decoy" + std::to_string(i) + ".gba");
  auto shared = Shared::create();
  std::weak_ptr<Shared> watch = shared;
  start_scan(*shared, {});
  shared.reset();
  EXPECT_FALSE(watch.expired()) << "the search hashes 192 MiB; it cannot be over yet";
  ASSERT_TRUE(wait_until([&] { return watch.expired(); }, std::chrono::seconds(60)));
}

TEST_F(WorkerTest, PreflightFailureThenBuildFailure) {
  const auto& files = thv::testing::synthetic_files();
  // Any compiler works for the probe; nothing here gets that far but the
  // probe itself.
  ScopedEnv cxx("CXX", "true");
  const Paths paths{tmp_ / "sources", tmp_ / "data", ""};
  auto shared = Shared::create();

  start_build(*shared, paths, {files.rom, files.bios});
  ASSERT_TRUE(wait_until([&] { return !shared->building.load(); }, std::chrono::seconds(60)));
  EXPECT_TRUE(shared->build_done.load());
  EXPECT_FALSE(shared->build_ok.load());
  {
    std::lock_guard lock(shared->mutex);
    EXPECT_EQ(shared->error, "No sources found at " + paths.sources + ".");
    EXPECT_EQ(shared->remedy, "THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp");
  }

  // Sources without a recompiler project: pre-flight passes, the build fails.
  // Meanwhile a reader checks the order of the final stores: once building
  // reads false, build_done is true and the error is in place.
  write_file(paths.sources + "/CMakeLists.txt", "project(stand_in NONE)\n");
  start_build(*shared, paths, {files.rom, files.bios});
  {
    std::lock_guard lock(shared->mutex);
    EXPECT_TRUE(shared->remedy.empty());
  }
  ASSERT_TRUE(wait_until([&] { return !shared->building.load(); }, std::chrono::seconds(60),
                         std::chrono::microseconds(200)))
      << "the build did not end";
  ASSERT_TRUE(shared->build_done.load());
  {
    std::lock_guard lock(shared->mutex);
    EXPECT_FALSE(shared->error.empty());
  }
  EXPECT_FALSE(shared->build_ok.load());
  std::lock_guard lock(shared->mutex);
  EXPECT_EQ(shared->error, "Could not build the recompiler.");
  EXPECT_EQ(shared->remedy, "");
  // The progress callback delivered the build's reports into the record.
  EXPECT_EQ(shared->progress.stage, 1);
  EXPECT_EQ(shared->progress.headline, "Building the recompiler");
}

}  // namespace
}  // namespace thv::builder
