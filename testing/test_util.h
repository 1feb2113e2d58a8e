// Test helpers: temporary folders, whole-file I/O, environment overrides and
// child processes with captured output.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace thv::testing {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

// Creates missing parent folders.
void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);
void make_dirs(const std::string& path);

// A folder whose names lie outside any ANSI code page, inside a fresh
// temporary folder: a file written there must be reached by its UTF-8 name.
struct Utf8Folder {
  Utf8Folder() : path(tmp / "Jérôme/ゲーム") { make_dirs(path); }
  TempDir tmp;
  const std::string path;
};

// Sets (or with nullopt unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

struct ProcResult {
  int status = -1;  // exit code, or 128 + signal number
  std::string out;
  std::string err;
};

struct ProcOptions {
  // Changes to this process's environment for the child; nullopt unsets.
  std::map<std::string, std::optional<std::string>> env;
  bool clear_env = false;  // start from an empty environment
  std::string cwd;
  double timeout_seconds = 120;  // killed after this; status then -1
};

ProcResult run_process(const std::vector<std::string>& argv, const ProcOptions& opts = {});

// Asks pred every interval until it holds (true) or timeout has passed
// (false, after one last ask). For state another thread or process
// changes; a pred that is costly to ask (a grabbed picture) takes a longer
// interval.
bool wait_until(const std::function<bool()>& pred, std::chrono::steady_clock::duration timeout,
                std::chrono::steady_clock::duration interval = std::chrono::milliseconds(2));

}  // namespace thv::testing

namespace thv::testing {

// The synthetic ROM and BIOS, written once per test program and shared.
struct SyntheticFiles {
  std::string rom;
  std::string bios;
};
const SyntheticFiles& synthetic_files();

// A hard link to src at dst (a copy when linking is not possible).
void link_or_copy(const std::string& src, const std::string& dst);

}  // namespace thv::testing

namespace thv::testing {

// Fills dir with links to every program of /usr/bin whose name starts with
// none of the given prefixes: a search path that lacks those programs.
void link_usr_bin_except(const std::string& dir, const std::vector<std::string>& prefixes);

}  // namespace thv::testing

namespace thv::testing {

// Caps the size of any file this process writes, as a disk that fills up
// mid-write would: writes past the cap fail with EFBIG (SIGXFSZ is
// ignored meanwhile). Restored by the destructor.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(unsigned long long bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  unsigned long long old_cur_ = 0, old_max_ = 0;
  void (*old_handler_)(int) = nullptr;
};

}  // namespace thv::testing
