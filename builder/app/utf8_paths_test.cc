// The builder's files in folders whose names lie outside any ANSI code
// page: the user's ROM and BIOS, the sources, the data folder. Each is
// found, hashed, copied, written and read back by its UTF-8 name, and the
// program takes such a name on its command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/log.h"
#include "core/platform.h"
#include "core/preflight.h"
#include "core/runner.h"
#include "core/staging.h"
#include "core/stamp.h"
#include "scan/diagnosis.h"
#include "scan/scan.h"
#include "testing/test_util.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;
using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(u8_path(a), u8_path(b), ec) && !ec;
}

class Utf8Paths : public ::testing::Test {
 protected:
  Utf8Paths() : base_(absolute_path(tmp_ / "Jérôme/ゲーム")) {
    rom_ = base_ + "/Thornvale ゲーム.gba";
    bios_ = base_ + "/bïos.bin";
    thv::testing::link_or_copy(thv::testing::synthetic_files().rom, rom_);
    thv::testing::link_or_copy(thv::testing::synthetic_files().bios, bios_);
    paths_.sources = base_ + "/ソース";
    paths_.data = base_ + "/Données";
    write_file(paths_.sources + "/CMakeLists.txt", "project(x)\n");
    write_file(paths_.sources + "/src/名前 ü.cc", "int x;\n");
  }
  TempDir tmp_;
  const std::string base_;
  std::string rom_, bios_;
  Paths paths_;
};

TEST_F(Utf8Paths, HashSearchAndDiagnosis) {
  std::string hex;
  EXPECT_TRUE(verify_sha1(rom_, THV_ROM_SHA1, hex));
  EXPECT_TRUE(verify_sha1(bios_, THV_BIOS_SHA1, hex));
  Assets found;
  scan_for_assets({base_}, found);
  EXPECT_TRUE(same_file(found.rom, rom_)) << found.rom;
  EXPECT_TRUE(same_file(found.bios, bios_)) << found.bios;
  EXPECT_EQ(diagnose_file(rom_, FileRole::kRom).kind, DiagnosisKind::kAccepted);
}

TEST_F(Utf8Paths, StagingLogAndStamp) {
  thv::testing::make_dirs(paths_.data);
  Log log(paths_.log_file(), /*truncate=*/true);
  ProgressFn none;
  Reporter rep{none, {}, 0.0f, 0.05f};
  std::string err;
  ASSERT_TRUE(copy_sources(paths_, rep, log, err)) << err;
  EXPECT_EQ(read_file(paths_.work_src() + "/src/名前 ü.cc"), "int x;\n");
  log.line("-- fin");
  EXPECT_NE(read_file(paths_.log_file()).find("-- fin\n"), std::string::npos);

  const Assets assets{rom_, bios_};
  stamp_write(paths_, assets);
  EXPECT_TRUE(stamp_ok(paths_, assets));
  Assets recorded;
  ASSERT_TRUE(stamp_read_assets(paths_, recorded));
  EXPECT_TRUE(same_file(recorded.rom, rom_)) << recorded.rom;
  EXPECT_TRUE(same_file(recorded.bios, bios_)) << recorded.bios;
  EXPECT_FALSE(ready_to_play(paths_, assets));
  write_file(paths_.game_binary(), "game");
  EXPECT_TRUE(ready_to_play(paths_, assets));
}

TEST_F(Utf8Paths, PreflightGetsPastTheFiles) {
  // Sources, ROM, BIOS and the probe file in the data folder all pass; what
  // is left is the compiler, which a Windows test machine lacks.
  const PreflightResult r = preflight(paths_, Assets{rom_, bios_});
  EXPECT_TRUE(platform::free_space(paths_.data).has_value());  // the folder exists now
  EXPECT_TRUE(r.ok || r.message.starts_with("The bundled compiler does not work")) << r.message;
}

TEST_F(Utf8Paths, ProgramTakesTheNameOnItsCommandLine) {
  Log log(base_ + "/run.log");
  std::string out;
  const int code = run(Command::at(THV_BUILDER_EXE).word("--diagnose").path(rom_), log,
                       [&](const std::string& line) { out += line + "\n"; });
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("This is the Thornvale (USA) ROM"), std::string::npos) << out;
}

}  // namespace
}  // namespace thv::builder
