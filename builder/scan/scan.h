// Finding the user's ROM and BIOS in the places emulator users keep them.
// A file is recognised by its exact size, then by its SHA-1; never by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stamp.h"

namespace thv::builder {

constexpr uint64_t kRomSize = 32u * 1024 * 1024;
constexpr uint64_t kBiosSize = 16u * 1024;
constexpr int kScanEntryBudget = 200000;
constexpr int kScanDepthLimit = 4;

// Appends folder when it is a folder now (links followed).
void add_if_dir(std::vector<std::string>& list, const std::string& folder);

// The emulation folders in the home folder, on removable media, then
// Downloads, Documents, Desktop and the home folder itself.
std::vector<std::string> default_search_roots();

// The same for a given home ("" for none) and media base folders, each of
// whose sub-folders is a medium to probe.
std::vector<std::string> search_roots_for(const std::string& home, const std::vector<std::string>& media_bases);

// The media base folders of this system, in probing order.
std::vector<std::string> default_media_bases();

// A file the search passed over that a person may have meant as the ROM or
// the BIOS: one named like the game, or in an emulation folder one of about
// a cartridge's size (or the BIOS's), or an archive. Only files of a path
// that is still missing are kept, a few per role, best first.
struct SeenFile {
  std::string path;
  bool bios = false;  // else the ROM
  bool archive = false;
  uint64_t size = 0;
};
constexpr size_t kSeenPerRole = 3;
// Larger files are no dump a person would mean (and would be slow to judge).
constexpr uint64_t kSeenSizeLimit = 64u * 1024 * 1024;

// Fills the empty paths of assets with the first matching file in walk order.
void scan_for_assets(const std::vector<std::string>& roots, Assets& assets);
// The same, also keeping the likely files that did not match.
void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, std::vector<SeenFile>& seen);
// The same with another entry budget (tests).
void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, int entry_budget);

}  // namespace thv::builder
