#include "scan/scan.h"

#include <algorithm>
#include <filesystem>

#include "os/env_var.h"
#include "common/file_browser.h"
#include "core/game_spec.h"
#include "core/paths.h"
#include "scan/dir_walk.h"

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

std::string join(const std::string& a, const char* b) { return (u8_path(a) / u8_path(b)).string(); }

void add_emulation_folders(std::vector<std::string>& roots, const std::string& base) {
  add_if_dir(roots, join(join(join(base, "Emulation"), "roms"), "gba"));
  add_if_dir(roots, join(join(base, "Emulation"), "bios"));
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool archive_name(const std::string& name) {
  for (const char* ext : {".zip", ".7z", ".rar", ".gz", ".xz", ".zst"})
    if (ends_with(name, ext)) return true;
  return false;
}

// Which emulation folder a root is, by its last three components.
enum class RootKind { kOther, kRoms, kBios };
RootKind root_kind(const std::string& root) {
  std::string r = lower(root);
  for (char& c : r)
    if (c == '\\') c = '/';
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  if (ends_with(r, "emulation/roms/gba")) return RootKind::kRoms;
  if (ends_with(r, "emulation/bios")) return RootKind::kBios;
  return RootKind::kOther;
}

// The likely files of one role, best first: named like the game, then
// archives, then files of a likely size; walk order within each.
class SeenList {
 public:
  void offer(int rank, SeenFile f) {
    // The home folder is walked last, its emulation folders again with it.
    auto same = std::find_if(files_.begin(), files_.end(), [&](const auto& e) { return e.second.path == f.path; });
    if (same != files_.end()) {
      if (same->first <= rank) return;
      files_.erase(same);
    }
    auto at = std::find_if(files_.begin(), files_.end(), [&](const auto& e) { return e.first > rank; });
    if (static_cast<size_t>(at - files_.begin()) >= kSeenPerRole) return;
    files_.insert(at, {rank, std::move(f)});
    if (files_.size() > kSeenPerRole) files_.pop_back();
  }
  void append_to(std::vector<SeenFile>& out) const {
    for (const auto& e : files_) out.push_back(e.second);
  }

 private:
  std::vector<std::pair<int, SeenFile>> files_;
};

class AssetFinder : public WalkVisitor {
 public:
  AssetFinder(Assets& a, int budget) : assets_(a), budget_(budget), title_(lower(game_spec().title)) {}
  void set_root(const std::string& root) { root_ = root_kind(root); }
  void keep_seen() { keep_seen_ = true; }
  void seen(std::vector<SeenFile>& out) const {
    if (assets_.rom.empty()) rom_seen_.append_to(out);
    if (assets_.bios.empty()) bios_seen_.append_to(out);
  }

  WalkAction visit(const WalkEntry& e) override {
    if (++counter_ > budget_) {
      exhausted_ = true;
      return WalkAction::kStop;
    }
    if (e.kind == EntryKind::kFolder) {
      if (e.depth > kScanDepthLimit || e.name[0] == '.') return WalkAction::kSkipFolder;
      return WalkAction::kContinue;
    }
    if (e.kind != EntryKind::kRegularFile || !e.size_known) return WalkAction::kContinue;
    std::string digest;
    if (assets_.rom.empty() && e.size == kRomSize) {
      // A file of the ROM's size that is not the ROM is not tried as a BIOS.
      if (verify_sha1(e.path, game_spec().rom_sha1, digest)) assets_.rom = e.path;
    } else if (assets_.bios.empty() && e.size == kBiosSize) {
      if (verify_sha1(e.path, game_spec().bios_sha1, digest)) assets_.bios = e.path;
    }
    if (keep_seen_ && e.path != assets_.rom && e.path != assets_.bios) note(e);
    return done() ? WalkAction::kStop : WalkAction::kContinue;
  }

  bool done() const { return !assets_.rom.empty() && !assets_.bios.empty(); }
  bool exhausted() const { return exhausted_; }

 private:
  // A file that did not match: is it one a person may have meant?
  void note(const WalkEntry& e) {
    if (e.size == 0 || e.size > kSeenSizeLimit) return;
    const std::string name = lower(e.name);
    const bool named = name.find(title_) != std::string::npos;
    const bool archive = archive_name(name);
    const bool in_emulation = root_ != RootKind::kOther;
    const bool bios_named = name.find("bios") != std::string::npos && name.find("gba") != std::string::npos;
    // About a cartridge's size: a cut-off dump, or one with a header or
    // extra bytes, or a modified one.
    const bool rom_sized = e.size >= kRomSize / 4 && e.size <= kRomSize + 1024 * 1024;
    const SeenFile f{e.path, false, archive, e.size};
    if (assets_.bios.empty() && (bios_named || root_ == RootKind::kBios) && !named) {
      if (in_emulation && (e.size == kBiosSize || archive || bios_named)) {
        SeenFile b = f;
        b.bios = true;
        bios_seen_.offer(bios_named ? 0 : archive ? 1 : 2, b);
      }
      return;
    }
    if (!assets_.rom.empty()) return;
    if (named) rom_seen_.offer(0, f);
    else if (in_emulation && archive) rom_seen_.offer(1, f);
    else if (root_ == RootKind::kRoms && rom_sized) rom_seen_.offer(2, f);
  }

  Assets& assets_;
  const int budget_;
  const std::string title_;  // the game's title in lower case
  RootKind root_ = RootKind::kOther;
  bool keep_seen_ = false;
  SeenList rom_seen_, bios_seen_;
  int counter_ = 0;  // one budget for the whole search
  bool exhausted_ = false;
};

}  // namespace

void add_if_dir(std::vector<std::string>& list, const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(u8_path(folder), ec) && !ec) list.push_back(folder);
}

// The same bases as the in-window browser's quick places.
std::vector<std::string> default_media_bases() { return tesselui::removable_media_bases(); }

std::vector<std::string> search_roots_for(const std::string& home, const std::vector<std::string>& media_bases) {
  std::vector<std::string> roots;
  if (!home.empty()) add_emulation_folders(roots, home);
  for (const std::string& m : tesselui::removable_media_under(media_bases)) add_emulation_folders(roots, m);
  if (!home.empty()) {
    for (const char* sub : {"Downloads", "Documents", "Desktop"}) add_if_dir(roots, join(home, sub));
    add_if_dir(roots, home);
  }
  return roots;
}

#ifdef _WIN32
// The home folder's emulation folders, those of every drive from C to Z (A
// and B are never probed), then the home folder's usual places and itself.
std::vector<std::string> default_search_roots() {
  const std::string home = tesselui::env_utf8("USERPROFILE").value_or("");
  std::vector<std::string> roots;
  if (!home.empty()) add_emulation_folders(roots, home);
  for (char letter = 'C'; letter <= 'Z'; ++letter) add_emulation_folders(roots, std::string(1, letter) + ":\\");
  if (!home.empty()) {
    for (const char* sub : {"Downloads", "Documents", "Desktop"}) add_if_dir(roots, join(home, sub));
    add_if_dir(roots, home);
  }
  return roots;
}
#else
std::vector<std::string> default_search_roots() {
  return search_roots_for(tesselui::env_utf8("HOME").value_or(""), default_media_bases());
}
#endif

void scan_for_assets(const std::vector<std::string>& roots, Assets& assets) {
  scan_for_assets(roots, assets, kScanEntryBudget);
}

namespace {

void run_search(const std::vector<std::string>& roots, AssetFinder& finder) {
  for (const std::string& root : roots) {
    finder.set_root(root);
    walk_tree(root, finder);  // an unreadable root or a failed listing only ends this root
    if (finder.done() || finder.exhausted()) return;
  }
}

}  // namespace

void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, int entry_budget) {
  if (!assets.rom.empty() && !assets.bios.empty()) return;
  AssetFinder finder(assets, entry_budget);
  run_search(roots, finder);
}

void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, std::vector<SeenFile>& seen) {
  seen.clear();
  if (!assets.rom.empty() && !assets.bios.empty()) return;
  AssetFinder finder(assets, kScanEntryBudget);
  finder.keep_seen();
  run_search(roots, finder);
  finder.seen(seen);
}

}  // namespace thv::builder
