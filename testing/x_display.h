// An X server for window tests.
#pragma once

#include <string>

namespace thv::testing {

// $DISPLAY when it is set; otherwise a private Xvfb (1920x1080x24), started
// on first use and ended with the test program. Empty when none can start.
std::string x_display();

}  // namespace thv::testing
