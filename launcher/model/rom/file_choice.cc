/*
 * Turns each FileChoiceKind into what the system dialog is asked, the in-window browser's filters
 * and the emulation folders it prefers, and routes a chosen path to the model call for that kind.
 * PendingFileChoice keeps the one browser that is drawn over many frames: answer or open_browser
 * records the model, kind and title and builds the browser, finish applies a pick, and drop
 * forgets everything. browser() hands the browser out only for the model it was opened with.
 */
#include "model/rom/file_choice.h"

#include "model/record.h"
#include "model/setup/setup_wizard.h"

namespace tesselui {
namespace {

// Unused slots of codes are null, and console_of skips them.
struct Console {
  const char* codes[3];  // platform codes, compared without regard to case
  const char* folder;    // EmuDeck's folder under Emulation/roms
  std::vector<std::string> extensions;
};

const std::vector<Console>& consoles() {
  static const std::vector<Console> list = {
      {{"GBA"}, "gba", {".gba", ".agb", ".bin"}},
      {{"GBC"}, "gbc", {".gbc", ".gb"}},
      {{"GB"}, "gb", {".gb"}},
      {{"NES"}, "nes", {".nes"}},
      {{"SNES", "SFC"}, "snes", {".sfc", ".smc"}},
      {{"N64"}, "n64", {".z64", ".n64", ".v64"}},
      {{"NDS"}, "nds", {".nds"}},
      {{"GENESIS", "MD", "GEN"}, "genesis", {".md", ".gen", ".bin"}},
      {{"PSX", "PS1", "PS"}, "psx", {".cue", ".bin", ".chd", ".iso", ".pbp"}},
  };
  return list;
}

// Only a is uppercased, so b must already be uppercase, as the table's codes are; "sfc" matches
// "SFC", while "gbc" fails against "GB" because both strings must end together.
bool same_code(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    if (x != *b) return false;
  }
  return *a == *b;
}

const Console* console_of(const LauncherModel* m) {
  // A null model, game or platform code, or an empty code, yields no console, and the ROM choice
  // then offers only the all-files filter and "Emulation/roms".
  const char* code = m && m->game ? m->game->platform_code : nullptr;
  if (!code || !*code) return nullptr;
  for (const Console& c : consoles())
    for (const char* k : c.codes)
      if (k && same_code(code, k)) return &c;
  return nullptr;
}

const char* media_noun(const LauncherModel* m) {
  return m && m->game && m->game->media_noun && *m->game->media_noun ? m->game->media_noun : "ROM";
}

// The setup wizard's file item behind a choice.
int wizard_action(FileChoiceKind kind) {
  // The ROM, patch and shader kinds have no wizard item and map to LAUNCHER_WIZ_NONE.
  switch (kind) {
    case FileChoiceKind::kDiscImage: return LAUNCHER_WIZ_CHOOSE_DISC;
    case FileChoiceKind::kBios: return LAUNCHER_WIZ_CHOOSE_BIOS;
    case FileChoiceKind::kToolchainZip: return LAUNCHER_WIZ_CHOOSE_ZIP;
    default: return LAUNCHER_WIZ_NONE;
  }
}

}  // namespace

FileChoice file_choice_for(const LauncherModel* m, FileChoiceKind kind) {
  FileChoice c;
  c.kind = kind;
  switch (kind) {
    case FileChoiceKind::kRom: {
      // A game whose media_noun is "disc" gets "Choose disc..."; an empty or missing noun gives
      // "Choose ROM...".
      c.request.title = std::string("Choose ") + media_noun(m) + "...";
      if (m) c.current = m->rom.rom_path;
      const Console* console = console_of(m);
      if (console) {
        c.filters.push_back({std::string(media_noun(m)) + " files", console->extensions});
        c.emulation_folders.push_back(std::string("Emulation/roms/") + console->folder);
      }
      // Added after the console's filter, so the console's extensions come first in the browser.
      c.filters.push_back(all_files_filter());
      c.emulation_folders.push_back("Emulation/roms");
      // Returns early so the filters built above are kept; otherwise they would be replaced by the
      // pattern-based filters below, and the ROM request sets no patterns.
      return c;
    }
    case FileChoiceKind::kRomPatch:
      c.request.title = "Select ROM patch";
      c.request.patterns = {"*.ips", "*.ips32", "*.bps"};
      c.request.description = "ROM patches";
      if (m) c.current = m->settings.rom_patch_path;
      // A patch usually lies beside the ROM it is for.
      if (c.current.empty() && m) c.current = m->rom.rom_path;
      break;
    case FileChoiceKind::kShader:
      c.request.title = "Select GLSL shader";
      c.request.patterns = {"*.glsl", "*.glslp"};
      c.request.description = "GLSL shader (.glsl .glslp)";
      if (m) c.current = m->settings.shader_path;
      break;
    case FileChoiceKind::kDiscImage:
    case FileChoiceKind::kBios:
    case FileChoiceKind::kToolchainZip: {
      // Title, patterns and description come from the wizard's item for this kind; a null
      // description becomes "".
      const LauncherWizardFileChoice w = launcher_model_wizard_file_choice(wizard_action(kind));
      c.request.title = w.title;
      for (int i = 0; i < w.pattern_count; ++i) c.request.patterns.push_back(w.patterns[i]);
      c.request.description = w.description ? w.description : "";
      // A disc image choice starts from the current ROM path.
      if (m) c.current = kind == FileChoiceKind::kBios ? m->setup.bios_path : kind == FileChoiceKind::kToolchainZip ? m->setup.toolchain_zip : m->rom.rom_path;
      // EmuDeck keeps BIOS files in Emulation/bios, disc images with the ROMs.
      if (kind == FileChoiceKind::kBios) c.emulation_folders.push_back("Emulation/bios");
      if (kind == FileChoiceKind::kDiscImage) {
        if (const Console* console = console_of(m)) c.emulation_folders.push_back(std::string("Emulation/roms/") + console->folder);
        c.emulation_folders.push_back("Emulation/roms");
      }
      break;
    }
  }
  // For every kind but the ROM, the browser's filters are derived from the dialog's patterns and
  // description.
  c.filters = browser_filters_for_patterns(c.request.patterns, c.request.description);
  return c;
}

void file_choice_apply(LauncherModel* m, FileChoiceKind kind, const char* path) {
  // A null model or a null or empty path changes nothing.
  if (!m || !path || !*path) return;
  switch (kind) {
    case FileChoiceKind::kRom: launcher_model_set_rom(m, path); break;
    case FileChoiceKind::kRomPatch: launcher_model_set_rom_patch(m, path); break;
    case FileChoiceKind::kShader: launcher_model_set_shader_path(m, path); break;
    case FileChoiceKind::kDiscImage:
    case FileChoiceKind::kBios:
    case FileChoiceKind::kToolchainZip: launcher_model_wizard_press(m, wizard_action(kind), path); break;
  }
}

std::unique_ptr<FileBrowser> file_choice_browser(const FileChoice& choice, std::vector<BrowserPlace> places) {
  std::vector<std::string> preferred;
  std::string home;
  // A place is preferred when its path is longer than "/"+folder and ends with it, e.g.
  // "/x/Emulation/roms/gba"; order follows emulation_folders, so the console's folder comes before
  // "Emulation/roms".
  for (const std::string& folder : choice.emulation_folders) {
    const std::string suffix = "/" + folder;
    for (const BrowserPlace& p : places)
      if (p.path.size() > suffix.size() && p.path.compare(p.path.size() - suffix.size(), suffix.size(), suffix) == 0)
        preferred.push_back(p.path);
  }
  for (const BrowserPlace& p : places)
    if (p.label == "Home") home = p.path;
  const std::string start = browser_start_folder(choice.current, preferred, home);
  return std::make_unique<FileBrowser>(start, choice.filters, 0, std::move(places));
}

bool PendingFileChoice::answer(LauncherModel* model, const FileChoice& choice, const FileDialogAnswer& answer,
                               std::vector<BrowserPlace> places) {
  // Only kUnavailable reaches the browser; a chosen file or a cancel ends the choice at once and
  // returns false.
  switch (answer.outcome) {
    case FileDialogAnswer::kChosen: file_choice_apply(model, choice.kind, answer.path.c_str()); return false;
    case FileDialogAnswer::kCancelled: return false;
    case FileDialogAnswer::kUnavailable: break;
  }
  open_browser(model, choice, std::move(places));
  return true;
}

void PendingFileChoice::open_browser(LauncherModel* model, const FileChoice& choice, std::vector<BrowserPlace> places) {
  model_ = model;
  kind_ = choice.kind;
  title_ = choice.request.title;
  browser_ = file_choice_browser(choice, std::move(places));
}

void PendingFileChoice::finish(const BrowserResult& result) {
  // Without a browser the result is ignored, and kNone leaves the browser open for the next frame.
  if (!browser_ || result.kind == BrowserResult::kNone) return;
  // Any other result kind, such as a cancel, closes the browser without applying a path.
  if (result.kind == BrowserResult::kPicked) file_choice_apply(model_, kind_, result.path.c_str());
  drop();
}

void PendingFileChoice::drop() {
  browser_.reset();
  // Clearing model_ makes browser() return null until the next open_browser.
  model_ = nullptr;
  title_.clear();
}

FileBrowser* PendingFileChoice::browser(const LauncherModel* model) const {
  // A null model never matches, even while model_ is null.
  return model && model == model_ ? browser_.get() : nullptr;
}

}  // namespace tesselui
