// File access for the recompiler. Paths are taken as they come (UTF-8 byte
// strings); nothing here goes through a shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace agbx {

// Reads a whole regular file of at most max_size bytes. On failure returns
// false with the reason (the system's text, or a size complaint) in err.
bool read_file(const std::string& path, std::uintmax_t max_size, std::string& out, std::string& err);

// Size of a regular file, or false with the reason in err.
bool regular_file_size(const std::string& path, std::uintmax_t& size, std::string& err);

enum class WriteResult { kUnchanged, kWritten, kFailed };

// Writes text to path unless the file already holds exactly that text, so an
// unchanged output keeps its modification time and nothing recompiles. The
// new content goes to a temporary file first and is renamed into place.
WriteResult write_if_changed(const std::string& path, const std::string& text, std::string& err);

}  // namespace agbx
