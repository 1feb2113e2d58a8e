// UTF-8 <-> UTF-16 at the Windows boundary: every path and text inside the
// program is UTF-8; the W functions of the system take and give UTF-16.
#pragma once
#ifdef _WIN32

#include <string>
#include <string_view>

namespace tesselui {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace tesselui

#endif
