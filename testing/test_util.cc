/*
 * Test helpers for POSIX hosts. TempDir owns a fresh folder that is removed on destruction.
 * ScopedEnv and ScopedFileSizeLimit change an environment variable or the file size limit and
 * restore the earlier value at scope exit. run_process starts a program with a chosen environment
 * and folder and collects its output and status. Small helpers cover files, links, polling and the
 * shared synthetic images.
 */
#include "testing/test_util.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace thv::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // Uses TMPDIR when it is set and non-empty, else /tmp. mkdtemp replaces the six X with a unique
  // name and creates the folder for the owner only.
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/thv-test-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  // Tests take permissions away from folders; give them back so removal works.
  std::error_code ec;
  // The first pass gives back owner access on every folder it can enter, and
  // skip_permission_denied lets it pass folders still closed. The root is then opened, and a
  // second full pass reaches folders that became reachable only after that. Symlinked folders are
  // not touched.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(path_.c_str(), 0700);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
  }
  // Errors are swallowed, since a destructor must not throw.
  fs::remove_all(path_, ec);
}

void make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
}

void write_file(const std::string& path, const std::string& content) {
  fs::path p(path);
  if (p.has_parent_path()) make_dirs(p.parent_path().string());
  // Parent folders are made first, and an existing file is truncated.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A missing file reads as an empty string.
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The earlier value is remembered for the destructor, and a variable that was unset is unset
// again. A nullopt value unsets the variable for the scope.
ScopedEnv::ScopedEnv(const std::string& name, const std::optional<std::string>& value) : name_(name) {
  if (const char* old = std::getenv(name.c_str())) old_ = old;
  if (value)
    ::setenv(name.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ProcResult run_process(const std::vector<std::string>& argv, const ProcOptions& opts) {
  std::map<std::string, std::string> env;
  if (!opts.clear_env) {
    // Starts from the parent's environment unless clear_env is set; entries without '=' are
    // skipped. opts.env then overrides it: a value sets a variable, nullopt removes it.
    for (char** e = environ; *e; ++e) {
      const char* eq = std::strchr(*e, '=');
      if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
    }
  }
  for (const auto& [k, v] : opts.env) {
    if (v)
      env[k] = *v;
    else
      env.erase(k);
  }
  // The child's environment is in sorted key order. envp and argp point into env_strings and args,
  // which stay alive until the spawn is done.
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  // O_CLOEXEC keeps these ends out of the child. The dup2 actions give the child copies of the
  // write ends as stdout and stderr, and stdin reads /dev/null.
  int out_pipe[2], err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err_pipe[1], 2);
  if (!opts.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, opts.cwd.c_str());
  pid_t pid = -1;
  // posix_spawnp searches PATH for argv[0]. rc is an errno value, not -1.
  int rc = ::posix_spawnp(&pid, argp[0], &fa, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ProcResult r;
  if (rc != 0) {
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    r.err = std::string("spawn failed: ") + std::strerror(rc);
    return r;
  }
  // The timeout covers the whole run. When it passes, the child is killed with SIGKILL and the
  // status becomes -1.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(opts.timeout_seconds);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_count = 2;
  bool timed_out = false;
  char buf[65536];
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    // A failed poll, such as one interrupted by a signal, is retried with the time that is left.
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up with no data left reads 0, which closes that stream. The loop ends once both
      // streams are closed.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  // waitpid reaps the child, also after a kill. A death by signal maps to 128 plus the signal
  // number, so SIGKILL gives 137.
  int st = 0;
  ::waitpid(pid, &st, 0);
  if (timed_out)
    r.status = -1;
  else if (WIFEXITED(st))
    r.status = WEXITSTATUS(st);
  else if (WIFSIGNALED(st))
    r.status = 128 + WTERMSIG(st);
  return r;
}

// Checks pred every interval until it holds or the timeout passes. One last check at the deadline
// counts a condition met during the final sleep.
bool wait_until(const std::function<bool()>& pred, std::chrono::steady_clock::duration timeout,
                std::chrono::steady_clock::duration interval) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    std::this_thread::sleep_for(interval);
  }
  return true;
}

}  // namespace thv::testing

#include "synthetic_assets.h"

namespace thv::testing {

// The files are written once per process, into a folder that lives until exit. A write failure
// throws, and the next call tries again.
const SyntheticFiles& synthetic_files() {
  static TempDir dir;
  static const SyntheticFiles files = [] {
    SyntheticFiles f{dir / "rom.gba", dir / "bios.bin"};
    if (!tools::write_synthetic_rom(f.rom) || !tools::write_synthetic_bios(f.bios))
      throw std::runtime_error("cannot write the synthetic files");
    return f;
  }();
  return files;
}

void link_or_copy(const std::string& src, const std::string& dst) {
  fs::path p(dst);
  if (p.has_parent_path()) make_dirs(p.parent_path().string());
  std::error_code ec;
  // Any failure to link, such as another file system or an existing dst, falls back to a copy that
  // overwrites dst.
  fs::create_hard_link(src, dst, ec);
  if (ec) fs::copy_file(src, dst, fs::copy_options::overwrite_existing);
}

}  // namespace thv::testing

namespace thv::testing {

// Fills dir with symlinks to every entry of /usr/bin except names that start with any of the
// prefixes. rfind(p, 0) == 0 is a starts-with test.
void link_usr_bin_except(const std::string& dir, const std::vector<std::string>& prefixes) {
  make_dirs(dir);
  for (const auto& e : fs::directory_iterator("/usr/bin")) {
    const std::string name = e.path().filename().string();
    bool skip = false;
    for (const std::string& p : prefixes) skip = skip || name.rfind(p, 0) == 0;
    if (!skip) fs::create_symlink(e.path(), fs::path(dir) / name);
  }
}

}  // namespace thv::testing

#include <sys/resource.h>

namespace thv::testing {

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long long bytes) {
  // SIGXFSZ is ignored for the scope, so a write past the limit fails with an error instead of
  // ending the process. Only the soft limit changes; the hard limit stays.
  old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
  rlimit lim;
  ::getrlimit(RLIMIT_FSIZE, &lim);
  old_cur_ = lim.rlim_cur;
  old_max_ = lim.rlim_max;
  lim.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lim);
}

// Restores both limits and the earlier SIGXFSZ handler.
ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  rlimit lim;
  lim.rlim_cur = old_cur_;
  lim.rlim_max = old_max_;
  ::setrlimit(RLIMIT_FSIZE, &lim);
  ::signal(SIGXFSZ, old_handler_);
}

}  // namespace thv::testing
