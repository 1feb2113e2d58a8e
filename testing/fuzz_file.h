// Fuzzing helper: the binding readers take a path, so each input is written
// to a file in a private folder (on /dev/shm when there is one).
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tesselui::fuzz {

inline const std::string& temp_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/dev/shm/tui_fuzz_XXXXXX";
    if (char* d = mkdtemp(tmpl)) return std::string(d);
    char tmpl2[] = "/tmp/tui_fuzz_XXXXXX";
    char* d2 = mkdtemp(tmpl2);
    return std::string(d2 ? d2 : ".");
  }();
  return dir;
}

// Replaces the file name in the temp folder with the bytes; returns its path.
inline std::string write_input(const char* name, const uint8_t* data, size_t size) {
  std::string path = temp_dir() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace tesselui::fuzz
