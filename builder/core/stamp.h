// The user's ROM and BIOS, the proof that a file is the expected one, and
// the build stamp that records what the game was built from.
#pragma once

#include <string>

#include "core/paths.h"

namespace thv::builder {

struct Assets {
  std::string rom;   // empty: still to be found
  std::string bios;
};

// Hashes the whole file into out_hex (40 lowercase hex digits; empty when
// the file cannot be read or is empty). True only when expected is non-null
// and equals out_hex exactly.
bool verify_sha1(const std::string& path, const char* expected, std::string& out_hex);

// "version=..\nrom=..\nbios=..\n" for the files named in assets.
std::string stamp_expected(const Assets& assets);

// Records the build; replaces the stamp atomically. Failures leave no stamp.
void stamp_write(const Paths& paths, const Assets& assets);

// The stamp begins with the expected stamp text of these files.
bool stamp_ok(const Paths& paths, const Assets& assets);

// Fills assets from the stamp's path lines; true when both are non-empty
// and name existing files.
bool stamp_read_assets(const Paths& paths, Assets& assets);

// The game executable exists and the stamp is fresh for these files.
bool ready_to_play(const Paths& paths, const Assets& assets);

// Start-up: empty paths of `assets` take the ones the stamp records, when
// the stamp names two existing files.
void fill_from_stamp(const Paths& paths, Assets& assets);

}  // namespace thv::builder
