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
    v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
  }
  out = v;
  return true;
}

bool folder_has_entries(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  return fs::directory_iterator(p, ec) != fs::directory_iterator();
}

Command with_generator(Command cmd) {
  if (have_ninja()) cmd.word("-G").word("Ninja");
  return cmd;
}

}  // namespace

bool parse_ninja_line(const std::string& line, int& done, int& total, std::string& file) {
  if (line.size() <= 4 || line[0] != '[') return false;
  const size_t slash = line.find('/');
  const size_t close = line.find(']');
  if (slash == std::string::npos || close == std::string::npos || close < slash) return false;
  int d = 0, t = 0;
  if (!to_int(line.substr(1, slash - 1), d) || !to_int(line.substr(slash + 1, close - slash - 1), t)) return false;
  if (t < 1) return false;
  std::string last;
  std::istringstream words(line.substr(close + 1));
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
  if (size_t p = text.find(" /"); p != std::string::npos) text.resize(p);
  if (size_t p = text.find(" ("); p != std::string::npos) text.resize(p);
  text = trim(text);
  if (text.size() > 72) text.resize(72);
  detail = text;
  return true;
}

bool build(const Paths& paths, const Assets& assets, const ProgressFn& on_progress, std::string& err) {
  const GameSpec& spec = game_spec();
  std::error_code ec;
  fs::create_directories(u8_path(paths.data), ec);
  Log log(paths.log_file(), /*truncate=*/true);

  const fs::path W = u8_path(paths.work_src());
  log.line(std::string("== ThornvaleRecomp builder, app version ") + spec.app_version);
  log.line("-- sources: " + paths.sources);
  log.line("-- work:    " + W.string());
  log.line(std::string("-- ninja:   ") + (have_ninja() ? "yes" : "no"));
  log.line("-- rom:     " + assets.rom);
  log.line("-- bios:    " + assets.bios);

  Reporter rep{on_progress, {}, 0.0f, 0.0f};
  rep.enter(0, "Preparing a build directory", 0.0f, 0.05f);
  if (!copy_sources(paths, rep, log, err)) return false;

  const fs::path xlate_src = W / u8"agbxlate";
  const fs::path xlate_build = xlate_src / u8"build";
  std::string rec = find_recompiler(paths);
  if (rec.empty()) {
    rep.enter(1, "Building the recompiler", 0.05f, 0.08f);
    Command configure = with_generator(Command("cmake").word("-B").path(xlate_build.string()).word("-S").path(
        xlate_src.string()));
    configure.word("-DCMAKE_BUILD_TYPE=Release");
    bool ok = run(configure, log, nullptr) == 0;
    if (ok) {
      Command make = Command("cmake").word("--build").path(xlate_build.string());
      make.word("--target").word("agb_xlate").word("--parallel");
      ok = run(make, log, nullptr) == 0;
    }
    if (!ok) {
      err = "Could not build the recompiler.";
      return false;
    }
    rec = find_recompiler(paths);
    if (rec.empty()) {
      err = "The recompiler was not produced.";
      return false;
    }
  }

  rep.enter(1, "Recompiling the BIOS", 0.08f, 0.10f);
  Command bios = Command::at(rec).word("--bios").path(assets.bios).word("--config");
  bios.path((xlate_src / u8"bios" / u8"gba_bios.toml").string()).word("--out").path((W / u8"generated_bios").string());
  if (run(bios, log, nullptr) != 0) {
    err = "Could not recompile the BIOS.";
    return false;
  }

  rep.enter(2, "Recompiling the game", 0.10f, 0.14f);
  Command game = Command::at(rec).word("--rom").path(assets.rom).word("--config");
  game.path((W / u8_path(spec.config_file)).string()).word("--out").path((W / u8"generated").string());
  const auto on_recompiler_line = [&](const std::string& line) {
    std::string detail;
    if (!recompiler_detail(line, detail)) return;
    rep.progress.detail = detail;
    rep.progress.fraction = rep.lo + (rep.hi - rep.lo) * 0.5f;
    rep.deliver();
  };
  if (run(game, log, on_recompiler_line) != 0) {
    err = "Could not recompile the game.";
    return false;
  }
  if (!folder_has_entries(W / u8"generated")) {
    err = "The recompiler produced no output.";
    return false;
  }

  rep.enter(3, "Configuring the build", 0.14f, 0.16f);
  Command configure = with_generator(Command("cmake").word("-B").path((W / u8"build").string()).word("-S").path(W.string()));
  configure.word("-DCMAKE_BUILD_TYPE=Release").word("-DVAZADAR_TESSEL_UI=ON").word("-DVAZADAR_BUILDER=OFF");
  if (!paths.toolchain.empty())
    configure.joined("-DCMAKE_PREFIX_PATH=", sdl2_prefix(paths).string()).word("-DCMAKE_EXE_LINKER_FLAGS=-static");
  if (run(configure, log, nullptr) != 0) {
    err = "Could not configure the build.";
    return false;
  }

  rep.enter(4, "Compiling the game", 0.16f, 0.99f);
  Command compile = Command("cmake").word("--build").path((W / u8"build").string());
  compile.word("--target").word(spec.project).word("--parallel");
  const auto on_ninja_line = [&](const std::string& line) {
    int done = 0, total = 0;
    std::string file;
    if (!parse_ninja_line(line, done, total, file)) return;
    rep.progress.detail = std::to_string(done) + "/" + std::to_string(total);
    if (!file.empty()) rep.progress.detail += "   " + file;
    const float c = std::min(1.0f, static_cast<float>(done) / static_cast<float>(total));
    rep.progress.fraction = rep.lo + (rep.hi - rep.lo) * c;
    rep.deliver();
  };
  if (run(compile, log, on_ninja_line) != 0) {
    err = "The build failed. The full log is at " + paths.log_file() + ".";
    return false;
  }
  if (!path_exists(paths.game_binary())) {
    err = "The build reported success but produced no game binary.";
    return false;
  }

  if (!paths.toolchain.empty()) {
    // The SDL2 runtime beside the game, refreshed only when it is newer.
    const std::string lib = platform::kSdl2RuntimeName;
    const fs::path from = sdl2_prefix(paths) / u8"bin" / u8_path(lib);
    const fs::path to = u8_path(paths.game_binary()).parent_path() / u8_path(lib);
    // By hand rather than copy_file's update_existing: MinGW's copy_file
    // takes any two files for the same one and never replaces the old copy.
    std::error_code from_ec, to_ec;
    const auto from_time = fs::last_write_time(from, from_ec);
    const auto to_time = fs::last_write_time(to, to_ec);
    if (!from_ec && (to_ec || from_time > to_time)) {
      fs::remove(to, ec);
      fs::copy_file(from, to, ec);
    }
  }

  stamp_write(paths, assets);
  rep.enter(5, "Ready to play", 1.0f, 1.0f);
  return true;
}

}  // namespace thv::builder
