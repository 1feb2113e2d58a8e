#include "scan/scan.h"

#include <algorithm>
#include <filesystem>

#include "core/game_spec.h"
#include "core/paths.h"
#include "core/platform.h"
#include "scan/dir_walk.h"

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

std::string join(const std::string& a, const char* b) { return (u8_path(a) / u8_path(b)).string(); }

void add_emulation_folders(std::vector<std::string>& roots, const std::string& base) {
  add_if_dir(roots, join(join(join(base, "Emulation"), "roms"), "gba"));
  add_if_dir(roots, join(join(base, "Emulation"), "bios"));
}

class AssetFinder : public WalkVisitor {
 public:
  AssetFinder(Assets& a, int budget) : assets_(a), budget_(budget) {}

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
    } else {
      return WalkAction::kContinue;
    }
    return done() ? WalkAction::kStop : WalkAction::kContinue;
  }

  bool done() const { return !assets_.rom.empty() && !assets_.bios.empty(); }
  bool exhausted() const { return exhausted_; }

 private:
  Assets& assets_;
  const int budget_;
  int counter_ = 0;  // one budget for the whole search
  bool exhausted_ = false;
};

}  // namespace

void add_if_dir(std::vector<std::string>& list, const std::string& folder) {
  std::error_code ec;
  if (fs::is_directory(u8_path(folder), ec) && !ec) list.push_back(folder);
}

std::vector<std::string> default_media_bases() {
  std::vector<std::string> bases;
  const auto user = platform::get_env("USER");
  const bool has_user = user && !user->empty();
  if (has_user) bases.push_back("/run/media/" + *user);
  bases.push_back("/run/media");
  if (has_user) bases.push_back("/media/" + *user);
  bases.push_back("/media");
  bases.push_back("/mnt");
  return bases;
}

std::vector<std::string> search_roots_for(const std::string& home, const std::vector<std::string>& media_bases) {
  std::vector<std::string> roots;
  if (!home.empty()) add_emulation_folders(roots, home);
  for (const std::string& base : media_bases) {
    std::vector<std::string> media;
    std::error_code ec;
    for (fs::directory_iterator it(u8_path(base), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code tec;
      if (it->is_directory(tec)) media.push_back(it->path().string());
    }
    std::sort(media.begin(), media.end());
    for (const std::string& m : media) add_emulation_folders(roots, m);
  }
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
  const auto env = platform::get_env("USERPROFILE");
  const std::string home = env ? *env : std::string();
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
  const auto home = platform::get_env("HOME");
  return search_roots_for(home ? *home : std::string(), default_media_bases());
}
#endif

void scan_for_assets(const std::vector<std::string>& roots, Assets& assets) {
  scan_for_assets(roots, assets, kScanEntryBudget);
}

void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, int entry_budget) {
  if (!assets.rom.empty() && !assets.bios.empty()) return;
  AssetFinder finder(assets, entry_budget);
  for (const std::string& root : roots) {
    walk_tree(root, finder);  // an unreadable root or a failed listing only ends this root
    if (finder.done() || finder.exhausted()) return;
  }
}

}  // namespace thv::builder
