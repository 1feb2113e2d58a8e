// "--json" with "--scan", "--check" and "--build" as a process: one JSON
// object per line on standard output, nothing on standard error, the same
// exit codes as the text forms. A real build's stream is in e2e_test.cc.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "test_support/json_view.h"
#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::json_object;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

// Same isolation as the text-mode tests: temporary HOME, data and sources folders, with
// XDG_DATA_HOME and USER removed.
class JsonModes : public ::testing::Test {
 protected:
  JsonModes() {
    env_.env = {{"HOME", tmp_ / "home"},     {"XDG_DATA_HOME", std::nullopt}, {"USER", std::nullopt},
                {"THV_BUILDER_DATA", data()}, {"THV_BUILDER_SOURCES", tmp_ / "sources"}};
    thv::testing::make_dirs(tmp_ / "home");
  }
  std::string data() const { return tmp_ / "data"; }
  ProcResult run(std::vector<std::string> args) {
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, env_);
  }
  TempDir tmp_;
  ProcOptions env_;
  // Shared synthetic ROM and BIOS whose SHA-1s match the stamp macros.
  const thv::testing::SyntheticFiles& files_ = thv::testing::synthetic_files();
};

TEST_F(JsonModes, Scan) {
  // The quotes in the file name check that the path is escaped inside the JSON string.
  thv::testing::link_or_copy(files_.rom, tmp_ / "home/Emulation/roms/gba/t\"q\".gba");
  ProcResult r = run({"--scan", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  auto v = thv::testing::json_lines(r.out);
  ASSERT_EQ(v.size(), 1u) << r.out;
  // Only the ROM exists, so the outcome is "missing", the BIOS is null rather than an empty
  // string, and the exit code is 1.
  EXPECT_EQ(v[0], json_object({{"outcome", "missing"}, {"rom", tmp_ / "home/Emulation/roms/gba/t\"q\".gba"}, {"bios", nullptr}}));

  thv::testing::link_or_copy(files_.bios, tmp_ / "home/Emulation/bios/gba_bios.bin");
  r = run({"--json", "--scan"});
  EXPECT_EQ(r.status, 0);
  v = thv::testing::json_lines(r.out);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0]["outcome"].str(), "found");
  EXPECT_EQ(v[0]["bios"].str(), tmp_ / "home/Emulation/bios/gba_bios.bin");
}

TEST_F(JsonModes, CheckFailureCarriesTheRemedy) {
  // The sources folder does not exist, so the check fails on it before judging the given ROM and
  // BIOS.
  const ProcResult r = run({"--check", "--json", "--rom", files_.rom, "--bios", files_.bios});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const auto v = thv::testing::json_lines(r.out);
  ASSERT_EQ(v.size(), 1u) << r.out;
  EXPECT_EQ(v[0], json_object({{"outcome", "error"},
                               {"error", "No sources found at " + tmp_ / "sources" + "."},
                               {"remedy", "THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp"}}));
}

// A wrong ROM stops the build at the pre-flight check: one error object.
TEST_F(JsonModes, BuildPreflightFailure) {
  // An empty CMakeLists.txt is enough for the sources to pass, so the check reaches the ROM.
  write_file(tmp_ / "sources/CMakeLists.txt", "");
  write_file(tmp_ / "wrong.gba", "not the game");
  const ProcResult r = run({"--build", "--json", "--rom", tmp_ / "wrong.gba", "--bios", files_.bios});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  const auto v = thv::testing::json_lines(r.out);
  ASSERT_EQ(v.size(), 1u) << r.out;
  EXPECT_EQ(v[0]["outcome"].str(), "error");
  // rfind with position 0 tests for a prefix, because the wrong file's hash follows the fixed
  // words.
  EXPECT_EQ(v[0]["error"].str().rfind("That is not Thornvale (USA). Its SHA-1 is ", 0), 0u);
  // With no remedy the field is an empty string, not null, since json_error quotes it
  // unconditionally.
  EXPECT_EQ(v[0]["remedy"].str(), "");
}

TEST_F(JsonModes, AlreadyUpToDate) {
  // The stamp matches the synthetic files and the game script runs, so --build needs no work.
  write_file(data() + "/build.stamp", "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\nrom_path=" +
                                          files_.rom + "\nbios_path=" + files_.bios + "\n");
  write_file(data() + "/src/build/ThornvaleRecomp", "#!/bin/sh\nexit 0\n");
  fs::permissions(data() + "/src/build/ThornvaleRecomp", fs::perms::owner_all);
  const ProcResult r = run({"--build", "--json"});
  EXPECT_EQ(r.status, 0);
  // The exact bytes: a single object, key order as written, and one trailing newline.
  EXPECT_EQ(r.out, "{\"outcome\":\"up_to_date\",\"built\":" + thv::testing::json_quoted(data() + "/src/build/ThornvaleRecomp") + "}\n");
  // Without "--json" the text is as before.
  EXPECT_EQ(run({"--build"}).out, "already up to date\n");
}

}  // namespace
