/*
 * Runs the builder's start-up and then exactly one mode. Paths come from the program's own
 * location, and any bundled toolchain goes onto PATH before the options are read. The options are
 * then tested in a fixed order: help, the paths report, diagnosis, a headless run, and otherwise
 * either the hand-off to the built game or the setup window. Before the last two, a ROM or BIOS
 * not given on the command line is filled from the build stamp and made absolute.
 */
#include "app/entry.h"

#include <cstdio>
#include <memory>

#include "app/cli.h"
#include "core/paths.h"
#include "core/stamp.h"
#include "scan/diagnosis.h"
#include "core/hand_off.h"
#include "report/headless_flow.h"
#include "report/report.h"
#include "window/setup_window.h"

namespace thv::builder {
namespace {

void print_paths(const Paths& p) {
  std::printf("sources : %s\n", p.sources.c_str());
  // An empty toolchain means none was bundled, and PATH was left as the host had it.
  std::printf("tools   : %s\n", p.toolchain.empty() ? "(host)" : p.toolchain.c_str());
  std::printf("data    : %s\n", p.data.c_str());
  std::printf("work    : %s\n", p.work_src().c_str());
  std::printf("game    : %s\n", p.game_binary().c_str());
  std::printf("saves   : %s\n", p.saves_dir().c_str());
  std::printf("stamp   : %s\n", p.stamp_file().c_str());
  std::printf("log     : %s\n", p.log_file().c_str());
}

}  // namespace

int builder_main(int argc, char** argv) {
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
  fill_from_stamp(paths, opt.assets);
  // Relative ROM and BIOS paths are made absolute from the folder the
  // builder started in, before they are checked, stamped or handed over.
  opt.assets = {absolute_path(opt.assets.rom), absolute_path(opt.assets.bios)};
  if (opt.headless) {
    const std::unique_ptr<BuildReport> report = opt.json ? make_json_report() : make_text_report();
    // With several mode flags, scan wins over check and check over build; none of them gives a
    // build.
    const HeadlessMode mode = opt.scan ? HeadlessMode::scan : opt.check ? HeadlessMode::check : HeadlessMode::build;
    return run_headless(paths, mode, opt.assets, opt.force, *report);
  }
  // exec_game never returns, so the setup window opens only when forced or when the build is not
  // ready to play.
  if (!opt.force && ready_to_play(paths, opt.assets)) exec_game(paths, opt.assets, opt.passthrough);
  return run_setup_window(paths, opt.assets, opt.shot_path, opt.shot_frames, opt.shot_building, opt.passthrough);
}

}  // namespace thv::builder
