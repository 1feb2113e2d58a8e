// The parts of the open-file dialog that every platform shares: the answer
// as an optional path, the helper programs' arguments, and the C entry point.
#include "common/file_dialog.h"

#include <string>
#include <vector>

#include "tesselui/file_dialog.h"

namespace tesselui {

std::string joined_patterns(const FileDialogRequest& r, char sep) {
  std::string s;
  for (const std::string& p : r.patterns) {
    if (!s.empty()) s += sep;
    s += p;
  }
  return s;
}

std::vector<std::string> zenity_args(const FileDialogRequest& r) {
  std::vector<std::string> args = {"zenity", "--file-selection"};
  if (!r.title.empty()) args.push_back("--title=" + r.title);
  if (!r.default_path.empty()) args.push_back("--filename=" + r.default_path);
  // zenity's filter is "NAME | PATTERN PATTERN ...".
  if (!r.patterns.empty()) {
    const std::string pats = joined_patterns(r, ' ');
    args.push_back("--file-filter=" + (r.description.empty() ? pats : r.description) + " | " + pats);
  }
  return args;
}

std::vector<std::string> kdialog_args(const FileDialogRequest& r) {
  std::vector<std::string> args = {"kdialog"};
  if (!r.title.empty()) args.insert(args.end(), {"--title", r.title});
  // The start folder is positional and comes before the filter.
  args.push_back("--getopenfilename");
  args.push_back(r.default_path.empty() ? "." : r.default_path);
  // KDE's filter is "PATTERN PATTERN ...|NAME".
  if (!r.patterns.empty()) args.push_back(joined_patterns(r, ' ') + (r.description.empty() ? "" : "|" + r.description));
  return args;
}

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
