// UTF-8 <-> UTF-16 for the Windows test helpers, through std::filesystem,
// so the helpers need nothing of the launcher's folders.
#pragma once
#ifdef _WIN32

#include <filesystem>
#include <string>
#include <string_view>

namespace thv::testing {

inline std::wstring widen(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

inline std::string narrow(std::wstring_view utf16) {
  const std::u8string s = std::filesystem::path(utf16).u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace thv::testing

#endif
