// The parts of the open-file dialog that every platform shares: the answer
// as an optional path, and the C entry point.
#include "common/file_dialog.h"

#include <string>

#include "tesselui/file_dialog.h"

namespace tesselui {

std::optional<std::string> open_file_dialog(const FileDialogRequest& request) {
  FileDialogAnswer a = run_file_dialog(request);
  if (a.outcome != FileDialogAnswer::kChosen) return std::nullopt;
  return std::move(a.path);
}

}  // namespace tesselui

extern "C" const char* tesselui_open_file_dialog(const char* title, const char* default_path, int pattern_count,
                                                 const char* const* patterns, const char* description) {
  tesselui::FileDialogRequest r;
  if (title) r.title = title;
  if (default_path) r.default_path = default_path;
  for (int i = 0; patterns && i < pattern_count; ++i)
    if (patterns[i]) r.patterns.push_back(patterns[i]);
  if (description) r.description = description;
  static thread_local std::string chosen;
  const std::optional<std::string> path = tesselui::open_file_dialog(r);
  if (!path) return nullptr;
  chosen = *path;
  return chosen.c_str();
}
