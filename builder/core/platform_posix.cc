/*
 * Provides the POSIX side of the platform services: the suffix, separator and SDL2 library-name
 * constants, the running program's path read from the /proc/self/exe link, and free space from
 * statvfs.
 */
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/platform.h"

namespace thv::builder::platform {

const char* const kExeSuffix = "";
const char kPathListSeparator = ':';
const char* const kSdl2RuntimeName = "libSDL2-2.0.so.0";

std::string executable_path() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
  // A result that fills the whole buffer may have been cut short.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return {};
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace thv::builder::platform

#include <sys/statvfs.h>

namespace thv::builder::platform {

std::optional<uint64_t> free_space(const std::string& folder) {
  struct statvfs st;
  if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize. Both are widened
  // before multiplying so the product does not wrap.
  return static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
}

}  // namespace thv::builder::platform
