// The process environment as UTF-8 text on every platform.
#pragma once

#include <optional>
#include <string>

namespace tesselui {

// The variable's value, or nothing when it is not set. On Windows the
// narrow getenv reads the ANSI code page, so the wide call is used there.
std::optional<std::string> env_utf8(const char* name);

}  // namespace tesselui
