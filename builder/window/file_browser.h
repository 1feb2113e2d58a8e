// The setup window's side of the shared in-window file browser
// (common/file_browser.h): its filters and quick places.
#pragma once

#include <string>
#include <vector>

#include "common/file_browser.h"

namespace thv::builder {

using tesselui::BrowserPlace;
using tesselui::BrowserResult;
using tesselui::FileBrowser;

// The setup window's filters, in the order Tab goes through them.
enum AssetFilter { kGbaFiles = 0, kBiosFiles = 1, kAllFiles = 2 };
// "GBA files" (.gba .agb .bin), "BIOS files" (.bin .rom), "All files".
std::vector<tesselui::BrowserFilter> asset_filters();

// The folders where the search looks for the ROM and the BIOS.
const std::vector<std::string>& asset_emulation_folders();

}  // namespace thv::builder
