/*
 * Tests the stamp functions on small files in a temporary folder. It covers verify_sha1's result
 * and out_hex for matching, mismatching, missing, empty and folder inputs. It checks the text
 * stamp_write produces, how stamp_ok and stamp_read_assets read it back, fill_from_stamp's respect
 * for paths already given, ready_to_play's need of the game binary, and atomic replacement of the
 * stamp. The StampTest fixture writes a ROM holding abc and a BIOS file, and expected_identity
 * rebuilds the identity lines a fresh stamp must begin with.
 */
#include "core/stamp.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/game_spec.h"
#include "testing/test_util.h"

namespace thv::builder {
namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// This is the digest of the three bytes abc, the contents that the first case and the fixture's
// ROM are given.
const char* kAbcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";

TEST(VerifySha1, Results) {
  TempDir t;
  write_file(t / "abc", "abc");
  write_file(t / "empty", "");
  thv::testing::make_dirs(t / "folder");
  struct Case {
    std::string path;
    const char* expected;
    bool ok;
    std::string hex;
  };
  // The comparison is exact, so upper case or a prefix fails while out_hex still holds the digest.
  // Inputs that yield no bytes leave out_hex empty and give false, whatever expected is.
  const Case cases[] = {
      {t / "abc", kAbcSha1, true, kAbcSha1},
      {t / "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D", false, kAbcSha1},  // case matters
      {t / "abc", nullptr, false, kAbcSha1},                                      // digest still given
      {t / "abc", "a9993e36", false, kAbcSha1},
      {t / "empty", "da39a3ee5e6b4b0d3255bfef95601890afd80709", false, ""},
      {t / "missing", kAbcSha1, false, ""},
      {t / "folder", kAbcSha1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // hex is seeded with stale text to show that verify_sha1 clears out_hex even when it fails.
    std::string hex = "stale";
    EXPECT_EQ(verify_sha1(c.path, c.expected, hex), c.ok);
    EXPECT_EQ(hex, c.hex);
  }
}

TEST(VerifySha1, LargeFileMatchesOneShotDigest) {
  // These files are expected to carry game_spec's digests, so hashing them in 256 KiB chunks must
  // give the same result as a one-shot digest.
  const auto& files = thv::testing::synthetic_files();
  std::string hex;
  EXPECT_TRUE(verify_sha1(files.rom, game_spec().rom_sha1, hex));
  EXPECT_TRUE(verify_sha1(files.bios, game_spec().bios_sha1, hex));
}

class StampTest : public ::testing::Test {
 protected:
  StampTest() {
    // The space in the folder name is carried into the stamp file's path.
    paths_.data = tmp_ / "data dir";
    paths_.sources = tmp_ / "src";
    write_file(tmp_ / "rom.gba", "abc");
    write_file(tmp_ / "bios.bin", "bios");
    assets_ = {tmp_ / "rom.gba", tmp_ / "bios.bin"};
  }
  std::string expected_identity() const {
    std::string bios;
    verify_sha1(assets_.bios, nullptr, bios);
    // The version line is spelled out instead of calling stamp_expected, so the stamp format
    // itself is checked.
    return std::string("version=7\nrom=") + kAbcSha1 + "\nbios=" + bios + "\n";
  }
  TempDir tmp_;
  Paths paths_;
  Assets assets_;
};

TEST_F(StampTest, WriteThenReadBack) {
  // There is no stamp yet, so read_text fails and stamp_ok is false.
  EXPECT_FALSE(stamp_ok(paths_, assets_));
  stamp_write(paths_, assets_);
  EXPECT_EQ(read_file(paths_.stamp_file()),
            expected_identity() + "rom_path=" + assets_.rom + "\nbios_path=" + assets_.bios + "\n");
  EXPECT_TRUE(stamp_ok(paths_, assets_));
  Assets read;
  EXPECT_TRUE(stamp_read_assets(paths_, read));
  EXPECT_EQ(read.rom, assets_.rom);
  EXPECT_EQ(read.bios, assets_.bios);
  // Moved files with the same contents keep the stamp fresh.
  write_file(tmp_ / "moved/r.bin", "abc");
  // stamp_ok compares only the identity lines via starts_with. The recorded path lines come after
  // them, so a different ROM path does not matter.
  EXPECT_TRUE(stamp_ok(paths_, {tmp_ / "moved/r.bin", assets_.bios}));
  // Changed contents make it stale.
  write_file(assets_.rom, "abd");
  // abd hashes differently from abc, so the rom line no longer matches.
  EXPECT_FALSE(stamp_ok(paths_, assets_));
}

TEST_F(StampTest, RecordsAbsolutePaths) {
  // A relative path would name another file from the next start's folder.
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(tmp_.path());
  // Both relative forms are written as absolute paths under the current folder, with the ./
  // dropped.
  stamp_write(paths_, {"rom.gba", "./bios.bin"});
  std::filesystem::current_path(old);
  // The expected text uses the canonical folder, so any link in the temporary path must come out
  // resolved in what stamp_write records.
  const std::string cwd = std::filesystem::canonical(tmp_.path()).string();
  EXPECT_EQ(read_file(paths_.stamp_file()),
            expected_identity() + "rom_path=" + cwd + "/rom.gba\nbios_path=" + cwd + "/bios.bin\n");
}

TEST_F(StampTest, IdentityVariants) {
  const std::string id = expected_identity();
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  const std::string rom_line = std::string("rom=") + kAbcSha1 + "\n";
  const std::string version_line = "version=7\n";
  // What is left of id after the version and rom lines is the bios line with its LF.
  const std::string bios_line = id.substr(version_line.size() + rom_line.size());
  // read_text turns each CR LF into LF, so the CR LF case matches exactly. starts_with lets
  // anything follow, but the three lines must be complete, in order, and end with their final LF.
  const Case cases[] = {
      {"exact", id, true},
      {"anything may follow", id + "rom_path=x\nextra\n", true},
      {"CR LF line ends", "version=7\r\nrom=" + std::string(kAbcSha1) + "\r\n" +
                              bios_line.substr(0, bios_line.size() - 1) + "\r\n", true},
      {"other version", "version=6\n" + id.substr(version_line.size()), false},
      {"lines in another order", rom_line + version_line + bios_line, false},
      {"upper-case digest", "version=7\nrom=A9993E364706816ABA3E25717850C26C9CD0D89D\n" + bios_line, false},
      {"cut short", id.substr(0, id.size() - 1), false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(paths_.stamp_file(), c.text);
    EXPECT_EQ(stamp_ok(paths_, assets_), c.ok);
  }
}

TEST_F(StampTest, UnreadableFilesGiveEmptyDigests) {
  Assets missing{tmp_ / "nope", assets_.bios};
  // The first 15 characters are the version line of 10 plus "rom=\n" of 5, which shows the rom
  // digest is empty.
  EXPECT_EQ(stamp_expected(missing).substr(0, 15), "version=7\nrom=\n");
  // A stamp of an unreadable ROM never matches a real one.
  stamp_write(paths_, missing);
  // The recorded rom line is empty while the real ROM's digest has 40 digits, so the two never
  // match.
  EXPECT_FALSE(stamp_ok(paths_, assets_));
}

TEST_F(StampTest, ReadAssetsLineRules) {
  write_file(tmp_ / "other.bin", "x");
  struct Case {
    const char* name;
    std::string text;
    Assets before;
    bool ok;
    Assets after;
  };
  const std::string rom = assets_.rom, bios = assets_.bios, other = tmp_ / "other.bin";
  // Only rom_path and bios_path are taken, and keys match exactly, so a leading space hides one.
  // Values lose surrounding blanks and CRs, and a later line overrides an earlier one. A path the
  // stamp lacks stays as the caller had it. The fields are filled even when the result is false,
  // which needs both paths non-empty and existing.
  const Case cases[] = {
      {"trailing blanks removed", "rom_path=" + rom + " \t\nbios_path=\t" + bios + "  \r\n", {}, true, {rom, bios}},
      {"leading space before the key: ignored", " rom_path=" + other + "\nbios_path=" + bios + "\n", {}, false,
       {"", bios}},
      {"later line wins", "rom_path=" + other + "\nrom_path=" + rom + "\nbios_path=" + bios + "\n", {}, true,
       {rom, bios}},
      {"missing bios line keeps the caller's", "rom_path=" + rom + "\n", {"", other}, true, {rom, other}},
      {"missing bios line, caller has none", "rom_path=" + rom + "\n", {}, false, {rom, ""}},
      {"recorded file gone", "rom_path=" + tmp_ / "gone" + "\nbios_path=" + bios + "\n", {}, false,
       {tmp_ / "gone", bios}},
      {"lines without = skipped", "garbage\nrom_path=" + rom + "\nbios_path=" + bios, {}, true, {rom, bios}},
      {"CR LF", "version=7\r\nrom_path=" + rom + "\r\nbios_path=" + bios + "\r\n", {}, true, {rom, bios}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(paths_.stamp_file(), c.text);
    Assets a = c.before;
    EXPECT_EQ(stamp_read_assets(paths_, a), c.ok);
    EXPECT_EQ(a.rom, c.after.rom);
    EXPECT_EQ(a.bios, c.after.bios);
  }
  std::filesystem::remove(paths_.stamp_file());
  Assets untouched{"r", "b"};
  // With no stamp file nothing is read, and the caller's paths are left as they were.
  EXPECT_FALSE(stamp_read_assets(paths_, untouched));
  EXPECT_EQ(untouched.rom, "r");
}

TEST_F(StampTest, FillFromStampKeepsCommandLinePaths) {
  write_file(tmp_ / "cli.gba", "abc");
  stamp_write(paths_, assets_);
  // The ROM given on the command line is kept, and only the empty BIOS path is filled from the
  // stamp.
  Assets a{tmp_ / "cli.gba", ""};
  fill_from_stamp(paths_, a);
  EXPECT_EQ(a.rom, tmp_ / "cli.gba");
  EXPECT_EQ(a.bios, assets_.bios);
  // A recorded ROM that no longer exists: neither path is taken.
  std::filesystem::remove(assets_.rom);
  Assets b;
  // The recorded ROM is gone, so stamp_read_assets fails and fill_from_stamp fills neither path.
  fill_from_stamp(paths_, b);
  EXPECT_EQ(b.rom, "");
  EXPECT_EQ(b.bios, "");
}

TEST_F(StampTest, ReadyToPlayNeedsTheGame) {
  stamp_write(paths_, assets_);
  // The stamp is fresh, but no game binary exists yet.
  EXPECT_FALSE(ready_to_play(paths_, assets_));
  write_file(paths_.game_binary(), "game");
  EXPECT_TRUE(ready_to_play(paths_, assets_));
  std::filesystem::remove(paths_.game_binary());
  EXPECT_FALSE(ready_to_play(paths_, assets_));
  // Removing the binary leaves the stamp fresh; only ready_to_play turns false.
  EXPECT_TRUE(stamp_ok(paths_, assets_));
}

TEST_F(StampTest, WriteIsAtomicAndSurvivesAnUnwritableFolder) {
#ifndef _WIN32
  // A temporary left by a writer that was killed (its process is gone) is
  // cleared by the next write.
  const pid_t gone = fork();
  // The child exits at once and is reaped, so its pid names a process that no longer runs.
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  // The leftover temporary is named after the stamp file, with .tmp and the exited process's pid.
  const std::string leftover = paths_.stamp_file() + ".tmp" + std::to_string(gone) + ".0";
  write_file(leftover, "version=7\nrom=half");
  stamp_write(paths_, assets_);
  EXPECT_TRUE(stamp_ok(paths_, assets_));
  EXPECT_FALSE(std::filesystem::exists(leftover));
#endif
  // The data folder is a file: nothing is written, nothing breaks.
  Paths bad = paths_;
  // Pointing data at an existing file makes create_directories fail. stamp_write returns without a
  // stamp, and the ROM file keeps its contents.
  bad.data = tmp_ / "rom.gba";
  stamp_write(bad, assets_);
  EXPECT_FALSE(stamp_ok(bad, assets_));
  EXPECT_EQ(read_file(assets_.rom), "abc");
}

}  // namespace
}  // namespace thv::builder
