/*
 * POSIX versions of the file helpers: whole-file reads over raw descriptors, and atomic
 * replacement that writes a uniquely named temporary beside the target, syncs it and renames it
 * over the target. The process id plus a process-wide counter keep temporary names distinct. After
 * each successful replacement, leftover temporaries of that target whose writers no longer exist
 * are deleted.
 */
#include "common/file_io.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tesselui {

std::FILE* open_file_utf8(const char* path, const char* mode) { return std::fopen(path, mode); }

ReadStatus read_whole_file(const char* path, std::string* out) {
  out->clear();
  if (!path || !*path) return ReadStatus::kMissing;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  // Only ENOENT counts as missing; every other open error gives kUnreadable, which the ini writer
  // takes as a reason not to replace the file.
  if (fd < 0) return (errno == ENOENT) ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out->clear();
      return ReadStatus::kUnreadable;
    }
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadStatus::kOk;
}

namespace {

bool write_all(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop advances by n until none are left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::atomic<unsigned> g_temp_counter{0};

// Temporaries are named "<file>.tmp<pid>.<n>". One whose writer was killed
// stays behind; the next successful write of the same file removes those
// whose process is gone (a live writer's temporary is left alone).
void remove_orphaned_temps(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const pid_t self = ::getpid();
  while (const dirent* e = ::readdir(dir)) {
    const char* name = e->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
    const char* p = name + prefix.size();
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(p, &end, 10);
    // Only names of the form prefix, digits, '.', digits qualify, for example "c.ini.tmp4121.7";
    // temporaries of this process are skipped.
    if (end == p || *end != '.' || errno != 0 || pid <= 0 || pid == self) continue;
    const char* n = end + 1;
    if (!*n || std::strspn(n, "0123456789") != std::strlen(n)) continue;
    // Signal 0 only probes the process. A name is removed only when the probe fails with ESRCH, so
    // EPERM (a process of another user) keeps the file.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), name, 0);
  }
  ::closedir(dir);
}

}  // namespace

bool write_file_atomic(const char* path, std::string_view data) {
  if (!path || !*path) return false;
  std::string target = path;
  // Replace the file a link points at, not the link itself.
  struct stat lst;
  // A dangling link makes realpath fail, and the write is refused.
  if (::lstat(path, &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(path, resolved)) return false;
    target = resolved;
  }
  struct stat st;
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) return false;

  std::string temp;
  int fd = -1;
  // O_EXCL fails on a name that is already taken. EEXIST moves on to the next counter value; any
  // other error, or 100 collisions, gives up.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(::getpid()), g_temp_counter.fetch_add(1));
    temp = target + suffix;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = write_all(fd, data);
  // EPERM is tolerated: when the old file's mode cannot be copied, the new file keeps the mode it
  // was created with.
  if (ok && existed) ok = ::fchmod(fd, st.st_mode & 07777) == 0 || errno == EPERM;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  // fsync before rename keeps the renamed file from appearing with missing data after a crash.
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  remove_orphaned_temps(target);
  return true;
}

std::string absolute_file_path(const char* path) {
  char full[PATH_MAX];
  return ::realpath(path, full) ? std::string(full) : std::string(path);
}

}  // namespace tesselui
