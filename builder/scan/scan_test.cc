/*
 * Tests for the lists of search roots and for scan_for_assets. The scan tests build a tree in a
 * TempDir with the synthetic ROM and BIOS linked or copied into place, call the scan helper, and
 * check which paths were filled. Together they show that a file is matched by exact size and
 * SHA-1, never by name, that the depth limit and hidden folders bound the walk, that given paths
 * are kept, that roots are searched in order, that the entry budget is shared across roots, and
 * how links, odd names and unreadable folders are handled.
 */
#include "scan/scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/test_util.h"
#include "testing/unprivileged.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;
using thv::testing::link_or_copy;
using thv::testing::make_dirs;
using thv::testing::synthetic_files;
using thv::testing::TempDir;
using thv::testing::write_file;

// The synthetic ROM has kRomSize bytes and the accepted SHA-1, so a scan accepts it under any
// name.
void place_rom(const std::string& at) { link_or_copy(synthetic_files().rom, at); }
void place_bios(const std::string& at) { link_or_copy(synthetic_files().bios, at); }

// Taking Assets by value lets a test pass given paths and get back the filled copy; the default
// entry budget is used.
Assets scan(const std::vector<std::string>& roots, Assets a = {}) {
  scan_for_assets(roots, a);
  return a;
}

TEST(SearchRoots, OrderHomeMediaThenHomeFolders) {
  TempDir t;
  const std::string home = t / "home";
  for (const char* d : {"Emulation/roms/gba", "Emulation/bios", "Downloads", "Desktop"}) make_dirs(home + "/" + d);
  // Two media bases; media sorted by name within each.
  make_dirs(t / "run/zz/Emulation/bios");
  make_dirs(t / "run/aa/Emulation/roms/gba");
  make_dirs(t / "run/mm");  // a card without the layout adds nothing
  make_dirs(t / "mnt/sd/Emulation/roms/gba");
  make_dirs(t / "mnt/sd/Emulation/bios");
  // A plain file directly under a media base is not a medium, so it adds no roots.
  write_file(t / "mnt/file", "");
  const std::vector<std::string> expected = {
      home + "/Emulation/roms/gba",
      home + "/Emulation/bios",
      t / "run/aa/Emulation/roms/gba",
      t / "run/zz/Emulation/bios",
      t / "mnt/sd/Emulation/roms/gba",
      t / "mnt/sd/Emulation/bios",
      home + "/Downloads",
      home + "/Desktop",
      home,
  };
  // The missing base adds nothing, and bases are probed in the order given, so the media under run
  // come before those under mnt.
  EXPECT_EQ(search_roots_for(home, {t / "run", t / "missing", t / "mnt"}), expected);
  // Without a home folder only the media are listed.
  EXPECT_EQ(search_roots_for("", {t / "mnt"}),
            (std::vector<std::string>{t / "mnt/sd/Emulation/roms/gba", t / "mnt/sd/Emulation/bios"}));
}

TEST(SearchRoots, MediaBasesFollowTheUser) {
  {
    // With USER set, each per-user media base comes just before its general one; without it, only
    // the general bases are listed.
    thv::testing::ScopedEnv user("USER", "deck");
    EXPECT_EQ(default_media_bases(),
              (std::vector<std::string>{"/run/media/deck", "/run/media", "/media/deck", "/media", "/mnt"}));
  }
  thv::testing::ScopedEnv user("USER", std::nullopt);
  EXPECT_EQ(default_media_bases(), (std::vector<std::string>{"/run/media", "/media", "/mnt"}));
}

TEST(Scan, FindsByContentNotByName) {
  TempDir t;
  place_rom(t / "roms/some other name.bin");
  place_bios(t / "bios/x.rom");
  write_file(t / "roms/thornvale.gba", "not the rom");
  Assets a = scan({t.path()});
  EXPECT_EQ(a.rom, t / "roms/some other name.bin");
  EXPECT_EQ(a.bios, t / "bios/x.rom");
}

TEST(Scan, SizeMustBeExact) {
  TempDir t;
  std::string rom = thv::testing::read_file(synthetic_files().rom);
  write_file(t / "short.gba", rom.substr(0, rom.size() / 2));
  write_file(t / "padded.gba", rom + std::string(16, '\xff'));
  write_file(t / "truncated.gba", rom.substr(0, rom.size() - 1));
  write_file(t / "empty.gba", "");
  // Right size, wrong contents: skipped, and not tried as a BIOS either.
  write_file(t / "wrong.bin", std::string(kRomSize, 'x'));
  // This BIOS-sized file has the wrong contents, so it is hashed but never accepted; the ROM-sized
  // one is skipped for both roles.
  write_file(t / "wrong-bios.bin", std::string(kBiosSize, 'x'));
  EXPECT_EQ(scan({t.path()}).rom, "");
  EXPECT_EQ(scan({t.path()}).bios, "");
}

TEST(Scan, DepthLimitAndHiddenFolders) {
  TempDir t;
  place_rom(t / "1/2/3/4/5/rom.gba");      // five folders below the root: found
  place_bios(t / "1/2/3/4/5/6/bios.bin");  // six: not
  EXPECT_EQ(scan({t.path()}).rom, t / "1/2/3/4/5/rom.gba");
  EXPECT_EQ(scan({t.path()}).bios, "");
  TempDir h;
  place_rom(h / ".hidden/rom.gba");
  place_bios(h / "a/.cache/bios.bin");
  Assets a = scan({h.path()});
  EXPECT_EQ(a.rom, "");
  EXPECT_EQ(a.bios, "");
  // A root whose own name starts with a full stop is still searched.
  EXPECT_EQ(scan({h / ".hidden"}).rom, h / ".hidden/rom.gba");
}

TEST(Scan, GivenPathsAreKeptAndNothingIsOpened) {
  TempDir t;
  place_rom(t / "rom.gba");
  place_bios(t / "bios.bin");
  // With both paths set, scan_for_assets returns before walking, so the given paths are kept even
  // though they do not exist.
  Assets a = scan({t.path()}, {"/given/rom", "/given/bios"});
  EXPECT_EQ(a.rom, "/given/rom");
  EXPECT_EQ(a.bios, "/given/bios");
  // Only the missing one is searched for.
  a = scan({t.path()}, {"", "/given/bios"});
  EXPECT_EQ(a.rom, t / "rom.gba");
  EXPECT_EQ(a.bios, "/given/bios");
}

TEST(Scan, RootsInOrderAndBadRootsSkipped) {
  TempDir t;
  place_rom(t / "first/rom.gba");
  place_rom(t / "second/rom.gba");
  place_bios(t / "last/bios.bin");
  write_file(t / "a-file", "");
  // A missing root or one that is a file only ends that root. The ROM in first wins, and the walk
  // goes on through second to last because it stops only once both paths are filled.
  Assets a = scan({t / "missing", t / "a-file", t / "first", t / "second", t / "last"});
  EXPECT_EQ(a.rom, t / "first/rom.gba");
  EXPECT_EQ(a.bios, t / "last/bios.bin");
}

TEST(Scan, EntryBudgetEndsTheSearch) {
  TempDir t;
  for (int i = 0; i < 20; ++i) write_file(t / ("a/f" + std::to_string(i)), "");
  place_rom(t / "b/rom.gba");
  Assets a;
  // Every visited entry counts against a single budget for the whole search. The twenty files in a
  // spend a budget of 20, so the search stops before b; with 21, the ROM in b is the entry that
  // still fits.
  scan_for_assets({t / "a", t / "b"}, a, 20);  // the budget is spent on the first root
  EXPECT_EQ(a.rom, "");
  scan_for_assets({t / "a", t / "b"}, a, 21);
  EXPECT_EQ(a.rom, t / "b/rom.gba");
}

TEST(Scan, LinksLoopsAndAwkwardNames) {
  TempDir t;
  // A name full of shell characters; the checks on pwned show that paths never reach a shell.
  const std::string odd = t / "d\"q $(touch pwned) ;`x` \xc3\xa9t\xc3\xa9 \\";
  place_rom(odd + "/rom file.gba");
  fs::create_symlink(t.path(), t / "up");                 // a link to an ancestor: not descended
  fs::create_symlink("self", t / "self");                  // a link to itself
  fs::create_symlink(t / "nowhere", t / "dangling");
  fs::create_symlink(synthetic_files().bios, t / "bios-link.bin");  // a link to a file counts as the file
  Assets a = scan({t.path()});
  EXPECT_EQ(a.rom, odd + "/rom file.gba");
  EXPECT_EQ(a.bios, t / "bios-link.bin");
  EXPECT_FALSE(fs::exists(t / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Scan, UnreadableFolderIsSkipped) {
  TempDir t;
  place_rom(t / "locked/rom.gba");
  place_bios(t / "open/bios.bin");
  for (const char* d : {"", "/open"}) ::chmod((t.path() + d).c_str(), 0755);
  ::chmod((t / "locked").c_str(), 0);
  // Running without privileges makes the mode 0 folder truly unlistable, since a superuser could
  // still read it.
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    Assets a = scan({t.path()});
    EXPECT_EQ(a.rom, "");
    EXPECT_EQ(a.bios, t / "open/bios.bin");
  }));
}

}  // namespace
}  // namespace thv::builder
