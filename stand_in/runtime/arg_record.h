// Test hook: when THV_GAME_ARGS_OUT names a file, the game records exactly
// what it was started with, so a test can compare it byte for byte.
#pragma once

namespace thv::game {

// Writes argv[1..] to $THV_GAME_ARGS_OUT, each argument followed by a NUL
// byte, and the working directory plus a newline to $THV_GAME_ARGS_OUT.cwd.
// Does nothing when the variable is unset or empty; a write failure is
// reported on standard error and the game goes on.
void record_launch(int argc, const char* const* argv);

}  // namespace thv::game
