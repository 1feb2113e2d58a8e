// The launcher window's file choices (the ROM, the ROM patch, the shader,
// and the setup wizard's disc image, BIOS and toolchain zip):
// what each asks the system's open-file dialog for, and the in-window
// browser that stands in when no dialog can be shown. The dialog blocks a
// frame; the browser is drawn over many, so a choice is a small state:
// asked for -> (dialog answer, or browser shown) -> the chosen path applied
// through the same model call either way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/file_browser.h"
#include "common/file_dialog.h"
#include "tesselui/launcher_model.h"

namespace tesselui {

enum class FileChoiceKind { kRom, kRomPatch, kShader, kDiscImage, kBios, kToolchainZip };

struct FileChoice {
  FileChoiceKind kind = FileChoiceKind::kRom;
  FileDialogRequest request;  // what the system dialog is asked
  std::string current;        // the file chosen now, "" for none
  // The in-window browser's filters and the emulation folders it prefers.
  std::vector<BrowserFilter> filters;
  std::vector<std::string> emulation_folders;
};

// The choice of kind for the model's game: the dialog's title ("Choose ROM..."
// with the game's media noun, "Select ROM patch", "Select GLSL shader"),
// patterns and description; the ROM's filters come from the console of the
// game's platform code, its preferred folder from EmuDeck's name for that
// console ("Emulation/roms/gba"), then "Emulation/roms".
FileChoice file_choice_for(const LauncherModel* model, FileChoiceKind kind);

// Where a chosen file goes: launcher_model_set_rom, launcher_model_set_rom_patch,
// launcher_model_set_shader_path, or the setup wizard's file item.
void file_choice_apply(LauncherModel* model, FileChoiceKind kind, const char* path);

// The browser for a choice: in the current file's folder, else the first of
// the choice's emulation folders among the places, else home.
std::unique_ptr<FileBrowser> file_choice_browser(const FileChoice& choice, std::vector<BrowserPlace> places);

// The one choice the window is making.
class PendingFileChoice {
 public:
  // The system dialog's answer to choice: a chosen file is applied, a
  // cancel changes nothing, and a dialog that could not be shown opens the
  // browser over places. True when the browser is now shown.
  bool answer(LauncherModel* model, const FileChoice& choice, const FileDialogAnswer& answer,
              std::vector<BrowserPlace> places);
  // Shows the browser at once (no dialog can be seen over the window).
  void open_browser(LauncherModel* model, const FileChoice& choice, std::vector<BrowserPlace> places);
  // The browser's result this frame: a picked file is applied and the
  // browser closes; a cancel closes it; nothing else changes anything.
  void finish(const BrowserResult& result);
  // Forgets the choice (the window closes, or another model is shown).
  void drop();

  // The browser while it is shown, for the model it was opened with.
  FileBrowser* browser(const LauncherModel* model) const;
  const std::string& title() const { return title_; }

 private:
  LauncherModel* model_ = nullptr;
  FileChoiceKind kind_ = FileChoiceKind::kRom;
  std::string title_;
  std::unique_ptr<FileBrowser> browser_;
};

}  // namespace tesselui
