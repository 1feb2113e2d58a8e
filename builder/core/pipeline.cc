/*
 * Runs the whole build as a chain of steps over one shared BuildState: stage the sources into the
 * work copy, find or build the recompiler, translate the BIOS and the game, configure and compile
 * with CMake, then copy the SDL2 runtime when a toolchain is bundled and write the stamp. Each
 * step enters a numbered stage on the Reporter with its slice of the progress bar. A failing step
 * stops the chain, leaving one sentence for the user in err. Every command's output goes to the
 * build log, which is truncated at start. The recompiler's and Ninja's lines also move the bar
 * through two small parsers that the tests call directly.
 */
#include "core/pipeline.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>

#include "core/game_spec.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/runner.h"
#include "core/staging.h"

namespace thv::builder {
namespace fs = std::filesystem;

namespace {

// Empty text is not a count, so "[/2]" and "[2/]" are refused.
bool all_digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Any run of digits is a count; one too large for an int is held at
// INT_MAX rather than refused or wrapped.
bool to_int(const std::string& s, int& out) {
  if (!all_digits(s)) return false;
  constexpr int kMax = std::numeric_limits<int>::max();
  int v = 0;
  for (char c : s) {
    const int d = c - '0';
    // The bound is checked before multiplying, so v * 10 + d never overflows. With v = 214748364
    // and d = 8, (2147483647 - 8) / 10 = 214748363 < v, so v becomes INT_MAX. With d = 7 the limit
    // is exactly 214748364, so v * 10 + 7 = INT_MAX is reached without clamping. Once at INT_MAX,
    // every later digit clamps again.
    v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
  }
  out = v;
  return true;
}

bool folder_has_entries(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  // False for a missing path, a non-folder or an empty folder. An iterator that fails to open also
  // compares equal to the end iterator, so an error reads as empty.
  return fs::directory_iterator(p, ec) != fs::directory_iterator();
}

Command with_generator(Command cmd) {
  // Ninja is requested only when present; otherwise CMake picks its default generator, whose
  // status lines parse_ninja_line is not written for.
  if (have_ninja()) cmd.word("-G").word("Ninja");
  return cmd;
}

}  // namespace

bool parse_ninja_line(const std::string& line, int& done, int& total, std::string& file) {
  // The line needs '[' at column zero, and the first '/' must come before the first ']'. So
  // "[12]/3" is refused, as its ']' precedes the '/'.
  if (line.size() <= 4 || line[0] != '[') return false;
  const size_t slash = line.find('/');
  const size_t close = line.find(']');
  if (slash == std::string::npos || close == std::string::npos || close < slash) return false;
  int d = 0, t = 0;
  if (!to_int(line.substr(1, slash - 1), d) || !to_int(line.substr(slash + 1, close - slash - 1), t)) return false;
  // A zero total is refused, which keeps on_ninja_line from dividing by zero. The outputs are
  // written only after every check passes, so a refused line leaves the caller's values untouched.
  if (t < 1) return false;
  std::string last;
  std::istringstream words(line.substr(close + 1));
  // Each word after ']' that contains '/' replaces last. So "[3/3] cd /a/b && x/y/z.o  q" gives
  // "z.o", and a word ending in '/' gives "".
  for (std::string w; words >> w;) {
    const size_t s = w.rfind('/');
    if (s != std::string::npos) last = w.substr(s + 1);
  }
  done = d;
  total = t;
  file = last;
  return true;
}

bool recompiler_detail(const std::string& line, std::string& detail) {
  const std::string t = trim(line);
  if (!t.starts_with("==>")) return false;
  std::string text = trim(t.substr(3));
  // The cut at the first " /" comes before the cut at the first " (". So "Decoding functions (12 /
  // 40)" first loses " / 40)" and then " (12", leaving "Decoding functions".
  if (size_t p = text.find(" /"); p != std::string::npos) text.resize(p);
  if (size_t p = text.find(" ("); p != std::string::npos) text.resize(p);
  text = trim(text);
  // At most 72 characters reach the progress detail.
  if (text.size() > 72) text.resize(72);
  detail = text;
  return true;
}

namespace {

// What the steps of one build share.
struct BuildState {
  // The references are bound to build()'s arguments, and the object lives only inside build(). err
  // is the caller's string, which fail() and the staging step write.
  const Paths& paths;
  const Assets& assets;
  const GameSpec& spec;
  fs::path work;       // the staged sources
  fs::path xlate_src;  // the recompiler's sources among them
  Log log;
  Reporter rep;
  std::string recompiler;  // the recompiler program, once found or built
  std::string& err;
};

// Always false, so a step can end with "return fail(s, ...)". A later message overwrites an
// earlier one.
bool fail(BuildState& s, const std::string& message) {
  s.err = message;
  return false;
}

void log_header(BuildState& s) {
  s.log.line(std::string("== ThornvaleRecomp builder, app version ") + s.spec.app_version);
  s.log.line("-- sources: " + s.paths.sources);
  s.log.line("-- work:    " + s.work.string());
  s.log.line(std::string("-- ninja:   ") + (have_ninja() ? "yes" : "no"));
  s.log.line("-- rom:     " + s.assets.rom);
  s.log.line("-- bios:    " + s.assets.bios);
}

bool stage_sources(BuildState& s) {
  s.rep.enter(0, "Preparing a build directory", 0.0f, 0.05f);
  // copy_sources gets s.err directly, so its own message reaches the user and no fail() wraps it.
  return copy_sources(s.paths, s.rep, s.log, s.err);
}

// Configures the staged recompiler sources into their own build folder, then builds only the
// agb_xlate target. Neither command has a line handler, and this function sets no message: the
// caller supplies it.
bool compile_recompiler(BuildState& s) {
  const fs::path xlate_build = s.xlate_src / u8"build";
  Command configure = with_generator(
      Command("cmake").word("-B").path(xlate_build.string()).word("-S").path(s.xlate_src.string()));
  configure.word("-DCMAKE_BUILD_TYPE=Release");
  if (run(configure, s.log, nullptr) != 0) return false;
  Command make = Command("cmake").word("--build").path(xlate_build.string());
  make.word("--target").word("agb_xlate").word("--parallel");
  return run(make, s.log, nullptr) == 0;
}

// A recompiler built before is used as it is; else the staged one is built.
bool find_or_build_recompiler(BuildState& s) {
  // compile_recompiler returns no path, so the same search is repeated after building to learn
  // where the program landed.
  s.recompiler = find_recompiler(s.paths);
  if (!s.recompiler.empty()) return true;
  // Stage 1 covers 0.05 to 0.08 of the bar and is entered only when nothing was found.
  s.rep.enter(1, "Building the recompiler", 0.05f, 0.08f);
  if (!compile_recompiler(s)) return fail(s, "Could not build the recompiler.");
  s.recompiler = find_recompiler(s.paths);
  if (s.recompiler.empty()) return fail(s, "The recompiler was not produced.");
  return true;
}

bool recompile_bios(BuildState& s) {
  s.rep.enter(1, "Recompiling the BIOS", 0.08f, 0.10f);
  Command bios = Command::at(s.recompiler).word("--bios").path(s.assets.bios).word("--config");
  // The BIOS is translated with the configuration that ships inside the recompiler's own sources.
  bios.path((s.xlate_src / u8"bios" / u8"gba_bios.toml").string());
  bios.word("--out").path((s.work / u8"generated_bios").string());
  if (run(bios, s.log, nullptr) != 0) return fail(s, "Could not recompile the BIOS.");
  return true;
}

// The recompiler's "==>" lines name what it works on: shown halfway
// through the stage, as it gives no count.
void on_recompiler_line(BuildState& s, const std::string& line) {
  std::string detail;
  if (!recompiler_detail(line, detail)) return;
  s.rep.progress.detail = detail;
  // With lo 0.10 and hi 0.14, every "==>" line puts the bar at 0.12.
  s.rep.progress.fraction = s.rep.lo + (s.rep.hi - s.rep.lo) * 0.5f;
  s.rep.deliver();
}

bool recompile_game(BuildState& s) {
  s.rep.enter(2, "Recompiling the game", 0.10f, 0.14f);
  Command game = Command::at(s.recompiler).word("--rom").path(s.assets.rom).word("--config");
  game.path((s.work / u8_path(s.spec.config_file)).string());
  game.word("--out").path((s.work / u8"generated").string());
  if (run(game, s.log, [&](const std::string& line) { on_recompiler_line(s, line); }) != 0)
    return fail(s, "Could not recompile the game.");
  // A zero exit code is not enough on its own: a missing or empty "generated" folder also fails
  // the step.
  if (!folder_has_entries(s.work / u8"generated")) return fail(s, "The recompiler produced no output.");
  return true;
}

bool configure_game(BuildState& s) {
  s.rep.enter(3, "Configuring the build", 0.14f, 0.16f);
  Command configure =
      with_generator(Command("cmake").word("-B").path((s.work / u8"build").string()).word("-S").path(s.work.string()));
  configure.word("-DCMAKE_BUILD_TYPE=Release").word("-DVAZADAR_TESSEL_UI=ON").word("-DVAZADAR_BUILDER=OFF");
  // With a bundled toolchain, CMake looks for SDL2 under the toolchain's prefix and links the game
  // statically.
  if (!s.paths.toolchain.empty())
    configure.joined("-DCMAKE_PREFIX_PATH=", sdl2_prefix(s.paths).string()).word("-DCMAKE_EXE_LINKER_FLAGS=-static");
  if (run(configure, s.log, nullptr) != 0) return fail(s, "Could not configure the build.");
  return true;
}

// Ninja's "[done/total]" lines move the bar across the stage.
void on_ninja_line(BuildState& s, const std::string& line) {
  int done = 0, total = 0;
  std::string file;
  if (!parse_ninja_line(line, done, total, file)) return;
  s.rep.progress.detail = std::to_string(done) + "/" + std::to_string(total);
  if (!file.empty()) s.rep.progress.detail += "   " + file;
  // done may exceed total (as in "[9/3]"), so the ratio is capped at 1. For 500/1000 in stage 0.16
  // to 0.99, the bar is at 0.16 + 0.83 * 0.5 = 0.575.
  const float c = std::min(1.0f, static_cast<float>(done) / static_cast<float>(total));
  s.rep.progress.fraction = s.rep.lo + (s.rep.hi - s.rep.lo) * c;
  s.rep.deliver();
}

bool compile_game(BuildState& s) {
  s.rep.enter(4, "Compiling the game", 0.16f, 0.99f);
  Command compile = Command("cmake").word("--build").path((s.work / u8"build").string());
  compile.word("--target").word(s.spec.project).word("--parallel");
  if (run(compile, s.log, [&](const std::string& line) { on_ninja_line(s, line); }) != 0)
    return fail(s, "The build failed. The full log is at " + s.paths.log_file() + ".");
  // A zero exit code without the expected binary still fails the build.
  if (!path_exists(s.paths.game_binary())) return fail(s, "The build reported success but produced no game binary.");
  return true;
}

// With a bundled toolchain the SDL2 runtime goes beside the game, refreshed
// only when it is newer.
void refresh_sdl2_runtime(const Paths& paths) {
  const std::string lib = platform::kSdl2RuntimeName;
  const fs::path from = sdl2_prefix(paths) / u8"bin" / u8_path(lib);
  const fs::path to = u8_path(paths.game_binary()).parent_path() / u8_path(lib);
  // By hand rather than copy_file's update_existing: MinGW's copy_file
  // takes any two files for the same one and never replaces the old copy.
  std::error_code from_ec, to_ec, ec;
  const auto from_time = fs::last_write_time(from, from_ec);
  const auto to_time = fs::last_write_time(to, to_ec);
  // Copies when the source time can be read and the target is missing, unreadable or older. A
  // missing source leaves the target as it is. Copy errors go to ec and do not fail the build.
  if (!from_ec && (to_ec || from_time > to_time)) {
    // The old file is removed first because copy_file without options refuses an existing target.
    fs::remove(to, ec);
    fs::copy_file(from, to, ec);
  }
}

}  // namespace

bool build(const Paths& paths, const Assets& assets, const ProgressFn& on_progress, std::string& err) {
  std::error_code ec;
  // The data folder is created before BuildState opens the log inside it; the error code of this
  // call is not examined.
  fs::create_directories(u8_path(paths.data), ec);  // where the log goes
  const fs::path work = u8_path(paths.work_src());
  // The Reporter starts with empty progress and a 0..0 range; each step's enter sets its own
  // range.
  BuildState s{paths, assets, game_spec(), work, work / u8"agbxlate", Log(paths.log_file(), /*truncate=*/true),
               Reporter{on_progress, {}, 0.0f, 0.0f}, {}, err};
  log_header(s);
  // || short-circuits, so the steps run in this order and the first failure skips the rest, with
  // its message already in err.
  if (!stage_sources(s) || !find_or_build_recompiler(s) || !recompile_bios(s) || !recompile_game(s) ||
      !configure_game(s) || !compile_game(s))
    return false;
  if (!paths.toolchain.empty()) refresh_sdl2_runtime(paths);
  // The stamp is written only after every step and the runtime copy.
  stamp_write(paths, assets);
  // Stage 5 pins the bar at 1.0.
  s.rep.enter(5, "Ready to play", 1.0f, 1.0f);
  return true;
}

}  // namespace thv::builder
