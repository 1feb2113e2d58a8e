#include "tesselui/capture.h"

#include <GL/gl.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/file_io.h"
#include "hooks/hooks.h"

namespace tesselui {
namespace {

void append_bytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* p = static_cast<const unsigned char*>(data);
  out->insert(out->end(), p, p + size);
}

// Keeps the first three bytes of every pixel, rows packed to width * 3.
void drop_alpha(unsigned char* pixels, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    pixels[i * 3 + 0] = pixels[i * 4 + 0];
    pixels[i * 3 + 1] = pixels[i * 4 + 1];
    pixels[i * 3 + 2] = pixels[i * 4 + 2];
  }
}

// The read-back delivers the bottom row first; files start with the top.
void flip_rows(unsigned char* pixels, size_t row_bytes, int height) {
  unsigned char* tmp = static_cast<unsigned char*>(std::malloc(row_bytes));
  if (!tmp) return;  // stored upside down rather than not at all
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    unsigned char* a = pixels + static_cast<size_t>(top) * row_bytes;
    unsigned char* b = pixels + static_cast<size_t>(bottom) * row_bytes;
    std::memcpy(tmp, a, row_bytes);
    std::memcpy(a, b, row_bytes);
    std::memcpy(b, tmp, row_bytes);
  }
  std::free(tmp);
}

// Encodes and writes; false on any failure. A failed write is not removed
// afterwards: the path may name something that is not ours to delete.
bool encode_and_write(const char* path, const unsigned char* rgb, int width, int height) {
  // The encoder takes the row stride as an int.
  if (width > INT_MAX / 3) return false;
  std::vector<unsigned char> png;
  if (!stbi_write_png_to_func(append_bytes, &png, width, height, 3, rgb, width * 3) || png.empty()) return false;
  std::FILE* f = tesselui::open_file_utf8(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}

}  // namespace
}  // namespace tesselui

extern "C" int launcher_capture_png(const char* path, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (count > SIZE_MAX / 4) return 0;
  auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(count * 4)));
  if (!pixels) return 0;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  tesselui::drop_alpha(pixels, count);
  tesselui::flip_rows(pixels, static_cast<size_t>(width) * 3, height);
  const bool ok = path && tesselui::encode_and_write(path, pixels, width, height);
  std::free(pixels);
  if (!ok) {
    tesselui::hooks::shot_failed(path);
    return 0;
  }
  tesselui::hooks::shot_saved(path, static_cast<int>(width), static_cast<int>(height));
  return 1;
}
