// The search as the player meets it: the ROM and BIOS by size and SHA-1,
// then what to make of the likely files that did not match. A ZIP holding the
// right file is unpacked into the data folder and used; every other likely
// file is named with the reason it is not the one.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/stamp.h"

namespace thv::builder {

// One likely file the search saw, and what it is.
struct SeenNote {
  std::string path;
  bool bios = false;  // meant as the BIOS, else the ROM
  std::string text;   // the diagnosis sentence, or what was unpacked from it
  bool unpacked = false;  // an archive whose file is now the found one
};

struct SearchOutcome {
  Assets found;
  std::vector<SeenNote> seen;  // only for paths still missing, and unpacked archives
};

// Searches roots for the empty paths of given; an empty data folder unpacks
// nothing.
SearchOutcome search_assets(const Paths& paths, const Assets& given, const std::vector<std::string>& roots);
// The same over default_search_roots().
SearchOutcome search_assets(const Paths& paths, const Assets& given);

}  // namespace thv::builder
