/*
 * Entry logic of the builder: turns parsed options into exactly one mode and returns the process
 * exit code. Help, path report and diagnosis are answered before the stamp is read, so they never
 * depend on a previous build. For the other modes the ROM and BIOS are completed from the stamp
 * and made absolute, then scan, check, play or build runs in that order of precedence. Playing
 * hands the process to the game. Without an explicit mode, a game that is not up to date falls
 * through to the setup window.
 */
#include "entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli.h"
#include "core/paths.h"
#include "core/pipeline.h"
#include "core/preflight.h"
#include "core/stamp.h"
#include "diagnosis.h"
#include "hand_off.h"
#include "json_report.h"
#include "progress_line.h"
#include "scan/scan.h"
#include "setup_window.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;

void print_paths(const Paths& p) {
  std::printf("sources : %s\n", p.sources.c_str());
  // An empty toolchain path means the host's own compilers are used.
  std::printf("tools   : %s\n", p.toolchain.empty() ? "(host)" : p.toolchain.c_str());
  std::printf("data    : %s\n", p.data.c_str());
  std::printf("work    : %s\n", p.work_src().c_str());
  std::printf("game    : %s\n", p.game_binary().c_str());
  std::printf("saves   : %s\n", p.saves_dir().c_str());
  std::printf("stamp   : %s\n", p.stamp_file().c_str());
  std::printf("log     : %s\n", p.log_file().c_str());
}

// assets is a copy: the search fills it only for this report. The test expects given paths to be
// printed unchecked. Exit code 0 only when both a ROM and a BIOS were found.
int scan_report(Assets assets) {
  scan_for_assets(default_search_roots(), assets);
  std::printf("rom  : %s\n", assets.rom.empty() ? "(not found)" : assets.rom.c_str());
  std::printf("bios : %s\n", assets.bios.empty() ? "(not found)" : assets.bios.c_str());
  return !assets.rom.empty() && !assets.bios.empty() ? 0 : 1;
}

void print_preflight_failure(const PreflightResult& r) {
  std::fprintf(stderr, "%s\n", r.message.c_str());
  if (!r.hint.empty()) std::fprintf(stderr, "  try: %s\n", r.hint.c_str());
}

int check_report(const Paths& paths, const Assets& assets) {
  const PreflightResult r = preflight(paths, assets);
  if (r.ok) {
    std::printf("pre-flight ok\n");
    return 0;
  }
  print_preflight_failure(r);
  return 1;
}

void print_progress_line(const Progress& p) {
  // Static so that one printer sees every progress update of the build and can decide which ones
  // produce a line.
  static ProgressLinePrinter printer;
  if (auto line = printer.next(p)) {
    std::fputs(line->c_str(), stdout);
    // Flushed at once so progress shows while the build runs, not when stdout's buffer fills.
    std::fflush(stdout);
  }
}

int headless_build(const Paths& paths, Assets assets) {
  // Searches only when the command line and stamp left a ROM or BIOS empty.
  if (assets.rom.empty() || assets.bios.empty()) scan_for_assets(default_search_roots(), assets);
  const PreflightResult pre = preflight(paths, assets);
  if (!pre.ok) {
    print_preflight_failure(pre);
    return 1;
  }
  std::string error;
  if (!build(paths, assets, print_progress_line, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("built: %s\n", paths.game_binary().c_str());
  return 0;
}

}  // namespace

int builder_main(int argc, char** argv) {
  // argv[0] lets paths be found beside the executable when no environment variable names them.
  const Paths paths = default_paths(argc >= 1 ? argv[0] : nullptr);
  use_bundled_toolchain(paths);
  Options opt = parse_args(argc, argv);

  if (opt.help) {
    print_help(stdout);
    return 0;
  }
  if (opt.paths) {
    print_paths(paths);
    return 0;
  }
  if (opt.diagnose) return diagnose_report(*opt.diagnose);
  // Fills only what the command line left empty: with --rom given, only the BIOS comes from the
  // stamp.
  fill_from_stamp(paths, opt.assets);
  // Relative ROM and BIOS paths are made absolute from the folder the
  // builder started in, before they are checked, stamped or handed over.
  opt.assets = {absolute_path(opt.assets.rom), absolute_path(opt.assets.bios)};
  if (opt.scan) return opt.json ? json_scan_report(opt.assets) : scan_report(opt.assets);
  if (opt.check) return opt.json ? json_check_report(paths, opt.assets) : check_report(paths, opt.assets);
  // When the game is ready and opt.force is off, headless runs report and return. Otherwise
  // exec_game exits the process itself, so nothing below runs.
  if (!opt.force && ready_to_play(paths, opt.assets)) {
    if (opt.headless && opt.json) return json_already_up_to_date(paths);
    if (opt.headless) {
      std::printf("already up to date\n");
      return 0;
    }
    exec_game(paths, opt.assets, opt.passthrough);
  }
  if (opt.build) return opt.json ? json_headless_build(paths, opt.assets) : headless_build(paths, opt.assets);
  return run_setup_window(paths, opt.assets, opt.shot_path, opt.shot_frames, opt.shot_building, opt.passthrough);
}

}  // namespace thv::builder
