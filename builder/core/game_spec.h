// The one game this builder builds.
#pragma once

namespace thv::builder {

struct GameSpec {
  const char* title;
  const char* project;        // CMake target and base name of the game executable
  const char* data_dir_name;  // per-user data folder
  const char* rom_sha1;       // 40 lowercase hex digits of the accepted ROM dump
  const char* bios_sha1;      // and of the accepted GBA BIOS
  const char* config_file;    // recompiler configuration at the top of the sources
  const char* save_file;
  const char* app_version;    // a new value makes every earlier build stale
};

const GameSpec& game_spec();

}  // namespace thv::builder
