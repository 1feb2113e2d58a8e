// Standard output and error of a windowed program. The Windows build is a
// GUI-subsystem program that opens no console of its own: handles it was
// given (pipes, files) are used as they are, and when it has none it
// writes to the console of the program that started it, if any.
#pragma once

#include <string>
#include <vector>

namespace thv::builder {

void attach_parent_console();

// The program's arguments as UTF-8. Windows hands main() its arguments in
// the ANSI code page, where a name outside it is lost: they are read again
// from the wide command line there.
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace thv::builder
