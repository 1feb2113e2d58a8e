// The Windows half of the test helpers: temporary folders, files and the
// environment. Helpers that start POSIX programs have no Windows form; the
// tests that need them are not part of the Windows run.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "testing/test_util.h"
#include "testing/utf16.h"
#include "synthetic_assets.h"

namespace thv::testing {
namespace fs = std::filesystem;

// Each try builds a name from the temp path, the process id and a counter shared by every TempDir
// in this process; CreateDirectoryW fails on a name that already exists, so a clash moves on to
// the next counter value, for up to 1000 tries before throwing.
TempDir::TempDir() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, base);
  // A result of 0 means the call failed, and a result above MAX_PATH is the buffer size the path
  // would need, so in both cases base holds no usable path.
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("GetTempPath failed");
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring name = std::wstring(base) + L"thv-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++counter);
    if (::CreateDirectoryW(name.c_str(), nullptr)) {
      // Trailing separators are removed so that operator/ joins with exactly one "/".
      path_ = narrow(name);
      while (!path_.empty() && (path_.back() == '\\' || path_.back() == '/')) path_.pop_back();
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

// Errors go into ec and are dropped, so a folder that cannot be removed, for example one holding a
// file that is still open, is left behind instead of throwing from a destructor.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(fs::path(widen(path_)), ec);
}

// Folders that already exist are fine, and any failure is ignored here; a later write into the
// folder reports it.
void make_dirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(fs::path(widen(path)), ec);
}

// Missing parents are created with the throwing overload. Binary mode writes the bytes with no CR
// added before LF, and trunc replaces any old content.
void write_file(const std::string& path, const std::string& content) {
  const fs::path p(widen(path));
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("cannot write " + path);
  f.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Reads the whole file in binary mode, so the bytes come back unchanged; an empty file gives an
// empty string.
std::string read_file(const std::string& path) {
  std::ifstream f(fs::path(widen(path)), std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

namespace {
// Updates both the process environment block, which child processes inherit, and the C runtime's
// own table, which _wgetenv and getenv read. A nullptr value deletes the variable from the block.
void put_env(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring n = widen(name);
  const std::wstring v = value ? widen(*value) : std::wstring();
  ::SetEnvironmentVariableW(n.c_str(), value ? v.c_str() : nullptr);
  ::_wputenv_s(n.c_str(), v.c_str());  // an empty value removes it from the runtime's table
}
}  // namespace

// The old value is read from the runtime table, so a variable that is set only in the process
// block counts as unset and is removed when the scope ends.
ScopedEnv::ScopedEnv(const std::string& name, const std::optional<std::string>& value) : name_(name) {
  const wchar_t* old = ::_wgetenv(widen(name).c_str());
  if (old) old_ = narrow(old);
  put_env(name, value);
}

// Puts back the old value, or unsets the variable when there was none.
ScopedEnv::~ScopedEnv() { put_env(name_, old_); }

// Both statics are built on the first call. If writing throws, files stays uninitialised and the
// next call tries again in the same folder. Because dir is constructed first, it is destroyed
// last, at program exit.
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

// pred is asked once more after the deadline, so a state reached during the last sleep still
// counts. Sleep takes whole milliseconds: an interval of 500 µs gives ms 0, which becomes a 1 ms
// sleep.
bool wait_until(const std::function<bool()>& pred, std::chrono::steady_clock::duration timeout,
                std::chrono::steady_clock::duration interval) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(interval).count();
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    ::Sleep(static_cast<DWORD>(ms > 0 ? ms : 1));
  }
  return true;
}

// Linking fails across volumes or when dst already exists; the copy then overwrites dst and throws
// if it fails.
void link_or_copy(const std::string& src, const std::string& dst) {
  const fs::path p(widen(dst));
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::error_code ec;
  fs::create_hard_link(fs::path(widen(src)), p, ec);
  if (ec) fs::copy_file(fs::path(widen(src)), p, fs::copy_options::overwrite_existing);
}

}  // namespace thv::testing
