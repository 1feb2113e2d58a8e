/*
 * Tests the asset search order. Each case writes the font into some candidate folders, names the
 * host folder or not, and checks that find_asset returns the first holder, or the program's folder
 * when no candidate holds it. Places points the program and installed folders into a fresh
 * temporary root, and its destructor resets all three overrides so no case sees another's folders.
 */
#include "model/rom/asset_folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rom/program_folder.h"
#include "testing/test_util.h"

namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

// A program in root/bin, a host folder root/host-assets and an installed
// data folder root/prefix/share/tesselui/assets.
struct Places {
  Places() {
    thv::testing::make_dirs(root / "bin");
    tesselui::set_program_folder_for_testing((root / "bin").c_str());
    tesselui::set_installed_asset_folder_for_testing((root / "prefix/share/tesselui/assets").c_str());
  }
  ~Places() {
    tesselui::set_host_asset_folder(nullptr);
    tesselui::set_installed_asset_folder_for_testing(nullptr);
    tesselui::set_program_folder_for_testing(nullptr);
  }
  TempDir root;
};

TEST(AssetFolders, FirstPlaceThatHoldsTheFileWins) {
  enum Where { kHost, kBeside, kShare, kInstalled };
  struct Case {
    const char* name;
    std::vector<Where> holding;
    bool host_named;
    Where expected;
  };
  // The "did not name" case shows that a file in the host folder counts only after
  // set_host_asset_folder names it.
  const std::vector<Case> cases = {
      {"installed only", {kInstalled}, true, kInstalled},
      {"share beside the program over the installed one", {kShare, kInstalled}, false, kShare},
      {"beside the program over the installed one", {kBeside, kInstalled}, false, kBeside},
      {"the host's folder over all", {kHost, kBeside, kShare, kInstalled}, true, kHost},
      {"a host folder without the file", {kBeside, kInstalled}, true, kBeside},
      {"a file in a folder the host did not name", {kHost, kInstalled}, false, kInstalled},
      {"nowhere: the program's folder is named", {}, true, kBeside},
  };
  for (const Case& c : cases) {
    Places p;
    const std::vector<std::string> path = {
        p.root / "host-assets/fonts/main.ttf", p.root / "bin/assets/fonts/main.ttf",
        p.root / "bin/../share/tesselui/assets/fonts/main.ttf", p.root / "prefix/share/tesselui/assets/fonts/main.ttf"};
    // kShare is written through root/share but expected as root/bin/../share, because the
    // candidate keeps the ".." it gets from program folder + "../share/tesselui/"; both spellings
    // name the same file.
    for (Where w : c.holding) write_file(w == kShare ? p.root / "share/tesselui/assets/fonts/main.ttf" : path[w], "x");
    if (c.host_named) tesselui::set_host_asset_folder((p.root / "host-assets").c_str());
    EXPECT_EQ(tesselui::find_asset("assets/fonts/main.ttf"), path[c.expected]) << c.name;
  }
}

TEST(AssetFolders, PathsOutsideTheAssetsFolderStayBesideTheProgram) {
  Places p;
  tesselui::set_host_asset_folder((p.root / "host-assets").c_str());
  // "art/" lacks the "assets/" prefix, so the host, share and installed folders are skipped even
  // with a host folder named; an absolute path is returned as its only candidate.
  EXPECT_EQ(tesselui::asset_candidates("art/box.tga"), std::vector<std::string>{p.root / "bin/art/box.tga"});
  EXPECT_EQ(tesselui::asset_candidates("/abs/box.tga"), std::vector<std::string>{"/abs/box.tga"});
}

// No Places object here, so no testing override is set and the value comes from the stamp's own
// bytes after its colon.
TEST(AssetFolders, NoInstalledFolderBeforeInstalling) {
  // The build tree's library carries only the marker the install fills in.
  EXPECT_EQ(tesselui::installed_asset_folder(), "");
}

}  // namespace
