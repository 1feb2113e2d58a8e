#include <windows.h>

#include <cstdlib>

#include "common/wide.h"
#include "core/platform.h"

namespace thv::builder::platform {

using tesselui::narrow;
using tesselui::widen;

const char* const kExeSuffix = ".exe";
const char kPathListSeparator = ';';
const char* const kSdl2RuntimeName = "SDL2.dll";

std::string executable_path() {
  // A buffer of MAX_PATH units: a longer path comes back cut short (the
  // length equals the buffer size) and the caller takes its fall-backs.
  wchar_t buf[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return narrow(std::wstring_view(buf, n));
}

std::optional<std::string> get_env(const char* name) {
  const std::wstring wname = widen(name);
  const DWORD n = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) {
    // Zero is both "unset" and "set to the empty text".
    if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring v(n, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(wname.c_str(), v.data(), n);
  v.resize(got < n ? got : 0);
  return narrow(v);
}

void set_env(const char* name, const std::string& value) {
  const std::wstring wname = widen(name);
  const std::wstring wvalue = widen(value);
  // Both tables: the system's (CreateProcess children) and the runtime's
  // (getenv, _spawnv children).
  ::SetEnvironmentVariableW(wname.c_str(), wvalue.c_str());
  ::_wputenv_s(wname.c_str(), wvalue.c_str());
}

std::optional<uint64_t> free_space(const std::string& folder) {
  ULARGE_INTEGER avail;
  if (!::GetDiskFreeSpaceExW(widen(folder).c_str(), &avail, nullptr, nullptr)) return std::nullopt;
  return static_cast<uint64_t>(avail.QuadPart);
}

}  // namespace thv::builder::platform
