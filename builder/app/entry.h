// The builder program: start-up, command line and the dispatch to one mode.
#pragma once

namespace thv::builder {

// Returns the process exit code.
int builder_main(int argc, char** argv);

}  // namespace thv::builder
