// Standard output and error of a windowed program. The Windows build is a
// GUI-subsystem program that opens no console of its own: handles it was
// given (pipes, files) are used as they are, and when it has none it
// writes to the console of the program that started it, if any.
#pragma once

namespace thv::builder {

void attach_parent_console();

}  // namespace thv::builder
