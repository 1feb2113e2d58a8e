/*
 * Starts the built game and ends the builder with the game's exit code, or 1 when the game could
 * not be started. The game runs with the data folder as its working directory, after its saves
 * folder is created. The caller never regains control.
 */
#include "hand_off.h"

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
  const std::string game = paths.game_binary();
  std::vector<std::string> args = game_args(paths, assets, passthrough);
  args.insert(args.begin(), game);
  std::error_code ec;
  // A failure here is not reported. The next call resets ec, so the message below concerns only
  // the chdir.
  fs::create_directories(paths.saves_dir(), ec);
  fs::current_path(paths.data, ec);
  if (ec) std::fprintf(stderr, "chdir %s: %s\n", paths.data.c_str(), std::strerror(ec.value()));
  // Flushes every output stream so the builder's buffered text comes out before the game's.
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
