/*
 * Supplies the filters in AssetFilter order, and the folders the browser offers as places; ".bin"
 * appears under both GBA and BIOS filters.
 */
#include "window/file_browser.h"

namespace thv::builder {

std::vector<tesselui::BrowserFilter> asset_filters() {
  return {{"GBA files", {".gba", ".agb", ".bin"}}, {"BIOS files", {".bin", ".rom"}}, tesselui::all_files_filter()};
}

const std::vector<std::string>& asset_emulation_folders() {
  static const std::vector<std::string> folders = {"Emulation/roms/gba", "Emulation/bios"};
  return folders;
}

}  // namespace thv::builder
