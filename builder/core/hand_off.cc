#include "core/hand_off.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/game_args.h"
#include "core/process.h"

namespace thv::builder {

namespace fs = std::filesystem;

// The argument vector goes to the system as it is.
void exec_game(const Paths& paths, const Assets& assets, const std::vector<std::string>& passthrough) {
  // The game runs in the data folder: every path it is given must hold
  // from there, so relative ones are resolved before the change of folder.
  Paths run_paths = paths;
  run_paths.data = absolute_path(paths.data);
  const Assets run_assets{absolute_path(assets.rom), absolute_path(assets.bios)};
  const std::string game = run_paths.game_binary();
  std::vector<std::string> args = game_args(run_paths, run_assets, passthrough);
  args.insert(args.begin(), game);
  std::error_code ec;
  fs::create_directories(u8_path(run_paths.saves_dir()), ec);
  fs::current_path(u8_path(run_paths.data), ec);
  if (ec) std::fprintf(stderr, "chdir %s: %s\n", run_paths.data.c_str(), std::strerror(ec.value()));
  std::fflush(nullptr);
  std::string why;
  const int code = process::spawn_and_wait(args, why);
  if (code == process::kCouldNotStart) {
    std::fprintf(stderr, "could not start %s: %s\n", game.c_str(), why.c_str());
    std::exit(1);
  }
  std::exit(code);
}

}  // namespace thv::builder
