// The command line the builder starts the game with:
//   --bios B --rom R --save-path S --state-dir D [pass-through...] CONFIG
// Plain C library types only: the runtime files are among the build's
// translation units, and each should compile in a blink.
#pragma once

#include <cstddef>

namespace thv::game {

struct LaunchArgs {
  const char* bios = nullptr;  // these point into argv
  const char* rom = nullptr;
  const char* save_path = nullptr;
  const char* state_dir = nullptr;
  const char* config = nullptr;
  const char* const* passthrough = nullptr;  // between the state dir and the config
  int passthrough_count = 0;
  int exit_code = 0;   // from "--exit-code N"
  bool crash = false;  // "--crash"
};

// Checks the shape of the command line (argv[0] is the program). Touches no
// file. On failure returns false with one sentence in err.
bool parse_launch_args(int argc, const char* const* argv, LaunchArgs& out, char* err, std::size_t err_size);

// The command line shape, for messages.
const char* launch_usage();

}  // namespace thv::game
