// Handing the process over to the built game.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/stamp.h"

namespace thv::builder {

// Starts the game in the data folder, waits, and ends the builder with the
// game's status (1 when it cannot be started). Never returns.
[[noreturn]] void exec_game(const Paths& paths, const Assets& assets, const std::vector<std::string>& passthrough);

}  // namespace thv::builder
