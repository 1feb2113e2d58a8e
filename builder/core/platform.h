// Operating-system services the build engine needs, one small function each.
// platform_posix.cc and platform_win32.cc implement them; the environment is
// read and set through os/env_var.h, shared with the launcher.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace thv::builder::platform {

// Suffix of executables ("" on POSIX, ".exe" on Windows).
extern const char* const kExeSuffix;
// File name of the SDL2 runtime library that ships beside a game.
extern const char* const kSdl2RuntimeName;
// Separator of entries in PATH.
extern const char kPathListSeparator;

// Full path of the running executable; empty when the system cannot tell or
// the path did not fit the system's buffer.
std::string executable_path();

}  // namespace thv::builder::platform

namespace thv::builder::platform {

// Bytes available to this user on the volume that holds folder; nullopt
// when the system cannot tell.
std::optional<uint64_t> free_space(const std::string& folder);

}  // namespace thv::builder::platform
