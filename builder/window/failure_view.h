// What the setup window shows of a failed build, apart from drawing it: the
// error, the log path once, the end of the build log (a handheld player has
// no other way to read it) and the text a copy button puts on the clipboard.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace thv::builder {

struct FailureView {
  std::string error;
  bool show_log_path = false;  // the error does not already name the log
  std::vector<std::string> log_tail;
  std::string clipboard;       // the log path and the error, one a line
};

constexpr size_t kLogTailLines = 60;

// The last max_lines lines of the file at path (of its last 64 KiB at most);
// empty when it cannot be read.
std::vector<std::string> read_log_tail(const std::string& path, size_t max_lines);

FailureView failure_view(const std::string& error, const std::string& log_path, size_t max_lines = kLogTailLines);

}  // namespace thv::builder
