// Everything that can be known about a build's chances without building.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/paths.h"
#include "core/stamp.h"

namespace thv::builder {

struct PreflightResult {
  bool ok = false;
  std::string message;  // one sentence for the user; empty when ok
  std::string hint;     // set only for missing sources
};

using FreeSpaceQuery = std::function<std::optional<uint64_t>(const std::string& folder)>;

// Stops at the first problem. Appends the compiler probe to the build log.
PreflightResult preflight(const Paths& paths, const Assets& assets);
// The same with another free-space query (tests).
PreflightResult preflight(const Paths& paths, const Assets& assets, const FreeSpaceQuery& free_space);

}  // namespace thv::builder
