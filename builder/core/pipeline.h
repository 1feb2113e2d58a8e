// The build: stage the sources, build the recompiler when needed, translate
// the BIOS and the game, configure and compile, record the stamp.
#pragma once

#include <string>

#include "core/paths.h"
#include "core/progress.h"
#include "core/stamp.h"

namespace thv::builder {

// True when the game executable was produced and the stamp written; else
// err holds one sentence for the user. Blocks for the whole build.
bool build(const Paths& paths, const Assets& assets, const ProgressFn& on_progress, std::string& err);

// Ninja's status prefix "[done/total] ...": file is the part after the
// last "/" of the last word that has one.
bool parse_ninja_line(const std::string& line, int& done, int& total, std::string& file);

// The progress detail of a recompiler "==>" line; false for other lines.
bool recompiler_detail(const std::string& line, std::string& detail);

}  // namespace thv::builder
