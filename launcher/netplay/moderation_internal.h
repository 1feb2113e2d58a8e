// The moderation list's line reader, shared by the file loader and its fuzz
// target.
#pragma once

#include <cstddef>

namespace tesselui {

// Longest line the loader accepts, without its line end.
inline constexpr size_t kModerationLineMax = 511;

// Reads one line (no line end) into the list under the current section;
// false once the list is full and reading should stop.
class ModerationReader {
 public:
  bool line(const char* text, size_t length);

 private:
  int section_ = 0;
};

// Empties the list without touching the path or the loaded flag.
void moderation_clear();

}  // namespace tesselui
