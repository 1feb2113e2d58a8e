// Bringing the private work copy of the sources up to date.
#pragma once

#include <filesystem>
#include <string>

#include "core/log.h"
#include "core/paths.h"
#include "core/progress.h"

namespace thv::builder {

// Left out of the work copy: version control, build output, caches, ROMs,
// saves and the BIOS. rel is relative to the sources folder.
bool excluded(const std::filesystem::path& rel);

// Both files exist with the same size and bytes.
bool same_contents(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies what changed from sources to work_src(); reports every 64 files.
// False (with err) only when the sources cannot be listed.
bool copy_sources(const Paths& paths, Reporter& reporter, Log& log, std::string& err);

}  // namespace thv::builder
