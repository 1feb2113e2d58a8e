/*
 * Reads a variable through the wide Windows API and converts it to UTF-8 with narrow.
 */
#include "common/env_var.h"

#include <windows.h>

#include "common/wide.h"

namespace tesselui {

std::optional<std::string> env_utf8(const char* name) {
  const std::wstring wname = widen(name);
  // A call with no buffer returns the size needed, terminator included.
  const DWORD size = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(wname.c_str(), value.data(), size);
  if (got >= size) return std::nullopt;  // changed between the two calls
  value.resize(got);
  return narrow(value);
}

}  // namespace tesselui
