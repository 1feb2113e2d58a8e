/*
 * Reads a variable through env_utf8 and treats a set-but-empty value as unset.
 */
#include "os/env_var.h"

namespace tesselui {

std::optional<std::string> env_utf8_nonempty(const char* name) {
  std::optional<std::string> value = env_utf8(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace tesselui
