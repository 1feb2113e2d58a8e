#include "model/rom/program_folder.h"

#include <SDL.h>

#include <optional>

namespace tesselui {
namespace {

std::optional<std::string>& override_folder() {
  static std::optional<std::string> folder;
  return folder;
}

}  // namespace

std::string program_folder() {
  if (override_folder()) return *override_folder();
  // SDL answers from /proc/self/exe and keeps its own copy; ours is freed.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}

void set_program_folder_for_testing(const char* folder) {
  if (folder) {
    std::string f = folder;
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
    override_folder() = f;
  } else {
    override_folder().reset();
  }
}

}  // namespace tesselui
