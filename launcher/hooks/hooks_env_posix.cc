/*
 * Reads a variable through getenv and copies its value; an unset variable gives nothing.
 */
#include <cstdlib>

#include "hooks/hooks_env.h"

namespace tesselui::hooks {

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace tesselui::hooks
