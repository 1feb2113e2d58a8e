// The three folders the builder works with and every location derived from
// them. Resolved once at start-up and never changed.
#pragma once

#include <filesystem>
#include <string>

#include "common/file_io.h"

namespace thv::builder {

struct Paths {
  std::string sources;    // the game's build sources (only read)
  std::string data;       // per-user data folder; everything written lies below
  std::string toolchain;  // bundled toolchain next to the program; empty: the host's tools

  std::string work_src() const;     // data/src: the work copy the build runs in
  std::string saves_dir() const;    // data/saves
  std::string stamp_file() const;   // data/build.stamp
  std::string log_file() const;     // data/build.log
  std::string game_binary() const;  // data/src/build/<project>
};

// A file "exists" when its status query reports any type but "not found";
// an error in the query counts as absent.
bool path_exists(const std::filesystem::path& p);
bool path_exists(const std::string& utf8);

// Every path of the builder is UTF-8 text; this makes it a filesystem path.
using tesselui::u8_path;

// path made absolute from the current folder, lexically: "." parts go,
// ".." parts stay (through a link they are not the parent). "" stays "".
std::string absolute_path(const std::string& path);

// Resolves the folders from the program's location and the environment.
// argv0 may be null. Never fails; creates nothing.
Paths default_paths(const char* argv0);

// The steps of default_paths after the program folder is known.
Paths paths_for_program_folder(const std::filesystem::path& program_folder);

// The program folder: the executable's parent; else argv0 made absolute;
// else the current directory (empty if even that fails).
std::filesystem::path program_folder(const std::string& exe_path, const char* argv0);

// Puts the toolchain's programs first on PATH and sets CC/CXX, so every
// child process started later uses them. Does nothing without a toolchain.
void use_bundled_toolchain(const Paths& paths);

// Install prefix of the SDL2 development files inside the toolchain folder.
std::filesystem::path sdl2_prefix(const Paths& paths);

// An already built recompiler, or "" when there is none.
std::string find_recompiler(const Paths& paths);

}  // namespace thv::builder
