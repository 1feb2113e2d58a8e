// The process environment as UTF-8 text, the same on every platform.
#pragma once

#include <optional>
#include <string>

namespace tesselui {

// The variable's value: nothing when it is not set, "" when it is set to
// the empty text. On Windows the narrow getenv reads the ANSI code page, so
// the wide calls are used there.
std::optional<std::string> env_utf8(const char* name);

// The value when the variable is set to a non-empty text, else nothing: for
// callers to whom an empty variable means the same as an unset one.
std::optional<std::string> env_utf8_nonempty(const char* name);

// Sets the variable for this process and every child it starts later.
// Failures are ignored.
void set_env_utf8(const char* name, const std::string& value);

}  // namespace tesselui
