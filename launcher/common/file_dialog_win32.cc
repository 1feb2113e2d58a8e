/*
 * Shows the comdlg32 open-file dialog for a FileDialogRequest and turns its result into a
 * FileDialogAnswer: kChosen with a UTF-8 path, kCancelled, or kUnavailable. The request's patterns
 * become the first filter entry, followed by an "All files" entry. default_path either sets the
 * starting folder or pre-fills the file name.
 */
#include <windows.h>
// commdlg.h needs the types of windows.h first.
#include <commdlg.h>

#include <string>
#include <utility>

#include "common/file_dialog.h"
#include "os/wide.h"
#include "tesselui/file_dialog.h"

namespace tesselui {

// The system's open dialog (comdlg32).
FileDialogAnswer run_file_dialog(const FileDialogRequest& r) {
  FileDialogAnswer answer;
  // The filter: pairs of NUL-terminated texts (name, "*.a;*.b"), then NUL.
  std::wstring filter;
  if (!r.patterns.empty()) {
    // With no description, the joined patterns also name the entry, so "*.gba;*.agb" appears
    // twice.
    const std::string pats = joined_patterns(r, ';');
    filter += widen(r.description.empty() ? pats : r.description);
    filter += L'\0';
    filter += widen(pats);
    filter += L'\0';
  }
  filter += widen("All files");
  filter += L'\0';
  filter += L"*.*";
  filter += L'\0';
  // A second NUL after the last pair ends the list; the wstring keeps the embedded NULs, so
  // c_str() reaches every pair.
  filter += L'\0';

  std::wstring file(32768, L'\0');
  std::wstring initial_dir;
  if (!r.default_path.empty()) {
    const std::wstring def = widen(r.default_path);
    const DWORD attrs = ::GetFileAttributesW(def.c_str());
    // An existing folder becomes the starting folder. Any other path is pre-filled as the file
    // name, but only when it fits in the buffer.
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
      initial_dir = def;
    else if (def.size() < file.size())
      file.replace(0, def.size(), def);
  }
  const std::wstring title = widen(r.title);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = ::GetActiveWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initial_dir.empty() ? nullptr : initial_dir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!::GetOpenFileNameW(&ofn)) {
    // No extended error: the user cancelled; else the dialog could not run.
    answer.outcome = ::CommDlgExtendedError() == 0 ? FileDialogAnswer::kCancelled : FileDialogAnswer::kUnavailable;
    return answer;
  }
  // Cutting at the first NUL keeps the unused tail of the buffer out of the narrowed path.
  file.resize(wcsnlen(file.c_str(), file.size()));
  if (file.empty()) {
    answer.outcome = FileDialogAnswer::kCancelled;
    return answer;
  }
  answer.outcome = FileDialogAnswer::kChosen;
  answer.path = narrow(file);
  return answer;
}

}  // namespace tesselui
