/*
 * Walks a folder tree depth-first with POSIX directory streams. walk_tree opens the root, trims
 * its trailing slashes into Walker::path_ and hands the descriptor to Walker::walk, which recurses
 * with openat relative to each open folder. path_ is one buffer shared by every level: each entry
 * is appended after the parent's length and cut back before the level returns. Each entry's kind
 * comes from d_type, with fstatat filling gaps. The visitor's answer decides whether to descend,
 * skip or stop, and a stop or error ends every enclosing level.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scan/dir_walk.h"

namespace thv::builder {
namespace {

class Walker {
 public:
  explicit Walker(WalkVisitor& v) : visitor_(v) {}

  // Walks the open folder fd (taken over) whose path is in path_.
  WalkResult walk(int fd, int depth) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      ::close(fd);
      return WalkResult::kError;
    }
    const size_t base_len = path_.size();
    WalkResult result = WalkResult::kDone;
    for (;;) {
      // readdir returns null both at the end of the listing and on failure; only a non-zero errno,
      // reset before the call, tells them apart.
      errno = 0;
      dirent* de = ::readdir(dir);
      if (!de) {
        if (errno != 0) result = WalkResult::kError;
        break;
      }
      const char* name = de->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      path_.resize(base_len);
      // A root of "/" already ends in a slash, so no second one is added.
      if (base_len == 0 || path_.back() != '/') path_ += '/';
      path_ += name;

      EntryKind kind = EntryKind::kOther;
      bool is_link = de->d_type == DT_LNK;
      bool size_known = false;
      uint64_t size = 0;
      struct stat st;
      if (de->d_type == DT_DIR) {
        kind = EntryKind::kFolder;
      } else if (de->d_type == DT_REG || de->d_type == DT_LNK || de->d_type == DT_UNKNOWN) {
        // Links count as what they point at; a broken or looping link is
        // neither a folder nor a file.
        if (de->d_type == DT_UNKNOWN) {
          struct stat lst;
          // With no d_type, only a no-follow stat can tell whether the name is a link, which
          // decides below whether it may be descended.
          if (::fstatat(::dirfd(dir), name, &lst, AT_SYMLINK_NOFOLLOW) == 0) is_link = S_ISLNK(lst.st_mode);
        }
        // A known regular file is stat'ed without following; links and unknown entries are
        // followed so they take the kind of their target.
        const int flags = de->d_type == DT_REG ? AT_SYMLINK_NOFOLLOW : 0;
        if (::fstatat(::dirfd(dir), name, &st, flags) == 0) {
          if (S_ISDIR(st.st_mode)) {
            kind = EntryKind::kFolder;
          } else if (S_ISREG(st.st_mode)) {
            kind = EntryKind::kRegularFile;
            size_known = true;
            size = static_cast<uint64_t>(st.st_size);
          }
        } else if (de->d_type == DT_REG) {
          kind = EntryKind::kRegularFile;  // vanished or unreadable: no size
        }
      }

      // entry.path refers to path_, which is overwritten by the next entry, so a visitor must copy
      // it to keep it.
      const WalkEntry entry{path_, name, depth, kind, size_known, size};
      const WalkAction action = visitor_.visit(entry);
      if (action == WalkAction::kStop) {
        result = WalkResult::kStopped;
        break;
      }
      // A link to a folder is reported as a folder but is never descended.
      if (kind != EntryKind::kFolder || is_link || action == WalkAction::kSkipFolder) continue;

      // With O_NOFOLLOW the open fails if the name has become a link since it was listed, so a
      // link is never entered here.
      const int sub = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) {
        if (errno == EACCES || errno == EPERM) continue;  // not allowed in: skip it
        result = WalkResult::kError;
        break;
      }
      // The new descriptor is taken over by the nested walk and closed by its closedir; any result
      // other than kDone ends this level too.
      const WalkResult r = walk(sub, depth + 1);
      if (r != WalkResult::kDone) {
        result = r;
        break;
      }
    }
    ::closedir(dir);
    path_.resize(base_len);
    return result;
  }

  std::string path_;

 private:
  WalkVisitor& visitor_;
};

}  // namespace

WalkResult walk_tree(const std::string& root, WalkVisitor& visitor) {
  const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WalkResult::kNoRoot;
  Walker w(visitor);
  w.path_ = root;
  while (w.path_.size() > 1 && w.path_.back() == '/') w.path_.pop_back();
  return w.walk(fd, 0);
}

}  // namespace thv::builder
