/*
 * POSIX getenv and setenv take the bytes as they are, so the UTF-8 text needs no conversion here.
 */
#include "os/env_var.h"

#include <cstdlib>

namespace tesselui {

std::optional<std::string> env_utf8(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// The 1 replaces any existing value, and setenv's result is discarded.
void set_env_utf8(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace tesselui
