#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/process.h"

extern char** environ;

namespace thv::builder::process {
namespace {

std::vector<char*> to_argv(const std::vector<std::string>& args) {
  std::vector<char*> v;
  v.reserve(args.size() + 1);
  for (const std::string& a : args) v.push_back(const_cast<char*>(a.c_str()));
  v.push_back(nullptr);
  return v;
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return 1;  // the exit code cannot be read
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

// out_fd: the child's standard output and error (-1: the null device).
// Returns the pid, or -1 with errno set by the failing call.
pid_t spawn(const std::vector<std::string>& args, int out_fd, int& err) {
  if (args.empty()) {
    err = ENOENT;
    return -1;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
    posix_spawn_file_actions_adddup2(&fa, out_fd, 2);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
  }
  std::vector<char*> argv = to_argv(args);
  pid_t pid = -1;
  err = ::posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return err == 0 ? pid : -1;
}

}  // namespace

int run_piped(const std::vector<std::string>& argv, const std::function<void(const char*, size_t)>& on_output) {
  int fds[2];
  // Close-on-exec on both ends: only this child gets the write end (as its
  // standard output), so the pipe ends exactly when the child and its own
  // children are done, even when other threads start processes meanwhile.
  if (::pipe2(fds, O_CLOEXEC) != 0) return kCouldNotStart;
  int err = 0;
  const pid_t pid = spawn(argv, fds[1], err);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return kCouldNotStart;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    on_output(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  return wait_for(pid);
}

int run_silent(const std::vector<std::string>& argv) {
  int err = 0;
  const pid_t pid = spawn(argv, -1, err);
  return pid < 0 ? kCouldNotStart : wait_for(pid);
}

int spawn_and_wait(const std::vector<std::string>& args, std::string& err_text) {
  if (args.empty()) {
    err_text = ::strerror(ENOENT);
    return kCouldNotStart;
  }
  // Like system(): Ctrl+C and Ctrl+\ in a terminal reach the game and the
  // builder alike; the builder ignores them while it waits, so that it
  // still ends with the game's status. The game gets the dispositions the
  // builder was started with.
  struct sigaction ignore {}, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &old_int);
  ::sigaction(SIGQUIT, &ignore, &old_quit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv = to_argv(args);
  pid_t pid = -1;
  const int err = ::posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  const int code = err == 0 ? wait_for(pid) : kCouldNotStart;
  ::sigaction(SIGINT, &old_int, nullptr);
  ::sigaction(SIGQUIT, &old_quit, nullptr);
  if (err != 0) err_text = ::strerror(err);
  return code;
}

}  // namespace thv::builder::process
