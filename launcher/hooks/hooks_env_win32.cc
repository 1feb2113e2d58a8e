#include <windows.h>

#include "hooks/hooks_env.h"

namespace tesselui::hooks {

// The narrow getenv reads the ANSI code page; a script's text: command may
// carry any letters, so the wide value is turned into UTF-8 here. The names
// are ASCII.
std::optional<std::string> env_text(const char* name) {
  std::wstring wname;
  for (const char* c = name; *c; ++c) wname += static_cast<wchar_t>(*c);
  const DWORD size = ::GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD got = ::GetEnvironmentVariableW(wname.c_str(), value.data(), size);
  if (got >= size) return std::nullopt;  // changed between the two calls
  if (got == 0) return std::string();
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(got), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    ::WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(got), out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace tesselui::hooks
