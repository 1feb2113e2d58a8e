/*
 * Works out where the builder finds its sources and its optional bundled toolchain, and where it
 * keeps per-user data. These come from the program's own folder and from environment variables.
 * The work copy, saves, stamp, log and game executable are fixed names under the data folder.
 * default_paths feeds program_folder into paths_for_program_folder, and use_bundled_toolchain then
 * puts the toolchain first on PATH.
 */
#include "core/paths.h"

#include "os/env_var.h"
#include "core/game_spec.h"
#include "core/platform.h"

namespace thv::builder {
namespace fs = std::filesystem;
using tesselui::env_utf8_nonempty;
using tesselui::set_env_utf8;

namespace {

std::string join(const std::string& a, const std::string& b) { return (u8_path(a) / u8_path(b)).string(); }

}  // namespace

std::string Paths::work_src() const { return join(data, "src"); }
std::string Paths::saves_dir() const { return join(data, "saves"); }
std::string Paths::stamp_file() const { return join(data, "build.stamp"); }
std::string Paths::log_file() const { return join(data, "build.log"); }
std::string Paths::game_binary() const {
  return (u8_path(work_src()) / u8"build" / u8_path(std::string(game_spec().project) + platform::kExeSuffix)).string();
}

// Any status error counts as absent, and a dangling link is absent too, since status follows
// links.
bool path_exists(const fs::path& p) {
  std::error_code ec;
  const fs::file_status st = fs::status(p, ec);
  return !ec && st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

bool path_exists(const std::string& utf8) { return path_exists(u8_path(utf8)); }

// An empty path stays empty, and a path that cannot be resolved is returned unchanged. "." parts
// are dropped, so ./roms/x from /w gives /w/roms/x, while ".." parts are kept.
std::string absolute_path(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path abs = fs::absolute(u8_path(path), ec);
  if (ec) return path;
  const fs::path dot(u8".");
  fs::path out;
  for (const fs::path& part : abs)
    if (part != dot) out /= part;
  return out.string();
}

// The compilers' folder inside the toolchain folder: a w64devkit
// distribution on Windows, a plain bin folder elsewhere.
static fs::path toolchain_bin(const fs::path& toolchain) {
#ifdef _WIN32
  return toolchain / u8"w64devkit" / u8"bin";
#else
  return toolchain / u8"bin";
#endif
}

// Prefers the executable path the platform reports, then argv0 when it has a folder part, then the
// current folder. If even that fails, the result is an empty path.
fs::path program_folder(const std::string& exe_path, const char* argv0) {
  if (!exe_path.empty()) return u8_path(exe_path).parent_path();
  std::error_code ec;
  if (argv0 && *argv0 && u8_path(argv0).has_parent_path()) {
    fs::path abs = fs::absolute(u8_path(argv0), ec);
    if (!ec) return abs.parent_path();
  }
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path() : cwd;
}

Paths paths_for_program_folder(const fs::path& dir) {
  Paths p;
  p.sources = dir.string();
  if (path_exists(toolchain_bin(dir / u8"toolchain"))) p.toolchain = (dir / u8"toolchain").string();

  // For the sources, the first match wins: THV_BUILDER_SOURCES, then a sources folder beside the
  // program that holds CMakeLists.txt, then an upward search. Failing all of these, the sources
  // stay the program folder itself.
  if (const auto env = env_utf8_nonempty("THV_BUILDER_SOURCES")) {
    p.sources = *env;
  } else if (path_exists(dir / u8"sources" / u8"CMakeLists.txt")) {
    p.sources = (dir / u8"sources").string();
  } else {
    // The program folder and at most three of its ancestors.
    fs::path d = dir;
    for (int i = 0; i < 4; ++i) {
      if (path_exists(d / u8"CMakeLists.txt") && path_exists(d / u8_path(game_spec().config_file))) {
        p.sources = d.string();
        break;
      }
      // The search stops at a root, whose parent is itself.
      if (!d.has_parent_path() || d.parent_path() == d) break;
      d = d.parent_path();
    }
  }

#ifdef _WIN32
  std::string base = env_utf8_nonempty("LOCALAPPDATA").value_or("");
  if (base.empty()) {
    const std::string home = env_utf8_nonempty("USERPROFILE").value_or("");
    base = home.empty() ? "." : home + "\\AppData\\Local";
  }
#else
  std::string base = env_utf8_nonempty("XDG_DATA_HOME").value_or("");
  if (base.empty()) {
    const std::string home = env_utf8_nonempty("HOME").value_or("");
    base = home.empty() ? "." : join(join(home, ".local"), "share");
  }
#endif
  // With no base or home variable the base is ".", which absolute_path below turns into a folder
  // under the current one, for example ./Thornvale.
  p.data = join(base, game_spec().data_dir_name);
  if (const auto env = env_utf8_nonempty("THV_BUILDER_DATA")) p.data = *env;
  // The game runs with the data folder as its working folder; a relative
  // data folder would not name itself from there.
  p.data = absolute_path(p.data);
  return p;
}

Paths default_paths(const char* argv0) {
  return paths_for_program_folder(program_folder(platform::executable_path(), argv0));
}

#ifdef _WIN32
fs::path sdl2_prefix(const Paths& paths) { return u8_path(paths.toolchain) / u8"SDL2" / u8"x86_64-w64-mingw32"; }
#else
fs::path sdl2_prefix(const Paths& paths) { return u8_path(paths.toolchain) / u8"SDL2"; }
#endif

void use_bundled_toolchain(const Paths& paths) {
  if (paths.toolchain.empty()) return;
  std::string path = toolchain_bin(u8_path(paths.toolchain)).string();
  // The bundled compilers and SDL2's bin folder come before the old PATH, so they are found first;
  // CC and CXX then name gcc and g++, to be looked up there.
  path += platform::kPathListSeparator;
  path += (sdl2_prefix(paths) / u8"bin").string();
  if (const auto old = env_utf8_nonempty("PATH")) {
    path += platform::kPathListSeparator;
    path += *old;
  }
  set_env_utf8("PATH", path);
  set_env_utf8("CC", "gcc");
  set_env_utf8("CXX", "g++");
}

std::string find_recompiler(const Paths& paths) {
  // The first existing candidate wins: a prebuilt one in the sources, then one built in the work
  // copy. The result is empty when neither exists.
  const std::string name = std::string("agb_xlate") + platform::kExeSuffix;
  for (const fs::path& candidate :
       {u8_path(paths.sources) / u8"bin" / u8_path(name), u8_path(paths.work_src()) / u8"agbxlate" / u8"build" / u8_path(name)}) {
    if (path_exists(candidate)) return candidate.string();
  }
  return {};
}

}  // namespace thv::builder
