#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/file_dialog.h"
#include "tesselui/file_dialog.h"

extern char** environ;

namespace tesselui {
namespace {

// An executable file named name in a folder of PATH.
bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || !*path) return false;
  std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about
    // "dir + "/" + name" once this is inlined.
    std::string file = end > start ? list.substr(start, end - start) : std::string(".");
    file.append(1, '/').append(name);
    if (::access(file.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs args with standard output into a pipe; standard error stays ours,
// so the helper's own complaints (no display, ...) reach the user.
// Returns the exit status (-1 when it could not run) and its output.
int run_capture(const std::vector<std::string>& args, std::string& out) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = ::posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    return -1;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

FileDialogAnswer run_file_dialog(const FileDialogRequest& request) {
  std::vector<std::string> args;
  if (on_path("zenity")) {
    args = zenity_args(request);
  } else if (on_path("kdialog")) {
    args = kdialog_args(request);
  } else {
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
      std::fprintf(stderr,
                   "launcher: no file dialog program found (install zenity or kdialog)\n");
    return {};
  }
  std::string out;
  const int status = run_capture(args, out);
  if (status != 0) return {status == 1 ? FileDialogAnswer::kCancelled : FileDialogAnswer::kUnavailable, ""};
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  if (out.empty()) return {FileDialogAnswer::kCancelled, ""};
  return {FileDialogAnswer::kChosen, out};
}

}  // namespace tesselui
