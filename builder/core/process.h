// Child processes, the platform part of the command runner and hand-off.
// process_posix.cc uses posix_spawnp with argument vectors; no shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace thv::builder::process {

constexpr int kCouldNotStart = -1000;

// Standard input from the null device, standard output and error into one
// pipe whose chunks go to on_output (up to 4096 bytes each). Waits for the
// end. Returns the exit code, 128 + N after signal N, or kCouldNotStart.
int run_piped(const std::vector<std::string>& argv, const std::function<void(const char*, size_t)>& on_output);

// Output to the null device.
int run_silent(const std::vector<std::string>& argv);

// Starts argv[0] (found on PATH when it has no slash) with inherited
// standard handles and waits. Returns the exit status (128 + N after signal
// N), or kCouldNotStart with the system's reason in err.
int spawn_and_wait(const std::vector<std::string>& argv, std::string& err);

}  // namespace thv::builder::process
