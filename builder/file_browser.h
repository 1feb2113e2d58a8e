// The rules of the file browser drawn inside the setup window, used when no
// system dialog can be shown (none installed, it failed to start, or it
// would open behind a fullscreen window): listing a folder with sizes,
// filtering, quick places and keyboard or gamepad navigation. Plain state;
// the window only draws it and turns keys into BrowserKey presses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace thv::builder {

enum class BrowserFilter { kGbaFiles, kBiosFiles, kAllFiles };

// "GBA files", "BIOS files", "All files".
const char* browser_filter_label(BrowserFilter filter);
// Whether a file of this name is listed: by extension, in any letter case.
// Names that begin with "." are listed only with all files.
bool browser_filter_accepts(BrowserFilter filter, const std::string& name);

struct BrowserEntry {
  std::string name;  // ".." for the parent folder
  bool folder = false;
  uint64_t size = 0;  // files only
};

struct BrowserPlace {
  std::string label;
  std::string path;
};

// Home, the emulation folders the search looks in (the home folder's and
// each medium's), and the root of every removable medium, in the search's
// order; only those that exist.
std::vector<BrowserPlace> browser_places(const std::string& home, const std::vector<std::string>& media_bases);
std::vector<BrowserPlace> default_browser_places();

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
  FileBrowser(const std::string& start_folder, BrowserFilter filter, std::vector<BrowserPlace> places);

  BrowserResult press(BrowserKey key);
  // Mouse: a click selects, a double click (or a button) activates.
  void select(int index);
  void select_place(int index);
  BrowserResult activate();
  void set_filter(BrowserFilter filter);
  // Lists path (made absolute); false when it cannot be listed, and the
  // browser stays where it was with a message.
  bool open_folder(const std::string& path);
  // How many rows the window shows; paging and scrolling follow it.
  void set_visible_rows(int rows);
  void scroll(int rows);

  const std::string& folder() const { return folder_; }
  const std::vector<BrowserEntry>& entries() const { return entries_; }
  const std::vector<BrowserPlace>& places() const { return places_; }
  int selected() const { return selected_; }      // -1 when the list is empty
  // The quick place that holds the folder shown (-1 for none), or the one
  // moved to in the places pane.
  int selected_place() const { return place_; }
  int first_row() const { return first_row_; }
  BrowserPane pane() const { return pane_; }
  BrowserFilter filter() const { return filter_; }
  const std::string& message() const { return message_; }

 private:
  bool list(const std::string& folder, const std::string& select_name);
  void move(int delta);
  void keep_in_view();
  int place_holding(const std::string& folder) const;

  std::string folder_;
  std::vector<BrowserEntry> entries_;
  std::vector<BrowserPlace> places_;
  BrowserFilter filter_;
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
  bool fresh_ = false;
  Held held_[16];
};

}  // namespace thv::builder
