// The command line the builder starts the game with:
//   --bios B --rom R --save-path S --state-dir D [pass-through...] CONFIG
#pragma once

#include <string>
#include <vector>

namespace thv::game {

struct LaunchArgs {
  std::string bios, rom, save_path, state_dir, config;
  std::vector<std::string> passthrough;  // everything between the state dir and the config
  int exit_code = 0;                     // from "--exit-code N"
  bool crash = false;                    // "--crash"
};

// Checks the shape of the command line (argv[0] is the program). Touches no
// file. On failure returns false with one sentence in err.
bool parse_launch_args(int argc, const char* const* argv, LaunchArgs& out, std::string& err);

// The command line shape, for messages.
const char* launch_usage();

}  // namespace thv::game
