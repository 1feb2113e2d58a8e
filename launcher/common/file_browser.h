// The rules of the file browser drawn inside a window (the builder's setup
// window and the launcher window), used when no system dialog can be shown
// (none installed, it failed to start, or it would open behind a fullscreen
// window): listing a folder with sizes, filtering, quick places and keyboard
// or gamepad navigation. Plain state; a window only draws it and turns keys
// into BrowserKey presses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tesselui {

// One choice of the "Show:" row: the extensions listed (lower case, with
// the dot); none means every file, hidden ones included.
struct BrowserFilter {
  std::string label;
  std::vector<std::string> extensions;
};

// Whether a file of this name is listed: by extension, in any letter case.
// Names that begin with "." are listed only with all files.
bool browser_filter_accepts(const BrowserFilter& filter, const std::string& name);

// "All files".
BrowserFilter all_files_filter();

// The filters for an open-file dialog's patterns ("*.ips"): one named by the
// description (the patterns themselves without one), then all files. A
// pattern that is not "*.ext" (or "*" alone) leaves only all files, so no
// file the dialog would offer is hidden.
std::vector<BrowserFilter> browser_filters_for_patterns(const std::vector<std::string>& patterns,
                                                        const std::string& description);

struct BrowserEntry {
  std::string name;  // ".." for the parent folder
  bool folder = false;
  uint64_t size = 0;  // files only
};

struct BrowserPlace {
  std::string label;
  std::string path;
};

// The folders under which removable media (SD cards, USB sticks) appear on
// this system, in probing order; each sub-folder of one is a medium.
std::vector<std::string> removable_media_bases();
// The media mounted under those bases: the sub-folders of each base, by
// name within a base.
std::vector<std::string> removable_media_under(const std::vector<std::string>& media_bases);

// Home, the EmuDeck-style emulation folders (each of emulation_folders, as
// "Emulation/roms/gba", under home, then under each medium by name), and the
// root of every removable medium; only those that exist.
std::vector<BrowserPlace> browser_places(const std::string& home, const std::vector<std::string>& media_bases,
                                         const std::vector<std::string>& emulation_folders);
// The same for this user's home and this system's media.
std::vector<BrowserPlace> default_browser_places(const std::vector<std::string>& emulation_folders);

// The folder to start in: the folder of the current file, else the first
// existing of the preferred folders, else home, else "/".
std::string browser_start_folder(const std::string& current_file, const std::vector<std::string>& preferred,
                                 const std::string& home);
// The same with the preferred folders taken from the quick places: those
// ending in emulation_folder ("Emulation/roms/gba"), and home from "Home".
std::string browser_start_among(const std::string& current_file, const std::vector<BrowserPlace>& places,
                                const std::string& emulation_folder);

// "512 B", "16.0 KiB", "32.0 MiB", "4.2 GiB".
std::string format_size(uint64_t bytes);

enum class BrowserPane { kFiles, kPlaces };

enum class BrowserKey {
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kFirst,
  kLast,
  kLeft,        // to the quick places
  kRight,       // to the files
  kActivate,    // open the folder or place, or choose the file
  kParent,      // up one folder
  kNextFilter,
  kPrevFilter,
  kCancel,
};

struct BrowserResult {
  enum Kind { kNone, kPicked, kCancelled } kind = kNone;
  std::string path;  // the chosen file, when picked
};

class FileBrowser {
 public:
  // filters: at least one (all files when empty); filter: the one shown first.
  FileBrowser(const std::string& start_folder, std::vector<BrowserFilter> filters, int filter,
              std::vector<BrowserPlace> places);

  BrowserResult press(BrowserKey key);
  // Mouse: a click selects, a double click (or a button) activates.
  void select(int index);
  void select_place(int index);
  BrowserResult activate();
  void set_filter(int filter);
  // Lists path (made absolute); false when it cannot be listed, and the
  // browser stays where it was with a message.
  bool open_folder(const std::string& path);
  // How many rows the window shows; paging and scrolling follow it.
  void set_visible_rows(int rows);
  void scroll(int rows);

  const std::string& folder() const { return folder_; }
  const std::vector<BrowserEntry>& entries() const { return entries_; }
  const std::vector<BrowserPlace>& places() const { return places_; }
  const std::vector<BrowserFilter>& filters() const { return filters_; }
  int selected() const { return selected_; }      // -1 when the list is empty
  // The quick place that holds the folder shown (-1 for none), or the one
  // moved to in the places pane.
  int selected_place() const { return place_; }
  int first_row() const { return first_row_; }
  BrowserPane pane() const { return pane_; }
  int filter() const { return filter_; }
  bool showing_all_files() const { return filters_[filter_].extensions.empty(); }
  const std::string& message() const { return message_; }

 private:
  bool list(const std::string& folder, const std::string& select_name);
  void move(int delta);
  void keep_in_view();
  int place_holding(const std::string& folder) const;

  std::string folder_;
  std::vector<BrowserEntry> entries_;
  std::vector<BrowserPlace> places_;
  std::vector<BrowserFilter> filters_;
  int filter_ = 0;
  BrowserPane pane_ = BrowserPane::kFiles;
  int selected_ = -1;
  int place_ = 0;
  int first_row_ = 0;
  int visible_rows_ = 10;
  std::string message_;
};

// Turns "is this key down" each frame into presses. A held key repeats
// once it has been down for 0.4 s and 20 frames, then every 0.07 s and 4
// frames: counting both keeps one press one press on a slow machine (a
// software renderer, a busy CPU: few long frames) and on a fast one (many
// short frames). Keys already down when a browser appears (the press that
// opened it) count only once released and pressed again.
class BrowserKeyRepeat {
 public:
  // Call first in every frame with the browser shown.
  void start(const FileBrowser* browser);
  // The same with the window's frame number: a browser that was away for a
  // frame counts as appearing anew, even when a new one took the old one's
  // address.
  void start(const FileBrowser* browser, int frame);
  // slot: one per key, below 16.
  bool pressed(int slot, bool is_down, bool repeats, float frame_seconds);
  // Call last in every frame.
  void end_frame() { fresh_ = false; }

 private:
  struct Held {
    int frames = 0;  // -1: down since before the browser appeared
    float seconds = 0.0f;
    float since_repeat = 0.0f;
    int frames_since_repeat = 0;
  };
  const FileBrowser* browser_ = nullptr;
  int frame_ = -2;
  bool fresh_ = false;
  Held held_[16];
};

}  // namespace tesselui
