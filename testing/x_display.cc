/*
 * Provides X displays for window tests. x_display() reuses $DISPLAY, or starts one shared Xvfb for
 * the whole program and stops it through atexit; each XServer starts and stops a private one. Both
 * go through start_xvfb, which lets Xvfb pick a free display and report its number on a pipe, so
 * no display number is chosen here. hidden_window_env points a child's environment at x_display().
 */
#include "testing/x_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace thv::testing {
namespace {

// Waits after SIGTERM so the server is reaped. Setting pid to -1 turns a second call into a no-op.
void stop(pid_t& pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
}

// Starts Xvfb on a free display; returns ":N", or "" with pid -1.
std::string start_xvfb(pid_t& pid) {
  int fds[2];
  // Xvfb receives the write end by its number. The read end stays with this process, and the child
  // closes its copy so that only the write end is passed on.
  if (::pipe(fds) != 0) return "";
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                        nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  // Xvfb's standard error goes to /dev/null so that it stays out of the test output.
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const int err = ::posix_spawnp(&pid, "Xvfb", &fa, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&fa);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    pid = -1;
    return "";
  }
  // Xvfb writes the display number and a newline once it accepts clients.
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  // Empty means Xvfb closed the pipe or exited without reporting a number; stop reaps it if it is
  // still there.
  if (number.empty()) {
    stop(pid);
    return "";
  }
  return ":" + number;
}

// The pid of the shared server, read by stop_shared at program exit.
pid_t g_shared = -1;
void stop_shared() { stop(g_shared); }

}  // namespace

// The lambda runs once. A $DISPLAY that is set but empty is ignored, a failed start is not
// retried, and the exit hook is registered only when a server started.
std::string x_display() {
  static const std::string display = []() -> std::string {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return d;
    std::string started = start_xvfb(g_shared);
    if (g_shared > 0) std::atexit(stop_shared);
    return started;
  }();
  return display;
}

XServer::XServer() { display_ = start_xvfb(pid_); }

XServer::~XServer() { stop(pid_); }

std::map<std::string, std::optional<std::string>> hidden_window_env(const std::string& dir,
                                                                    const std::string& script) {
  // The nullopt entries unset those variables for the child. PATH holds only dir + "/no-programs".
  // Calling x_display() here may start the shared server.
  return {{"DISPLAY", x_display()},
          {"LIBGL_ALWAYS_SOFTWARE", "1"},
          {"HOME", dir},
          {"XDG_CONFIG_HOME", dir + "/config"},
          {"XDG_DATA_HOME", dir + "/data"},
          {"XDG_CACHE_HOME", dir + "/cache"},
          {"XDG_RUNTIME_DIR", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt},
          {"SDL_VIDEODRIVER", "x11"},
          {"PATH", dir + "/no-programs"},
          {"LNG_SCRIPT", script},
          {"LNG_TEST_HIDDEN", "1"},
          {"LNG_SMOKE_FRAMES", std::nullopt},
          {"LNG_FORCE_USABLE_BOUNDS", std::nullopt},
          {"LNG_FORCE_SCALE", std::nullopt},
          {"RECOMP_NETPLAY_LAUNCH", std::nullopt}};
}

}  // namespace thv::testing
