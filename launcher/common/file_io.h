// Whole-file reads and crash-safe file replacement for every file the
// launcher writes (settings, bindings, moderation list, memory cards).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace tesselui {

// A filesystem path from UTF-8 text, on every platform. MinGW's library
// reads a narrow string in the ANSI code page (while path::string() writes
// UTF-8); through char8_t it is UTF-8 both ways.
inline std::filesystem::path u8_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// std::fopen for a UTF-8 path (the wide call on Windows, where the narrow
// one reads the ANSI code page).
std::FILE* open_file_utf8(const char* path, const char* mode);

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
