/*
 * Drives a keyboard-operated file picker with two panes: quick places (home, removable media and
 * the emulation subfolders under each) and the current folder's listing. Free functions build
 * filters from glob patterns and choose the places and a start folder. FileBrowser holds the
 * folder, sorted entries, selection, scroll window, pane and message, and press() routes each key
 * to move, list, open_folder or activate, which can return a picked path or a cancel.
 * BrowserKeyRepeat turns per-frame key state into presses with auto-repeat, ignoring keys already
 * held when a browser appears.
 */
#include "common/file_browser.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "os/env_var.h"
#include "common/file_io.h"

namespace tesselui {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool ends_with_any(const std::string& name, const std::vector<std::string>& exts) {
  const std::string l = lower(name);
  for (const std::string& ext : exts) {
    // The name must be longer than the extension, so a file named just ".gba" doesn't match
    // ".gba".
    if (l.size() > ext.size() && l.compare(l.size() - ext.size(), ext.size(), ext) == 0) return true;
  }
  return false;
}

bool ends_with(const std::string& s, const std::string& suffix) {
  return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool is_dir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(u8_path(path), ec) && !ec;
}

// Case-insensitive, then byte order, so the listing is stable.
bool name_less(const BrowserEntry& a, const BrowserEntry& b) {
  const std::string la = lower(a.name), lb = lower(b.name);
  // Ties such as "Readme" and "README" fall back to byte order, which puts "README" first.
  return la != lb ? la < lb : a.name < b.name;
}

std::string display_name(const std::string& path) {
  const std::string name = u8_path(path).filename().string();
  // A root such as "/" has no filename, so the path itself is shown.
  return name.empty() ? path : name;
}

}  // namespace

bool browser_filter_accepts(const BrowserFilter& filter, const std::string& name) {
  if (filter.extensions.empty()) return true;
  // With extensions set, hidden names never pass; an empty extension list accepts everything,
  // hidden files included.
  return !name.empty() && name[0] != '.' && ends_with_any(name, filter.extensions);
}

BrowserFilter all_files_filter() { return {"All files", {}}; }

std::vector<BrowserFilter> browser_filters_for_patterns(const std::vector<std::string>& patterns,
                                                        const std::string& description) {
  BrowserFilter named;
  for (const std::string& p : patterns) {
    if (p == "*") return {all_files_filter()};
    // Anything but a plain "*.ext", e.g. "*.g?a" or "rom*", makes the whole set fall back to All
    // files alone.
    if (p.size() < 3 || p.compare(0, 2, "*.") != 0 || p.find_first_of("*?[", 2) != std::string::npos)
      return {all_files_filter()};
    // "*.GBA" stores ".gba"; {"*.gba", "*.agb"} is labelled "*.gba *.agb" unless a description
    // replaces it.
    named.extensions.push_back(lower(p.substr(1)));
    named.label += (named.label.empty() ? "" : " ") + p;
  }
  if (named.extensions.empty()) return {all_files_filter()};
  if (!description.empty()) named.label = description;
  // All files always follows as the second choice.
  return {named, all_files_filter()};
}

std::vector<std::string> removable_media_bases() {
  std::vector<std::string> bases;
  const auto user = env_utf8_nonempty("USER");
  const bool has_user = user.has_value();
  if (has_user) bases.push_back("/run/media/" + *user);
  bases.push_back("/run/media");
  if (has_user) bases.push_back("/media/" + *user);
  bases.push_back("/media");
  bases.push_back("/mnt");
  return bases;
}

std::vector<std::string> removable_media_under(const std::vector<std::string>& media_bases) {
  std::vector<std::string> media;
  for (const std::string& base : media_bases) {
    std::vector<std::string> found;
    std::error_code ec;
    // A missing or unreadable base yields nothing; the error ends the loop.
    for (fs::directory_iterator it(u8_path(base), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code tec;
      if (it->is_directory(tec)) found.push_back(it->path().string());
    }
    // Sorted within each base, while the bases keep their given order.
    std::sort(found.begin(), found.end());
    media.insert(media.end(), found.begin(), found.end());
  }
  return media;
}

std::vector<BrowserPlace> browser_places(const std::string& home, const std::vector<std::string>& media_bases,
                                         const std::vector<std::string>& emulation_subfolders) {
  std::vector<BrowserPlace> places;
  if (!home.empty() && is_dir(home)) places.push_back({"Home", home});
  const std::vector<std::string> media = removable_media_under(media_bases);
  // Home's emulation folders first, then each medium's.
  std::vector<std::string> owners;
  if (!home.empty()) owners.push_back(home);
  owners.insert(owners.end(), media.begin(), media.end());
  for (const std::string& owner : owners)
    for (const std::string& sub : emulation_subfolders) {
      // lexically_normal folds "." and ".." in the subfolder, e.g. "Emu/../Roms" becomes "Roms"
      // under the owner.
      const std::string path = (u8_path(owner) / u8_path(sub)).lexically_normal().string();
      // Labels read like "Home: Roms" or, for a medium, its last path component followed by ":
      // Roms".
      if (is_dir(path)) places.push_back({(owner == home ? "Home" : display_name(owner)) + ": " + sub, path});
    }
  // Bare media come last, after every emulation folder.
  for (const std::string& m : media) places.push_back({display_name(m), m});
  return places;
}

std::vector<BrowserPlace> default_browser_places(const std::vector<std::string>& emulation_subfolders) {
  const auto home = env_utf8("HOME");
  return browser_places(home ? *home : std::string(), removable_media_bases(), emulation_subfolders);
}

std::string browser_start_folder(const std::string& current_file, const std::vector<std::string>& preferred,
                                 const std::string& home) {
  if (!current_file.empty()) {
    std::error_code ec;
    const fs::path parent = fs::absolute(u8_path(current_file), ec).parent_path();
    if (!ec && is_dir(parent.string())) return parent.string();
  }
  for (const std::string& p : preferred)
    if (is_dir(p)) return p;
  if (!home.empty() && is_dir(home)) return home;
  return "/";
}

std::string browser_start_among(const std::string& current_file, const std::vector<BrowserPlace>& places,
                                const std::string& emulation_folder) {
  std::vector<std::string> preferred;
  std::string home;
  // The leading slash keeps a path ending in "MyRoms" from matching an emulation folder "Roms".
  const std::string suffix = "/" + emulation_folder;
  for (const BrowserPlace& p : places) {
    if (p.label == "Home") home = p.path;
    if (ends_with(p.path, suffix)) preferred.push_back(p.path);
  }
  return browser_start_folder(current_file, preferred, home);
}

std::string format_size(uint64_t bytes) {
  // Under 1 KiB stays in whole bytes; otherwise divides by 1024 until below 1024 or at TiB, e.g.
  // 1536 gives "1.5 KiB".
  if (bytes < 1024) return std::to_string(bytes) + " B";
  const char* units[] = {"KiB", "MiB", "GiB", "TiB"};
  double v = static_cast<double>(bytes) / 1024.0;
  int u = 0;
  while (v >= 1024.0 && u < 3) v /= 1024.0, ++u;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %s", v, units[u]);
  return buf;
}

FileBrowser::FileBrowser(const std::string& start_folder, std::vector<BrowserFilter> filters, int filter,
                         std::vector<BrowserPlace> places)
    : places_(std::move(places)), filters_(std::move(filters)) {
  if (filters_.empty()) filters_.push_back(all_files_filter());
  // filters_ is non-empty here, so the clamp range is valid.
  filter_ = std::clamp(filter, 0, static_cast<int>(filters_.size()) - 1);
  // If the start folder fails, falls back to the root but keeps the first failure's message, which
  // open_folder would otherwise clear on success.
  if (!open_folder(start_folder)) {
    const std::string message = message_;
    open_folder("/");
    message_ = message;
  }
}

bool FileBrowser::list(const std::string& folder, const std::string& select_name) {
  std::error_code ec;
  // On failure nothing changes: entries, folder and selection stay as they were.
  fs::directory_iterator it(u8_path(folder), ec);
  if (ec) return false;
  std::vector<BrowserEntry> folders, files;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code tec;
    if (it->is_directory(tec)) {  // links followed: a link to a folder is a folder
      if (name[0] != '.' || showing_all_files()) folders.push_back({name, true, 0});
    } else if (it->is_regular_file(tec) && browser_filter_accepts(filters_[filter_], name)) {
      std::error_code sec;
      const uintmax_t size = it->file_size(sec);
      // A size that can't be read shows as 0.
      files.push_back({name, false, sec ? 0 : static_cast<uint64_t>(size)});
    }
  }
  std::sort(folders.begin(), folders.end(), name_less);
  std::sort(files.begin(), files.end(), name_less);
  entries_.clear();
  // ".." is added everywhere except at a root, which has no relative part.
  if (u8_path(folder).has_relative_path()) entries_.push_back({"..", true, 0});
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  folder_ = folder;
  selected_ = entries_.empty() ? -1 : 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!select_name.empty() && entries_[i].name == select_name) selected_ = static_cast<int>(i);
  first_row_ = 0;
  keep_in_view();
  place_ = place_holding(folder);
  return true;
}

// The deepest quick place that is the folder or holds it, or -1: the list
// of places marks where the files shown are.
int FileBrowser::place_holding(const std::string& folder) const {
  int best = -1;
  size_t best_len = 0;
  for (size_t i = 0; i < places_.size(); ++i) {
    const fs::path place = u8_path(places_[i].path).lexically_normal();
    const fs::path rel = u8_path(folder).lexically_relative(place);
    // Empty, or starting with "..", means the folder lies outside this place; a place equal to the
    // folder gives "." and counts.
    if (rel.empty() || *rel.begin() == u8_path("..")) continue;
    const size_t len = place.native().size();
    // Longest path wins: with Home at /home/u and a place at /home/u/Roms, folder /home/u/Roms/gba
    // marks the latter.
    if (best < 0 || len > best_len) best = static_cast<int>(i), best_len = len;
  }
  return best;
}

bool FileBrowser::open_folder(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(u8_path(path), ec);
  // If absolute fails, the path is used as given.
  if (ec) p = u8_path(path);
  p = p.lexically_normal();
  std::string folder = p.string();
  // Drops a trailing slash, so "/a/b/" and "/a/b" list the same folder and join cleanly with
  // names; "/" itself stays.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!list(folder, "")) {
    message_ = "Cannot open " + folder + ".";
    return false;
  }
  message_.clear();
  return true;
}

void FileBrowser::set_filter(int filter) {
  if (filter < 0 || filter >= static_cast<int>(filters_.size())) return;
  filter_ = filter;
  // Remembers the selected name so that entry stays selected if the new filter still shows it.
  const std::string keep = selected_ >= 0 ? entries_[selected_].name : "";
  if (!list(folder_, keep)) message_ = "Cannot open " + folder_ + ".";
}

void FileBrowser::set_visible_rows(int rows) {
  visible_rows_ = std::max(1, rows);
  keep_in_view();
}

void FileBrowser::scroll(int rows) {
  const int max_first = std::max(0, static_cast<int>(entries_.size()) - visible_rows_);
  // max_first is 0 when every entry fits, so the view never scrolls past the end.
  first_row_ = std::clamp(first_row_ + rows, 0, max_first);
}

void FileBrowser::keep_in_view() {
  // A selected_ of -1 on an empty list resets the view to the top.
  if (selected_ < first_row_) first_row_ = std::max(0, selected_);
  if (selected_ >= first_row_ + visible_rows_) first_row_ = selected_ - visible_rows_ + 1;
  scroll(0);
}

void FileBrowser::move(int delta) {
  if (pane_ == BrowserPane::kPlaces) {
    // In the places pane, movement changes only the place highlight, not the file list.
    if (!places_.empty()) place_ = std::clamp(place_ + delta, 0, static_cast<int>(places_.size()) - 1);
    return;
  }
  if (entries_.empty()) return;
  selected_ = std::clamp(selected_ + delta, 0, static_cast<int>(entries_.size()) - 1);
  keep_in_view();
}

void FileBrowser::select(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  pane_ = BrowserPane::kFiles;
  selected_ = index;
  keep_in_view();
}

void FileBrowser::select_place(int index) {
  if (index < 0 || index >= static_cast<int>(places_.size())) return;
  pane_ = BrowserPane::kPlaces;
  place_ = index;
}

BrowserResult FileBrowser::activate() {
  if (pane_ == BrowserPane::kPlaces) {
    if (place_ >= 0 && place_ < static_cast<int>(places_.size()) && open_folder(places_[place_].path))
      pane_ = BrowserPane::kFiles;
    return {};
  }
  if (selected_ < 0) return {};
  const BrowserEntry e = entries_[selected_];
  // ".." goes through kParent so the folder just left ends up selected.
  if (e.name == "..") return press(BrowserKey::kParent);
  const std::string path = folder_ == "/" ? "/" + e.name : folder_ + "/" + e.name;
  if (e.folder) {
    open_folder(path);
    return {};
  }
  return {BrowserResult::kPicked, path};
}

BrowserResult FileBrowser::press(BrowserKey key) {
  // A page keeps one row of overlap; kFirst and kLast use a huge delta that move clamps to the
  // ends.
  const int page = std::max(1, visible_rows_ - 1);
  switch (key) {
    case BrowserKey::kUp: move(-1); break;
    case BrowserKey::kDown: move(1); break;
    case BrowserKey::kPageUp: move(-page); break;
    case BrowserKey::kPageDown: move(page); break;
    case BrowserKey::kFirst: move(-(1 << 30)); break;
    case BrowserKey::kLast: move(1 << 30); break;
    case BrowserKey::kLeft:
      if (!places_.empty()) pane_ = BrowserPane::kPlaces;
      if (place_ < 0 && !places_.empty()) place_ = 0;
      break;
    case BrowserKey::kRight: pane_ = BrowserPane::kFiles; break;
    case BrowserKey::kActivate: return activate();
    case BrowserKey::kParent: {
      const fs::path here = u8_path(folder_);
      // At a root there is no parent, so the key does nothing.
      if (!here.has_relative_path()) break;
      const std::string came_from = here.filename().string();
      const std::string up = here.parent_path().string();
      if (list(up, came_from)) {
        message_.clear();
        pane_ = BrowserPane::kFiles;
      } else {
        message_ = "Cannot open " + up + ".";
      }
      break;
    }
    case BrowserKey::kNextFilter: set_filter((filter_ + 1) % static_cast<int>(filters_.size())); break;
    case BrowserKey::kPrevFilter:
      // Adding the size before the modulo makes filter 0 wrap to the last filter instead of -1.
      set_filter((filter_ + static_cast<int>(filters_.size()) - 1) % static_cast<int>(filters_.size()));
      break;
    case BrowserKey::kCancel: return {BrowserResult::kCancelled, ""};
  }
  return {};
}

void BrowserKeyRepeat::start(const FileBrowser* browser) {
  // The same browser keeps its key state; a new one marks keys fresh, so keys held from before
  // don't fire.
  if (browser == browser_) return;
  browser_ = browser;
  fresh_ = true;
}

void BrowserKeyRepeat::start(const FileBrowser* browser, int frame) {
  // A frame number other than the last or the next means frames were skipped, so even the same
  // browser counts as newly shown.
  const bool away = frame != frame_ + 1 && frame != frame_;
  frame_ = frame;
  if (away) browser_ = nullptr;
  start(browser);
}

bool BrowserKeyRepeat::pressed(int slot, bool is_down, bool repeats, float frame_seconds) {
  Held& h = held_[slot];
  if (!is_down) {
    h = {};
    return false;
  }
  // While fresh_ is set, or once a key is marked -1, the key stays ignored until it is released.
  if (fresh_ || h.frames < 0) {
    h.frames = -1;
    return false;
  }
  // The first frame down fires once and resets the repeat timers.
  if (++h.frames == 1) {
    h.seconds = h.since_repeat = 0.0f;
    h.frames_since_repeat = 0;
    return true;
  }
  h.seconds += frame_seconds;
  h.since_repeat += frame_seconds;
  ++h.frames_since_repeat;
  // Repeats start only after both 20 frames and 0.4 s held, then fire at most every 4 frames and
  // 0.07 s, so neither a high frame rate nor long frames alone speeds them up.
  if (!repeats || h.frames < 20 || h.seconds < 0.4f) return false;
  if (h.frames_since_repeat < 4 || h.since_repeat < 0.07f) return false;
  h.since_repeat = 0.0f;
  h.frames_since_repeat = 0;
  return true;
}

}  // namespace tesselui
