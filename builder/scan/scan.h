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

// Fills the empty paths of assets with the first matching file in walk order.
void scan_for_assets(const std::vector<std::string>& roots, Assets& assets);
// The same with another entry budget (tests).
void scan_for_assets(const std::vector<std::string>& roots, Assets& assets, int entry_budget);

}  // namespace thv::builder
