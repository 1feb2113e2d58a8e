/*
 * Checks, without building, that a build can start, and returns the first problem found as a
 * one-sentence message, sometimes with a hint. The order is fixed: the sources' CMakeLists.txt,
 * the data folder's characters, the ROM and BIOS (present, then matching the SHA-1 digests in the
 * game spec), free disk space, a compile of a tiny probe program, and finally whether cmake
 * starts. The probe runs through the shared command runner, so its command line and output land in
 * the build log. The free-space query can be swapped so tests can choose the answer.
 */
#include "core/preflight.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "core/game_spec.h"
#include "os/env_var.h"
#include "core/platform.h"
#include "core/runner.h"

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

// One GiB. The check below fails only when the free space is strictly less, so exactly 1024 MB
// passes.
constexpr uint64_t kNeededBytes = 1024ull * 1024 * 1024;

// Compiling and linking a use of std::string shows that the compiler, its headers and its standard
// library can all be found.
const char kProbeProgram[] = "#include <string>\nint main(){ return std::string(\"ok\").size()==2?0:1; }\n";

PreflightResult fail(std::string message, std::string hint = {}) {
  return {false, std::move(message), std::move(hint)};
}

// An empty path counts as absent without touching the file system.
bool file_present(const std::string& path) { return !path.empty() && path_exists(path); }

// CMake reads a semicolon in a folder path as a list separator and a
// backslash as an escape, so a build in such a folder fails minutes later
// with nothing but "Could not build the recompiler.". Say it up front. On
// Windows the backslash is the separator itself, which CMake converts.
PreflightResult check_data_folder(const std::string& data) {
  struct Bad {
    char c;
    const char* name;
  };
#ifdef _WIN32
  const Bad bad[] = {{';', "a semicolon (;)"}};
#else
  const Bad bad[] = {{';', "a semicolon (;)"}, {'\\', "a backslash (\\)"}};
#endif
  for (const Bad& b : bad) {
    if (data.find(b.c) != std::string::npos)
      return fail("CMake cannot build in the data folder " + data + " because its path holds " + b.name +
                      ". Set THV_BUILDER_DATA to another folder.",
                  "THV_BUILDER_DATA=/path/to/another/folder");
  }
  return {true, {}, {}};
}

// CXX may name a program with options ("ccache g++"): split at blanks.
Command compiler_command() {
  std::string cxx = "c++";
  // A non-empty CXX replaces the default "c++".
  if (const auto env = tesselui::env_utf8_nonempty("CXX")) cxx = *env;
  std::istringstream words(cxx);
  std::string w;
  std::optional<Command> cmd;
  while (words >> w) {
    if (!cmd)
      cmd.emplace(w);
    else
      cmd->word(w);
  }
  // If CXX held only blanks, no word was read, so the whole string becomes the program.
  return cmd ? *cmd : Command(cxx);
}

}  // namespace

PreflightResult preflight(const Paths& paths, const Assets& assets) {
  return preflight(paths, assets, platform::free_space);
}

PreflightResult preflight(const Paths& paths, const Assets& assets, const FreeSpaceQuery& free_space) {
  const GameSpec& spec = game_spec();
  if (!path_exists(u8_path(paths.sources) / u8"CMakeLists.txt"))
    return fail("No sources found at " + paths.sources + ".", "THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp");
  if (PreflightResult r = check_data_folder(paths.data); !r.ok) return r;

  std::string digest;
  if (!file_present(assets.rom)) return fail("Select your Thornvale (USA) ROM.");
  // An empty digest after the call means the file could not be read; otherwise the digest found is
  // shown to the user.
  if (!verify_sha1(assets.rom, spec.rom_sha1, digest))
    return fail(digest.empty() ? "Could not read the ROM." : "That is not Thornvale (USA). Its SHA-1 is " + digest + ".");
  if (!file_present(assets.bios)) return fail("Select your Game Boy Advance BIOS (gba_bios.bin).");
  if (!verify_sha1(assets.bios, spec.bios_sha1, digest))
    return fail(digest.empty() ? "Could not read the BIOS."
                               : "That is not the Game Boy Advance BIOS. Its SHA-1 is " + digest + ".");

  std::error_code ec;
  const fs::path data = u8_path(paths.data);
  // The folder is made before the space query so the query has a folder to ask about; an error is
  // ignored here and shows up when the probe cannot be written.
  fs::create_directories(data, ec);
  if (auto avail = free_space(paths.data); avail && *avail < kNeededBytes)
    return fail("Not enough free disk space: the build needs about 1024 MB.");

  fs::create_directories(data, ec);
  const std::string probe_src = (data / u8"toolchain_probe.cpp").string();
  const std::string probe_out = (data / u8"toolchain_probe.out").string();
  {
    std::FILE* f = tesselui::open_file_utf8(probe_src.c_str(), "w");
    if (!f) return fail("Cannot write to " + paths.data + ".");
    std::fputs(kProbeProgram, f);
    std::fclose(f);
  }
  int code;
  {
    Log log(paths.log_file());
    Command cmd = compiler_command();
    cmd.word("-std=c++20").word("-x").word("c++").path(probe_src).word("-o").path(probe_out);
    // No line handler is given, so the compiler's output goes only to the log.
    code = run(cmd, log, nullptr);
  }
  // Both probe files are removed whether or not the compile worked; errors are ignored.
  fs::remove(u8_path(probe_src), ec);
  fs::remove(u8_path(probe_out), ec);
  if (code != 0)
    return fail(
        "The bundled compiler does not work. Extract the release zip again, keeping the toolchain folder next to "
        "the program.");

  // A cmake that cannot be started counts as a non-zero result, the same as a failing one.
  if (quiet_system(Command("cmake").word("--version")) != 0) return fail("CMake is not installed.");
  return {true, {}, {}};
}

}  // namespace thv::builder
