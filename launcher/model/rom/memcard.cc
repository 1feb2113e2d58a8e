// A blank PlayStation memory card: 16 blocks of 64 frames of 128 bytes.
// Block 0 holds the header frame, fifteen free directory entries, the empty
// broken-sector list and a copy of the header in its last frame; blocks 1 to
// 15 are erased (0xFF).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/file_io.h"
#include "tesselui/memcard.h"

namespace {

constexpr size_t kFrame = 128;
constexpr size_t kBlock = 8192;

// Byte 127 of a frame is the XOR of bytes 0 to 126.
void seal(uint8_t* frame) {
  uint8_t x = 0;
  for (size_t i = 0; i < kFrame - 1; ++i) x ^= frame[i];
  frame[kFrame - 1] = x;
}

void build_block0(uint8_t* b) {
  std::memset(b, 0, kBlock);
  b[0] = 'M';
  b[1] = 'C';
  seal(b);
  for (size_t f = 1; f <= 15; ++f) {  // directory: free blocks, no next block
    uint8_t* d = b + f * kFrame;
    d[0] = 0xA0;
    d[8] = d[9] = 0xFF;
    seal(d);
  }
  for (size_t f = 16; f <= 35; ++f) {  // broken-sector list: empty entries
    uint8_t* d = b + f * kFrame;
    std::memset(d, 0xFF, 4);
    d[8] = d[9] = 0xFF;
    seal(d);
  }
  std::memcpy(b + 63 * kFrame, b, kFrame);
}

}  // namespace

extern "C" int tesselui_memcard_format_file(const char* path) {
  if (!path || !*path) return -1;
  auto* image = static_cast<uint8_t*>(std::malloc(TESSELUI_MEMCARD_SIZE));
  if (!image) return -1;
  std::memset(image, 0xFF, TESSELUI_MEMCARD_SIZE);
  build_block0(image);
  const int r = tesselui::write_file_atomic(path, std::string_view(reinterpret_cast<const char*>(image), TESSELUI_MEMCARD_SIZE)) ? 0 : -1;
  std::free(image);
  return r;
}
