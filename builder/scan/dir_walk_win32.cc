/*
 * Walks a folder tree depth-first with Win32 find handles. walk_tree checks that the root is a
 * folder, trims trailing separators except a drive root's, opens a listing of "path\*" and passes
 * its first entry to Walker::walk. walk handles that entry and each one FindNextFileW returns,
 * recursing into folders through open_listing on the shared path_ buffer, which each level extends
 * and cuts back to its own length. Reparse points are judged by their target and never descended.
 * The visitor's answer decides whether to descend, skip or stop, and the caller closes each find
 * handle after the walk of that folder ends.
 */
#include <windows.h>

#include "os/wide.h"
#include "scan/dir_walk.h"

namespace thv::builder {
namespace {

using tesselui::narrow;
using tesselui::widen;

bool is_separator(char c) { return c == '\\' || c == '/'; }

class Walker {
 public:
  explicit Walker(WalkVisitor& v) : visitor_(v) {}

  // Walks the folder whose path is in path_; first is its first entry.
  WalkResult walk(HANDLE find, WIN32_FIND_DATAW& fd, int depth) {
    const size_t base_len = path_.size();
    WalkResult result = WalkResult::kDone;
    // The first pass handles the entry FindFirstFileExW already put in fd; later passes fetch the
    // next one, and the loop ends when FindNextFileW fails.
    for (bool have = true; have; have = ::FindNextFileW(find, &fd)) {
      const wchar_t* w = fd.cFileName;
      if (w[0] == L'.' && (w[1] == L'\0' || (w[1] == L'.' && w[2] == L'\0'))) continue;
      const std::string name = narrow(w);
      path_.resize(base_len);
      if (path_.empty() || !is_separator(path_.back())) path_ += '\\';
      path_ += name;

      const bool is_link = (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      DWORD attrs = fd.dwFileAttributes;
      // The size is split into high and low 32-bit words.
      uint64_t size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
      bool size_known = true;
      if (is_link) {
        // A link counts as what it points at; a broken one is neither.
        WIN32_FILE_ATTRIBUTE_DATA target;
        // GetFileAttributesExW follows the link; the reparse bit is cleared so the target's own
        // folder or file bits decide the kind.
        if (::GetFileAttributesExW(widen(path_).c_str(), GetFileExInfoStandard, &target)) {
          attrs = target.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT);
          size = (static_cast<uint64_t>(target.nFileSizeHigh) << 32) | target.nFileSizeLow;
        } else {
          // A broken link keeps only the reparse bit, which makes it kOther with no size below.
          attrs = FILE_ATTRIBUTE_REPARSE_POINT;
          size_known = false;
        }
      }
      EntryKind kind = EntryKind::kOther;
      if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
        kind = EntryKind::kFolder;
        size_known = false;
        size = 0;
      } else if (!(attrs & (FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT))) {
        kind = EntryKind::kRegularFile;
      } else {
        size_known = false;
        size = 0;
      }

      const WalkEntry entry{path_, name.c_str(), depth, kind, size_known, size};
      const WalkAction action = visitor_.visit(entry);
      if (action == WalkAction::kStop) {
        result = WalkResult::kStopped;
        break;
      }
      if (kind != EntryKind::kFolder || is_link || action == WalkAction::kSkipFolder) continue;

      WIN32_FIND_DATAW sub_fd;
      HANDLE sub = open_listing(sub_fd);
      if (sub == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        // ERROR_FILE_NOT_FOUND means the listing found nothing, so the folder is passed over like
        // one that may not be entered.
        if (e == ERROR_ACCESS_DENIED || e == ERROR_FILE_NOT_FOUND) continue;  // not allowed in, or empty
        result = WalkResult::kError;
        break;
      }
      const WalkResult r = walk(sub, sub_fd, depth + 1);
      ::FindClose(sub);
      if (r != WalkResult::kDone) {
        result = r;
        break;
      }
    }
    // After the loop, only ERROR_NO_MORE_FILES from the last FindNextFileW means the folder was
    // listed to its end; any other error means the listing failed part way.
    if (result == WalkResult::kDone && ::GetLastError() != ERROR_NO_MORE_FILES) result = WalkResult::kError;
    path_.resize(base_len);
    return result;
  }

  // Starts the listing of the folder at path_.
  HANDLE open_listing(WIN32_FIND_DATAW& fd) const {
    std::string pattern = path_;
    if (pattern.empty() || !is_separator(pattern.back())) pattern += '\\';
    pattern += '*';
    // FindExInfoBasic leaves out short names, and FIND_FIRST_EX_LARGE_FETCH asks for larger
    // batches per call.
    return ::FindFirstFileExW(widen(pattern).c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  }

  std::string path_;

 private:
  WalkVisitor& visitor_;
};

}  // namespace

WalkResult walk_tree(const std::string& root, WalkVisitor& visitor) {
  const DWORD attrs = ::GetFileAttributesW(widen(root).c_str());
  // A missing root and a root that is a file both give kNoRoot.
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return WalkResult::kNoRoot;
  Walker w(visitor);
  w.path_ = root;
  // Trailing separators go, except the one of a drive root ("C:\").
  while (w.path_.size() > 1 && is_separator(w.path_.back()) &&
         !(w.path_.size() == 3 && w.path_[1] == ':'))
    w.path_.pop_back();
  WIN32_FIND_DATAW fd;
  HANDLE find = w.open_listing(fd);
  if (find == INVALID_HANDLE_VALUE) {
    // A drive root has no "." entry, so an empty one lists nothing at all.
    return ::GetLastError() == ERROR_FILE_NOT_FOUND ? WalkResult::kDone : WalkResult::kNoRoot;
  }
  // The first entry is already in fd, and the handle is closed after the walk.
  const WalkResult r = w.walk(find, fd, 0);
  ::FindClose(find);
  return r;
}

}  // namespace thv::builder
