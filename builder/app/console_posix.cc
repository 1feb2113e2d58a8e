#include "app/console.h"

namespace thv::builder {

// POSIX programs always get the standard descriptors of their parent.
void attach_parent_console() {}

std::vector<std::string> utf8_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace thv::builder
