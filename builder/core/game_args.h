// The built game's command line.
#pragma once

#include <string>
#include <vector>

#include "core/paths.h"
#include "core/stamp.h"

namespace thv::builder {

// --bios B --rom R --save-path S --state-dir D, the pass-through arguments,
// then the configuration file as a bare argument. Program name not included.
std::vector<std::string> game_args(const Paths& paths, const Assets& assets, const std::vector<std::string>& extra);

// One argument quoted so that the Microsoft C runtime reads it back as it
// was (for the Windows hand-off, which passes a single command line).
std::string msvcrt_quote(const std::string& arg);

}  // namespace thv::builder
