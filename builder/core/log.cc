/*
 * Opens the file in binary mode, appending or truncating, and flushes after every line it writes.
 */
#include "core/log.h"

#include "common/file_io.h"

namespace thv::builder {

Log::Log(const std::string& path, bool truncate)
    : out_(tesselui::u8_path(path), std::ios::binary | (truncate ? std::ios::trunc : std::ios::app)) {}

void Log::line(const std::string& text) {
  if (!out_.good()) return;
  out_ << text << '\n';
  out_.flush();
}

}  // namespace thv::builder
