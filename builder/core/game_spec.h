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
  // What the accepted ROM looks like, for saying why another file is wrong.
  unsigned long long rom_size;  // bytes
  const char* rom_title;        // cartridge header title at 0xA0, NULs dropped
  const char* rom_game_code;    // cartridge header game code at 0xAC
};

const GameSpec& game_spec();

}  // namespace thv::builder
