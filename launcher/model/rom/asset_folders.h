// Where the launcher finds its fonts and pictures. A relative asset path
// ("assets/img/pad.tga") is tried, file by file, in:
//   1. the folder the host named (recomp_launcher_set_asset_dir), which
//      holds fonts/ and img/ itself;
//   2. the program's folder, as the launcher has always looked;
//   3. share/tesselui/assets beside the program's folder, for a host
//      installed into the same prefix as the library;
//   4. the installed library's data folder, written into the library when
//      it is installed (empty in the build tree).
// A file of the game's own beside the program thus wins over the library's
// generic one, and a host built against an installed library needs no
// copy of the assets.
#pragma once

#include <string>
#include <vector>

namespace tesselui {

// The places tried for rel, in order; an absolute rel is the only one.
std::vector<std::string> asset_candidates(const std::string& rel);

// The first candidate that exists; with none, the one in the program's
// folder, so a failure names the usual place.
std::string find_asset(const std::string& rel);

// The host's folder; null or "" forgets it.
void set_host_asset_folder(const char* folder);

// The installed library's data folder ("" when not installed).
std::string installed_asset_folder();

// Replaces the installed data folder for this process (tests); null
// restores the one written at install time.
void set_installed_asset_folder_for_testing(const char* folder);

}  // namespace tesselui
