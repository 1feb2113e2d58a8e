/*
 * Reads the variable with getenv and copies the value; unset gives nullopt.
 */
#include "common/env_var.h"

#include <cstdlib>

namespace tesselui {

std::optional<std::string> env_utf8(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace tesselui
