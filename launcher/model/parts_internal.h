// Internals of the launcher model shared by its source files and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>

#include "model/record.h"

namespace tesselui {

// The console a game record describes (by platform code, else by system
// name); null when the launcher knows nothing about it.
const LauncherConsole* console_for_game(const RecompLauncherCGame* game);

// Brings settings that the host or the settings file may hold out of range
// back into the choices the panels offer; then settles the renderer.
void repair_settings(LauncherModel* m);

// Picks the ROM at start-up: the host's path when it opens, else the
// remembered one; then identifies it.
void select_initial_rom(LauncherModel* m, const char* host_rom);

// Writes the remembered-ROM files for a recognised cartridge ROM.
void remember_rom(const LauncherModel* m);

// Copies text into a fixed array, cut to fit and always terminated.
void copy_text(char* dst, size_t size, const char* src);

// Lets go of the shared setup-job record when m owns it: a worker still
// running finishes into the record and its result is dropped.
void setup_jobs_detach(const LauncherModel* m);

}  // namespace tesselui

// Helpers of the ROM module, with the names the launcher uses for them.
// folder + "/" + name unless name is already a path; 0 when empty or too long.
int lm_cache_candidate_path(const char* folder, const char* name, char* out, size_t size);
// File name parts equal ignoring ASCII case; false when either is empty.
bool lm_same_cache_name(const char* a, const char* b);
// The first remembered ROM (next to the current folder, then the program's
// folder) that names a readable file; out holds 1024 bytes.
int lm_try_cached_rom_name(const char* name, char* out);
// The whole file, or false; an empty file gives an empty buffer.
struct LmFile {
  std::unique_ptr<uint8_t[]> data;  // at least one byte
  size_t size = 0;
};
bool lm_read_whole_file(const char* path, LmFile* out);
