// The running program's folder, where the launcher finds its assets and
// keeps the remembered-ROM file. Behind this interface so tests can point
// it at a temporary folder.
#pragma once

#include <string>

namespace tesselui {

// The folder with a trailing separator, or "" when the system reports none.
std::string program_folder();

// Replaces the program folder for this process (tests); null restores the
// system's answer.
void set_program_folder_for_testing(const char* folder);

}  // namespace tesselui
