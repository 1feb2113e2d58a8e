// The launcher's file choices without a window: what each asks the dialog
// for, where the in-window browser starts on real folders, and a choice
// carried from the dialog's answer or the browser's keys into the model.
#include "model/rom/file_choice.h"

#include <gtest/gtest.h>

#include "model/record.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::make_dirs;
using thv::testing::TempDir;
using thv::testing::write_file;

std::vector<std::string> labels(const std::vector<BrowserFilter>& filters) {
  std::vector<std::string> out;
  for (const BrowserFilter& f : filters) out.push_back(f.label);
  return out;
}

TEST(FileChoice, WhatEachChoiceAsks) {
  const struct {
    FileChoiceKind kind;
    const char* platform;
    const char* noun;
    const char* title;
    std::vector<std::string> patterns;
    std::vector<std::string> filters;
    std::vector<std::string> folders;
  } cases[] = {
      {FileChoiceKind::kRom, "GBA", nullptr, "Choose ROM...", {}, {"ROM files", "All files"},
       {"Emulation/roms/gba", "Emulation/roms"}},
      {FileChoiceKind::kRom, "psx", "Disc", "Choose Disc...", {}, {"Disc files", "All files"},
       {"Emulation/roms/psx", "Emulation/roms"}},
      {FileChoiceKind::kRom, "SFC", "", "Choose ROM...", {}, {"ROM files", "All files"},
       {"Emulation/roms/snes", "Emulation/roms"}},
      {FileChoiceKind::kRom, "XYZ", nullptr, "Choose ROM...", {}, {"All files"}, {"Emulation/roms"}},
      {FileChoiceKind::kRom, nullptr, nullptr, "Choose ROM...", {}, {"All files"}, {"Emulation/roms"}},
      {FileChoiceKind::kRomPatch, "GBA", nullptr, "Select ROM patch", {"*.ips", "*.ips32", "*.bps"},
       {"ROM patches", "All files"}, {}},
      {FileChoiceKind::kShader, "GBA", nullptr, "Select GLSL shader", {"*.glsl", "*.glslp"},
       {"GLSL shader (.glsl .glslp)", "All files"}, {}},
      // The setup wizard's files: BIOS files where EmuDeck keeps them, disc
      // images with the console's ROMs.
      {FileChoiceKind::kBios, "GBA", nullptr, "Select BIOS file", {"*.bin", "*.rom", "*.gba", "*.bios"},
       {"BIOS files", "All files"}, {"Emulation/bios"}},
      {FileChoiceKind::kDiscImage, "psx", "Disc", "Select disc image", {"*.cue", "*.bin", "*.iso", "*.chd", "*.img"},
       {"Disc images", "All files"}, {"Emulation/roms/psx", "Emulation/roms"}},
      {FileChoiceKind::kToolchainZip, "psx", nullptr, "Select toolchain zip", {"*.zip"}, {"Toolchain zip", "All files"},
       {}},
  };
  for (const auto& c : cases) {
    RecompLauncherCGame game{};
    game.platform_code = c.platform;
    game.media_noun = c.noun;
    LauncherModel m{};
    m.game = &game;
    const FileChoice choice = file_choice_for(&m, c.kind);
    EXPECT_EQ(choice.request.title, c.title);
    EXPECT_EQ(choice.request.patterns, c.patterns) << c.title;
    EXPECT_EQ(choice.request.default_path, "") << "the dialog picks its own folder, as before";
    EXPECT_EQ(labels(choice.filters), c.filters) << c.title << " " << (c.platform ? c.platform : "");
    EXPECT_EQ(choice.emulation_folders, c.folders) << c.title << " " << (c.platform ? c.platform : "");
  }
  const FileChoice gba = file_choice_for(nullptr, FileChoiceKind::kRom);
  EXPECT_EQ(gba.request.title, "Choose ROM...") << "no model";
}

class FileChoiceFolders : public ::testing::Test {
 protected:
  FileChoiceFolders() {
    make_dirs(home_ + "/Emulation/roms/gba");
    make_dirs(home_ + "/Emulation/bios");
    make_dirs(home_ + "/Games");
    write_file(home_ + "/Emulation/roms/gba/Thornvale.gba", "rom");
    write_file(home_ + "/Emulation/roms/gba/notes.txt", "n");
    write_file(home_ + "/Games/other.gba", "other");
    write_file(home_ + "/Games/fix.ips", "PATCH");
    game_.platform_code = "GBA";
    game_.offer_rom_patch = 1;
    game_.offer_shader = 1;
    model_.game = &game_;
  }
  FileChoice choice(FileChoiceKind kind) const { return file_choice_for(&model_, kind); }
  std::vector<BrowserPlace> places(const FileChoice& c) const { return browser_places(home_, {}, c.emulation_folders); }

  TempDir tmp_;
  std::string home_ = tmp_ / "home";
  RecompLauncherCGame game_{};
  LauncherModel model_{};
};

// The current file's folder, else the console's emulation folder, else the
// emulation roms folder, else home.
TEST_F(FileChoiceFolders, BrowserStartsBesideTheCurrentFileElseInTheEmulationFolder) {
  const FileChoice rom = choice(FileChoiceKind::kRom);
  EXPECT_EQ(file_choice_browser(rom, places(rom))->folder(), home_ + "/Emulation/roms/gba");

  std::snprintf(model_.rom.rom_path, sizeof model_.rom.rom_path, "%s", (home_ + "/Games/other.gba").c_str());
  const FileChoice current = choice(FileChoiceKind::kRom);
  EXPECT_EQ(file_choice_browser(current, places(current))->folder(), home_ + "/Games");
  // A patch is looked for beside the ROM until one is chosen.
  const FileChoice patch = choice(FileChoiceKind::kRomPatch);
  EXPECT_EQ(file_choice_browser(patch, places(patch))->folder(), home_ + "/Games");
  model_.rom.rom_path[0] = '\0';

  game_.platform_code = "N64";  // no Emulation/roms/n64 here
  const FileChoice n64 = choice(FileChoiceKind::kRom);
  EXPECT_EQ(file_choice_browser(n64, places(n64))->folder(), home_ + "/Emulation/roms");
  const FileChoice shader = choice(FileChoiceKind::kShader);
  EXPECT_EQ(file_choice_browser(shader, places(shader))->folder(), home_);
}

// The ROM's filter lists the console's files; Tab shows all of them.
TEST_F(FileChoiceFolders, RomFilterThenAllFiles) {
  const FileChoice rom = choice(FileChoiceKind::kRom);
  std::unique_ptr<FileBrowser> b = file_choice_browser(rom, places(rom));
  ASSERT_EQ(b->entries().size(), 2u);
  EXPECT_EQ(b->entries()[1].name, "Thornvale.gba");
  b->press(BrowserKey::kNextFilter);
  EXPECT_EQ(b->entries().size(), 3u);
}

// Keys alone: the dialog cannot be shown, the browser opens in the emulation
// folder, Down and Enter pick the ROM, and the model has it as if the dialog
// had answered; the browser is gone.
TEST_F(FileChoiceFolders, PendingChoiceFromDialogOrBrowserReachesTheModel) {
  PendingFileChoice pending;
  const FileChoice rom = choice(FileChoiceKind::kRom);
  EXPECT_TRUE(pending.answer(&model_, rom, FileDialogAnswer{}, places(rom))) << "no dialog: the browser";
  FileBrowser* b = pending.browser(&model_);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pending.title(), "Choose ROM...");
  LauncherModel other{};
  EXPECT_EQ(pending.browser(&other), nullptr) << "shown only for its own model";
  pending.finish(b->press(BrowserKey::kDown));
  ASSERT_NE(pending.browser(&model_), nullptr) << "moving picks nothing";
  pending.finish(b->press(BrowserKey::kActivate));
  EXPECT_EQ(pending.browser(&model_), nullptr);
  EXPECT_STREQ(model_.rom.rom_path, (home_ + "/Emulation/roms/gba/Thornvale.gba").c_str());
  EXPECT_EQ(model_.rom.rom_selected, 1);

  // Esc: the browser closes and the ROM stays.
  pending.answer(&model_, rom, FileDialogAnswer{FileDialogAnswer::kUnavailable, ""}, places(rom));
  pending.finish(pending.browser(&model_)->press(BrowserKey::kCancel));
  EXPECT_EQ(pending.browser(&model_), nullptr);
  EXPECT_STREQ(model_.rom.rom_path, (home_ + "/Emulation/roms/gba/Thornvale.gba").c_str());

  // The dialog's own answers: a chosen file is taken at once, a cancel
  // changes nothing; neither shows the browser.
  const FileChoice patch = choice(FileChoiceKind::kRomPatch);
  EXPECT_FALSE(pending.answer(&model_, patch, {FileDialogAnswer::kChosen, home_ + "/Games/fix.ips"}, places(patch)));
  EXPECT_STREQ(model_.settings.rom_patch_path, (home_ + "/Games/fix.ips").c_str());
  EXPECT_EQ(model_.settings.rom_patch_enabled, 1);
  const FileChoice shader = choice(FileChoiceKind::kShader);
  EXPECT_FALSE(pending.answer(&model_, shader, {FileDialogAnswer::kCancelled, ""}, places(shader)));
  EXPECT_STREQ(model_.settings.shader_path, "");
  EXPECT_EQ(pending.browser(&model_), nullptr);

  // The shader through the browser: the same model call as the dialog's.
  pending.open_browser(&model_, shader, places(shader));
  write_file(home_ + "/crt.glsl", "void main() {}");
  ASSERT_TRUE(pending.browser(&model_)->open_folder(home_));
  b = pending.browser(&model_);
  b->press(BrowserKey::kLast);
  pending.finish(b->press(BrowserKey::kActivate));
  EXPECT_STREQ(model_.settings.shader_path, (home_ + "/crt.glsl").c_str());

  // A window closing with the browser open forgets it.
  pending.open_browser(&model_, rom, places(rom));
  pending.drop();
  EXPECT_EQ(pending.browser(&model_), nullptr);
}

}  // namespace
}  // namespace tesselui
