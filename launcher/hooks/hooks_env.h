// The process environment as the hooks read it: UTF-8 on every platform.
#pragma once

#include <optional>
#include <string>

namespace tesselui::hooks {

// The variable's value, nothing when it is not set.
std::optional<std::string> env_text(const char* name);

}  // namespace tesselui::hooks
