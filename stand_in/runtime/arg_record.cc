/*
 * Records how the game was started, for a test. The arguments go to the file named by
 * THV_GAME_ARGS_OUT, and the working directory to the same name with ".cwd" appended. The two
 * files are written one after the other, and a failure on the first still lets the second be
 * tried. Failures only print to standard error.
 */
#include "arg_record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <direct.h>
#define thv_getcwd _getcwd
#else
#include <unistd.h>
#define thv_getcwd getcwd
#endif

namespace thv::game {
namespace {

void complain(const char* path) {
  std::fprintf(stderr, "ThornvaleRecomp: cannot write %s: %s\n", path, std::strerror(errno));
}

}  // namespace

void record_launch(int argc, const char* const* argv) {
  const char* out = std::getenv("THV_GAME_ARGS_OUT");
  if (!out || !*out) return;

  std::FILE* f = std::fopen(out, "wb");
  if (!f) {
    complain(out);
  } else {
    bool ok = true;
    for (int i = 1; i < argc; ++i)  // the NUL that ends each argument is written too
      ok = ok && std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f) == std::strlen(argv[i]) + 1;
    if (std::fclose(f) != 0 || !ok) complain(out);
  }

  // sizeof ".cwd" includes its NUL, so for "/t/a" name_len is 4 + 5 = 9, exactly the size of
  // "/t/a.cwd" with its terminator.
  const std::size_t name_len = std::strlen(out) + sizeof ".cwd";
  char* cwd_file = static_cast<char*>(std::malloc(name_len));
  if (!cwd_file) return;
  std::snprintf(cwd_file, name_len, "%s.cwd", out);
  // A static buffer keeps 8 KiB off the stack. If getcwd fails, the buffer holds a description of
  // the failure instead.
  static char cwd[8192];
  if (thv_getcwd(cwd, static_cast<int>(sizeof cwd)) == nullptr)
    std::snprintf(cwd, sizeof cwd, "(unknown: %s)", std::strerror(errno));
  f = std::fopen(cwd_file, "wb");
  if (!f) {
    complain(cwd_file);
  } else {
    const bool ok = std::fprintf(f, "%s\n", cwd) > 0;
    if (std::fclose(f) != 0 || !ok) complain(cwd_file);
  }
  std::free(cwd_file);
}

}  // namespace thv::game
