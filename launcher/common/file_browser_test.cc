// The in-window file browser's rules on real folders: listing, filters,
// quick places, keyboard navigation and paging.
#include "common/file_browser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_util.h"

namespace tesselui {
namespace {

namespace fs = std::filesystem;
using thv::testing::make_dirs;
using thv::testing::TempDir;
using thv::testing::write_file;

// The setup window's filters, as it gives them.
enum { kGbaFiles, kBiosFiles, kAllFiles };
const std::vector<BrowserFilter> kAssetFilters = {
    {"GBA files", {".gba", ".agb", ".bin"}}, {"BIOS files", {".bin", ".rom"}}, all_files_filter()};
const std::vector<std::string> kAssetFolders = {"Emulation/roms/gba", "Emulation/bios"};

std::vector<std::string> names(const FileBrowser& b) {
  std::vector<std::string> out;
  for (const BrowserEntry& e : b.entries()) out.push_back(e.folder ? e.name + "/" : e.name);
  return out;
}

TEST(BrowserFilter, ByExtensionInAnyCase) {
  const struct {
    const char* name;
    bool gba, bios, all;
  } cases[] = {
      {"Thornvale (USA).gba", true, false, true}, {"GAME.GBA", true, false, true}, {"x.agb", true, false, true},
      {"gba_bios.bin", true, true, true},         {"bios.ROM", false, true, true}, {"notes.txt", false, false, true},
      {"game.gba.zip", false, false, true},       {".hidden.gba", false, false, true}, {"gba", false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(browser_filter_accepts(kAssetFilters[kGbaFiles], c.name), c.gba) << c.name;
    EXPECT_EQ(browser_filter_accepts(kAssetFilters[kBiosFiles], c.name), c.bios) << c.name;
    EXPECT_EQ(browser_filter_accepts(kAssetFilters[kAllFiles], c.name), c.all) << c.name;
  }
  EXPECT_EQ(all_files_filter().label, "All files");
  EXPECT_FALSE(browser_filter_accepts(kAssetFilters[kGbaFiles], "")) << "no name";
}

// A dialog's patterns become one named filter and all files; a pattern the
// browser cannot match by extension leaves all files alone.
TEST(BrowserFilter, FromDialogPatterns) {
  const struct {
    std::vector<std::string> patterns;
    const char* description;
    std::vector<std::string> labels;
    std::vector<std::string> first_extensions;
  } cases[] = {
      {{"*.ips", "*.IPS32", "*.bps"}, "ROM patches", {"ROM patches", "All files"}, {".ips", ".ips32", ".bps"}},
      {{"*.glsl", "*.glslp"}, "", {"*.glsl *.glslp", "All files"}, {".glsl", ".glslp"}},
      {{}, "ROMs", {"All files"}, {}},
      {{"*"}, "Anything", {"All files"}, {}},
      {{"*.gba", "rom?.bin"}, "ROM", {"All files"}, {}},
      {{"*.g*"}, "ROM", {"All files"}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<BrowserFilter> got = browser_filters_for_patterns(c.patterns, c.description);
    std::vector<std::string> labels;
    for (const BrowserFilter& f : got) labels.push_back(f.label);
    EXPECT_EQ(labels, c.labels) << c.description;
    EXPECT_EQ(got[0].extensions, c.first_extensions) << c.description;
    EXPECT_TRUE(got.back().extensions.empty()) << "all files last: " << c.description;
  }
  const BrowserFilter patches = browser_filters_for_patterns({"*.ips", "*.bps"}, "ROM patches")[0];
  EXPECT_TRUE(browser_filter_accepts(patches, "Hack.IPS"));
  EXPECT_FALSE(browser_filter_accepts(patches, "game.gba"));
}

TEST(FormatSize, Units) {
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {{0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KiB"}, {16384, "16.0 KiB"}, {30000000, "28.6 MiB"},
               {33554432, "32.0 MiB"}, {4509715660ULL, "4.2 GiB"}};
  for (const auto& c : cases) EXPECT_EQ(format_size(c.bytes), c.text) << c.bytes;
}

class Browser : public ::testing::Test {
 protected:
  Browser() {
    make_dirs(tmp_ / "top/b");
    make_dirs(tmp_ / "top/A/inner");
    make_dirs(tmp_ / "top/.hid");
    write_file(tmp_ / "top/z.gba", "abc");
    write_file(tmp_ / "top/Y.GBA", std::string(2048, 'y'));
    write_file(tmp_ / "top/notes.txt", "n");
    write_file(tmp_ / "top/gba_bios.bin", "b");
    write_file(tmp_ / "top/A/inner/deep.gba", "d");
    fs::create_directory_symlink(tmp_ / "top/A", tmp_ / "top/link");
  }
  std::string top() const { return tmp_ / "top"; }
  TempDir tmp_;
};

// Folders first, then files, each by name in any letter case; ".." leads;
// hidden entries only with all files; links to folders are folders.
TEST_F(Browser, ListingAndFilters) {
  FileBrowser b(top(), kAssetFilters, kGbaFiles, {});
  EXPECT_EQ(b.folder(), top());
  EXPECT_EQ(names(b), (std::vector<std::string>{"../", "A/", "b/", "link/", "gba_bios.bin", "Y.GBA", "z.gba"}));
  EXPECT_EQ(b.entries()[5].size, 2048u);
  EXPECT_EQ(b.entries()[6].size, 3u);
  EXPECT_EQ(b.selected(), 0);
  b.set_filter(kBiosFiles);
  EXPECT_EQ(names(b), (std::vector<std::string>{"../", "A/", "b/", "link/", "gba_bios.bin"}));
  b.press(BrowserKey::kNextFilter);
  EXPECT_EQ(b.filter(), kAllFiles);
  EXPECT_EQ(names(b), (std::vector<std::string>{"../", ".hid/", "A/", "b/", "link/", "gba_bios.bin", "notes.txt",
                                                "Y.GBA", "z.gba"}));
  b.press(BrowserKey::kNextFilter);
  EXPECT_EQ(b.filter(), kGbaFiles);
  b.press(BrowserKey::kPrevFilter);
  EXPECT_EQ(b.filter(), kAllFiles);
}

// Keys alone: down to a folder, into it, up again to where we were, and a
// file chosen by its full path; a filter change keeps the selected entry.
TEST_F(Browser, KeyboardNavigation) {
  FileBrowser b(top() + "/./", kAssetFilters, kGbaFiles, {});
  EXPECT_EQ(b.folder(), top()) << "made plain";
  EXPECT_EQ(b.press(BrowserKey::kUp).kind, BrowserResult::kNone);
  EXPECT_EQ(b.selected(), 0) << "stops at the top";
  b.press(BrowserKey::kDown);
  EXPECT_EQ(b.press(BrowserKey::kActivate).kind, BrowserResult::kNone);
  EXPECT_EQ(b.folder(), top() + "/A");
  EXPECT_EQ(names(b), (std::vector<std::string>{"../", "inner/"}));
  b.press(BrowserKey::kDown);
  b.press(BrowserKey::kActivate);
  EXPECT_EQ(names(b), (std::vector<std::string>{"../", "deep.gba"}));
  b.press(BrowserKey::kParent);
  EXPECT_EQ(b.folder(), top() + "/A");
  EXPECT_EQ(b.entries()[b.selected()].name, "inner") << "the folder we came from";
  b.press(BrowserKey::kUp);
  b.press(BrowserKey::kActivate);  // ".."
  EXPECT_EQ(b.folder(), top());
  EXPECT_EQ(b.entries()[b.selected()].name, "A");

  b.press(BrowserKey::kLast);
  EXPECT_EQ(b.entries()[b.selected()].name, "z.gba");
  b.press(BrowserKey::kDown);
  EXPECT_EQ(b.entries()[b.selected()].name, "z.gba") << "stops at the bottom";
  b.press(BrowserKey::kPrevFilter);  // to all files
  EXPECT_EQ(b.entries()[b.selected()].name, "z.gba");
  b.press(BrowserKey::kNextFilter);  // to GBA files
  EXPECT_EQ(b.entries()[b.selected()].name, "z.gba");
  b.press(BrowserKey::kNextFilter);  // to BIOS files: z.gba is gone
  EXPECT_EQ(b.selected(), 0);
  b.set_filter(kGbaFiles);
  b.press(BrowserKey::kLast);
  const BrowserResult picked = b.press(BrowserKey::kActivate);
  EXPECT_EQ(picked.kind, BrowserResult::kPicked);
  EXPECT_EQ(picked.path, top() + "/z.gba");
  EXPECT_EQ(b.press(BrowserKey::kCancel).kind, BrowserResult::kCancelled);
}

TEST_F(Browser, RootAndUnreadableFolders) {
  FileBrowser b("/", kAssetFilters, kAllFiles, {});
  EXPECT_EQ(b.folder(), "/");
  ASSERT_FALSE(b.entries().empty());
  EXPECT_NE(b.entries()[0].name, "..") << "nothing above the root";
  b.press(BrowserKey::kParent);
  EXPECT_EQ(b.folder(), "/");

  FileBrowser c(top(), kAssetFilters, kAllFiles, {});
  EXPECT_FALSE(c.open_folder(tmp_ / "gone"));
  EXPECT_EQ(c.message(), "Cannot open " + tmp_ / "gone" + ".");
  EXPECT_EQ(c.folder(), top()) << "stays where it was";
  c.press(BrowserKey::kDown);
  c.press(BrowserKey::kActivate);
  EXPECT_EQ(c.message(), "") << "cleared by the next folder";

  // A start folder that cannot be listed: the root, with the reason.
  FileBrowser d(tmp_ / "gone", kAssetFilters, kAllFiles, {});
  EXPECT_EQ(d.folder(), "/");
  EXPECT_EQ(d.message(), "Cannot open " + tmp_ / "gone" + ".");
}

// The selection stays in the rows shown; a page is one row less than the
// rows shown.
TEST_F(Browser, Paging) {
  for (int i = 0; i < 30; ++i) write_file(tmp_ / "many/f" + std::to_string(100 + i) + ".gba", "x");
  FileBrowser b(tmp_ / "many", kAssetFilters, kGbaFiles, {});
  ASSERT_EQ(b.entries().size(), 31u);
  b.set_visible_rows(10);
  b.press(BrowserKey::kPageDown);
  EXPECT_EQ(b.selected(), 9);
  EXPECT_EQ(b.first_row(), 0);
  b.press(BrowserKey::kDown);
  EXPECT_EQ(b.first_row(), 1);
  b.press(BrowserKey::kLast);
  EXPECT_EQ(b.selected(), 30);
  EXPECT_EQ(b.first_row(), 21);
  b.scroll(100);
  EXPECT_EQ(b.first_row(), 21) << "no scrolling past the end";
  b.press(BrowserKey::kPageUp);
  EXPECT_EQ(b.selected(), 21);
  b.press(BrowserKey::kFirst);
  EXPECT_EQ(b.first_row(), 0);
  b.scroll(-5);
  EXPECT_EQ(b.first_row(), 0);
}

// Home, the emulation folders (home's, then each medium's), then every
// medium's root; only what exists.
TEST_F(Browser, QuickPlaces) {
  const std::string home = tmp_ / "home", media = tmp_ / "media";
  make_dirs(home + "/Emulation/roms/gba");
  make_dirs(media + "/SD1/Emulation/bios");
  make_dirs(media + "/SD1/Emulation/roms/gba");
  make_dirs(media + "/USB");
  const std::vector<BrowserPlace> places = browser_places(home, {media, tmp_ / "no-such-base"}, kAssetFolders);
  std::vector<std::string> got;
  for (const BrowserPlace& p : places) got.push_back(p.label + " = " + p.path);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "Home = " + home,
                     "Home: Emulation/roms/gba = " + home + "/Emulation/roms/gba",
                     "SD1: Emulation/roms/gba = " + media + "/SD1/Emulation/roms/gba",
                     "SD1: Emulation/bios = " + media + "/SD1/Emulation/bios",
                     "SD1 = " + media + "/SD1",
                     "USB = " + media + "/USB",
                 }));
  EXPECT_TRUE(browser_places("", {}, kAssetFolders).empty());

  // Left to the places, down one, open it: back in the files, there.
  FileBrowser b(top(), kAssetFilters, kGbaFiles, places);
  b.press(BrowserKey::kLeft);
  EXPECT_EQ(b.pane(), BrowserPane::kPlaces);
  b.press(BrowserKey::kDown);
  b.press(BrowserKey::kDown);
  b.press(BrowserKey::kUp);
  EXPECT_EQ(b.selected_place(), 1);
  EXPECT_EQ(b.press(BrowserKey::kActivate).kind, BrowserResult::kNone);
  EXPECT_EQ(b.pane(), BrowserPane::kFiles);
  EXPECT_EQ(b.folder(), home + "/Emulation/roms/gba");
  b.press(BrowserKey::kLeft);
  b.press(BrowserKey::kRight);
  EXPECT_EQ(b.pane(), BrowserPane::kFiles);

  // The place marked is the one that holds the folder shown, the deepest.
  EXPECT_EQ(b.selected_place(), 1) << "Home: Emulation/roms/gba";
  b.open_folder(home);
  EXPECT_EQ(b.selected_place(), 0) << "Home";
  b.open_folder(media + "/SD1/Emulation/bios/");
  EXPECT_EQ(b.selected_place(), 3);
  b.open_folder(media + "/SD1/Emulation");
  EXPECT_EQ(b.selected_place(), 4) << "SD1";
  b.open_folder(top());
  EXPECT_EQ(b.selected_place(), -1) << "no place holds it";
  FileBrowser in_gba(home + "/Emulation/roms/gba", kAssetFilters, kGbaFiles, places);
  EXPECT_EQ(in_gba.selected_place(), 1) << "from the start";

  FileBrowser none(top(), kAssetFilters, kGbaFiles, {});
  none.press(BrowserKey::kLeft);
  EXPECT_EQ(none.pane(), BrowserPane::kFiles) << "no places to go to";
}

TEST_F(Browser, StartFolder) {
  const std::string home = tmp_ / "home";
  make_dirs(home);
  EXPECT_EQ(browser_start_folder(top() + "/z.gba", {top() + "/A"}, home), top());
  EXPECT_EQ(browser_start_folder(tmp_ / "gone/z.gba", {tmp_ / "gone", top() + "/A"}, home), top() + "/A");
  EXPECT_EQ(browser_start_folder("", {}, home), home);
  EXPECT_EQ(browser_start_folder("", {}, tmp_ / "no-home"), "/");

  // From the quick places: the row's emulation folder, else home.
  make_dirs(home + "/Emulation/bios");
  make_dirs(home + "/Emulation/roms/gba");
  const std::vector<BrowserPlace> places = browser_places(home, {}, kAssetFolders);
  EXPECT_EQ(browser_start_among("", places, "Emulation/bios"), home + "/Emulation/bios");
  EXPECT_EQ(browser_start_among("", places, "Emulation/roms/gba"), home + "/Emulation/roms/gba");
  EXPECT_EQ(browser_start_among("", places, "Emulation/other"), home);
}

// One press stays one press on slow and on fast frames; a key held long
// enough repeats; the key that opened a browser does nothing in it.
TEST(BrowserKeyRepeat, PressesAndRepeats) {
  // Presses from holding one key for `seconds` at a frame time of dt.
  auto presses_while_held = [](float seconds, float dt, bool repeats) {
    BrowserKeyRepeat k;
    int n = 0;
    for (float t = 0; t < seconds; t += dt) n += k.pressed(0, true, repeats, dt);
    return n;
  };
  EXPECT_EQ(presses_while_held(0.2f, 0.3f, true), 1) << "slow frames";
  EXPECT_EQ(presses_while_held(0.2f, 0.002f, true), 1) << "fast frames";
  EXPECT_EQ(presses_while_held(0.39f, 0.002f, true), 1);
  EXPECT_EQ(presses_while_held(3.0f, 0.3f, true), 1) << "fewer than 20 frames";
  EXPECT_EQ(presses_while_held(1.0f, 1.0f / 60, true), 1 + 8) << "after 0.4 s, every 0.07 s: 5 frames at 60 Hz";
  EXPECT_EQ(presses_while_held(1.0f, 1.0f / 60, false), 1);

  // Down when the browser appears: ignored until released and pressed again.
  const FileBrowser first("/", kAssetFilters, kAllFiles, {}), second("/", kAssetFilters, kAllFiles, {});
  BrowserKeyRepeat k;
  k.start(&first);
  EXPECT_FALSE(k.pressed(3, true, false, 0.016f));
  k.end_frame();
  EXPECT_FALSE(k.pressed(3, true, false, 0.016f));
  EXPECT_FALSE(k.pressed(3, false, false, 0.016f));
  EXPECT_TRUE(k.pressed(3, true, false, 0.016f));
  k.end_frame();
  k.start(&second);
  EXPECT_FALSE(k.pressed(3, true, false, 0.016f));

  // A browser closed by Esc and another opened at the same address by Enter:
  // the frame gap makes it new, so the Enter that opened it chooses nothing.
  BrowserKeyRepeat f;
  const int enter = 4, esc = 5;
  f.start(&first, 10);
  EXPECT_FALSE(f.pressed(enter, false, false, 0.016f));
  EXPECT_FALSE(f.pressed(esc, false, false, 0.016f));
  f.end_frame();
  f.start(&first, 11);
  EXPECT_FALSE(f.pressed(enter, false, false, 0.016f));
  EXPECT_TRUE(f.pressed(esc, true, false, 0.016f)) << "cancels: the browser closes";
  f.end_frame();
  f.start(&first, 40);
  EXPECT_FALSE(f.pressed(enter, true, false, 0.016f)) << "the press that opened the next one";
  f.end_frame();
  f.start(&first, 41);
  EXPECT_FALSE(f.pressed(enter, false, false, 0.016f));
  f.end_frame();
  f.start(&first, 42);
  EXPECT_TRUE(f.pressed(enter, true, false, 0.016f)) << "pressed again";
}

}  // namespace
}  // namespace tesselui
