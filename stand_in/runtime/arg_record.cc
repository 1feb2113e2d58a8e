#include "arg_record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <direct.h>
#define thv_getcwd _getcwd
#else
#include <unistd.h>
#define thv_getcwd getcwd
#endif

namespace thv::game {
namespace {

bool write_all(const std::string& path, const std::string& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "ThornvaleRecomp: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  if (std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "ThornvaleRecomp: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

void record_launch(int argc, const char* const* argv) {
  const char* out = std::getenv("THV_GAME_ARGS_OUT");
  if (!out || !*out) return;
  std::string args;
  for (int i = 1; i < argc; ++i) {
    args += argv[i];
    args += '\0';
  }
  write_all(out, args);
  std::string cwd(4096, '\0');
  if (thv_getcwd(cwd.data(), static_cast<int>(cwd.size())) != nullptr)
    cwd.resize(std::strlen(cwd.c_str()));
  else
    cwd = std::string("(unknown: ") + std::strerror(errno) + ")";
  write_all(std::string(out) + ".cwd", cwd + "\n");
}

}  // namespace thv::game
