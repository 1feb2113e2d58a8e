// Whole-file reads and crash-safe file replacement for every file the
// launcher writes (settings, bindings, moderation list, memory cards).
#pragma once

#include <string>
#include <string_view>

namespace tesselui {

enum class ReadStatus {
  kOk,
  kMissing,     // the file does not exist
  kUnreadable,  // it exists (or may) but could not be read
};

// Reads the whole file into *out (cleared first).
ReadStatus read_whole_file(const char* path, std::string* out);

// Replaces the file at path with data: writes a temporary file in the same
// folder, flushes it, then renames it over the old one, so readers see
// either the old or the new file and never a truncated one. A symbolic
// link is followed and its target replaced; an existing file keeps its
// permission bits. Returns false (and leaves the old file) on any failure.
bool write_file_atomic(const char* path, std::string_view data);

// The absolute form of path (links resolved where the system does that);
// path itself when the system cannot tell.
std::string absolute_file_path(const char* path);

}  // namespace tesselui
