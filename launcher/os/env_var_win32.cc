#include "os/env_var.h"

#include <stdlib.h>
#include <windows.h>

#include "os/wide.h"

namespace tesselui {

std::optional<std::string> env_utf8(const char* name) {
  const std::wstring wname = widen(name);
  std::wstring value(1, L'\0');
  for (;;) {
    // A return of 0 is both "not set" and "set to the empty text"; only the
    // error code tells them apart.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD got = ::GetEnvironmentVariableW(wname.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (got == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (got < value.size()) {
      value.resize(got);
      return narrow(value);
    }
    // Too small (or the value grew between two calls): got is the size
    // needed, with the terminating null.
    value.assign(got, L'\0');
  }
}

void set_env_utf8(const char* name, const std::string& value) {
  const std::wstring wname = widen(name);
  const std::wstring wvalue = widen(value);
  // Both tables: the system's (CreateProcess children, env_utf8) and the
  // runtime's (getenv, _spawnv children). The runtime takes its copy from a
  // system table that already holds the value, which is how an empty value
  // reaches _spawnv children; an empty value given to the runtime may remove
  // the variable from the system's table, so that one is written again last.
  ::SetEnvironmentVariableW(wname.c_str(), wvalue.c_str());
  ::_wputenv_s(wname.c_str(), wvalue.c_str());
  ::SetEnvironmentVariableW(wname.c_str(), wvalue.c_str());
}

}  // namespace tesselui
