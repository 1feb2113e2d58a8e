// The open-file dialog behind tesselui_open_file_dialog. On POSIX systems it
// is a helper program: zenity, else kdialog, started with an argument vector.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tesselui {

struct FileDialogRequest {
  std::string title;
  std::string default_path;  // empty: the program's own choice
  std::vector<std::string> patterns;
  std::string description;
};

// The chosen path, or nullopt on cancel or when no dialog program exists
// (said once per process on standard error).
std::optional<std::string> open_file_dialog(const FileDialogRequest& request);

// The same, telling a cancel from a dialog that could not be shown, so a
// caller can offer a picker of its own instead.
struct FileDialogAnswer {
  enum Outcome { kChosen, kCancelled, kUnavailable } outcome = kUnavailable;
  std::string path;  // when chosen
};
// Unavailable: no dialog program, or it could not be started, was killed or
// ended with a status other than 0 (chosen) and 1 (cancelled; zenity also
// ends with 1 when it cannot open the display).
FileDialogAnswer run_file_dialog(const FileDialogRequest& request);

// The patterns joined by sep.
std::string joined_patterns(const FileDialogRequest& request, char sep);

// The helper programs' argument vectors (POSIX), exposed for tests.
std::vector<std::string> zenity_args(const FileDialogRequest& request);
std::vector<std::string> kdialog_args(const FileDialogRequest& request);

}  // namespace tesselui
