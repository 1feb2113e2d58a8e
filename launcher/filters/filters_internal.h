// The filter objects' records, visible to the module's tests.
#pragma once

#include <cstddef>
#include <cstdint>

struct RecompFlashGuard {
  uint8_t* previous;  // last frame shown (after damping), rows packed
  size_t capacity;    // pixels previous can hold
  int32_t width;
  int32_t height;
  int32_t primed;
  int32_t limit;  // 0..255, 0 is off
  int32_t shown_mean[3];
  int32_t input_mean[3];
  int32_t damped_run;
  int32_t direction;  // of the last large change: +1, -1, 0 none yet
  int32_t hold;       // frames left in the flicker hold
  uint64_t frames;
  uint64_t damped_frames;
  uint64_t flashes;
  int32_t peak_delta;
};

struct RecompFrameBlend {
  uint32_t* previous;  // last new frame as it arrived, rows packed
  size_t capacity;     // pixels previous can hold
  int32_t width;
  int32_t height;
  int32_t primed;
};

namespace tesselui {

// Instruction sets the damping can run on; tests force each one in turn.
enum class FilterPath { kScalar, kSse2, kAvx2 };
// False (and no change) when this build or CPU lacks the path.
bool flash_guard_use_path(FilterPath path);

// Channel means of a frame over the flash guard's sample grid.
void flash_guard_measure(const uint8_t* pixels, int width, int height, size_t stride, int32_t means[3]);

}  // namespace tesselui
