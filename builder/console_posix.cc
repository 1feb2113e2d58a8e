#include "console.h"

namespace thv::builder {

// POSIX programs always get the standard descriptors of their parent.
void attach_parent_console() {}

}  // namespace thv::builder
