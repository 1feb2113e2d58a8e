// IPS and IPS32: records of (offset, size, data) or (offset, 0, run length,
// fill byte) after a five-byte header, up to an end marker.
#include <cstdlib>
#include <cstring>

#include "patch/patch_internal.h"
#include "tesselui/patch.h"

namespace tesselui {
namespace {

uint64_t read_be(const uint8_t* p, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | p[i];
  return v;
}

// The image being patched: length bytes in use out of capacity.
struct Image {
  uint8_t* data = nullptr;
  uint64_t length = 0;
  uint64_t capacity = 0;

  ~Image() { std::free(data); }
  uint8_t* release() {
    uint8_t* d = data;
    data = nullptr;
    return d;
  }

  // Makes room for end bytes, doubling; the bytes between the old length and
  // end become zero.
  bool extend_to(uint64_t end, uint64_t max_image) {
    if (end > length && end > max_image) return false;
    if (end > capacity) {
      uint64_t cap = capacity;
      while (cap < end) cap = cap ? cap * 2 : 4096;
      if (cap > max_image) cap = max_image;
      uint8_t* grown = image_realloc(data, cap);
      if (!grown) return false;
      data = grown;
      capacity = cap;
    }
    if (end > length) {
      std::memset(data + length, 0, end - length);
      length = end;
    }
    return true;
  }
};

}  // namespace

bool ips_apply_capped(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                      uint8_t** out, uint64_t* out_size, uint64_t max_image) {
  if (!out || !out_size) return false;
  if (!source && source_size != 0) return false;
  if (!patch || patch_size < 5) return false;
  int width;
  const char* marker;
  if (std::memcmp(patch, "PATCH", 5) == 0) {
    width = 3;
    marker = "EOF";
  } else if (std::memcmp(patch, "IPS32", 5) == 0) {
    width = 4;
    marker = "EEOF";
  } else {
    return false;
  }
  const uint64_t w = static_cast<uint64_t>(width);
  if (patch_size < 5 + w) return false;

  Image img;
  img.capacity = source_size ? source_size : 4096;
  img.data = image_alloc(img.capacity);
  if (!img.data) return false;
  if (source_size) std::memcpy(img.data, source, source_size);
  img.length = source_size;

  uint64_t pos = 5;
  for (;;) {
    // Invariant: at least width bytes remain at pos.
    if (std::memcmp(patch + pos, marker, w) == 0) break;
    const uint64_t offset = read_be(patch + pos, width);
    pos += w;
    if (patch_size - pos < 2) return false;
    const uint64_t size = read_be(patch + pos, 2);
    pos += 2;
    if (size != 0) {
      if (patch_size - pos < size) return false;
      if (!img.extend_to(offset + size, max_image)) return false;
      std::memcpy(img.data + offset, patch + pos, size);
      pos += size;
    } else {
      if (patch_size - pos < 3) return false;
      const uint64_t run = read_be(patch + pos, 2);
      const uint8_t fill = patch[pos + 2];
      pos += 3;
      if (!img.extend_to(offset + run, max_image)) return false;
      std::memset(img.data + offset, fill, run);
    }
    // A patch may simply end after a whole record, without its marker.
    if (patch_size - pos < w) break;
  }
  *out_size = img.length;
  *out = img.release();
  return true;
}

}  // namespace tesselui

extern "C" int ips_detect_format(const uint8_t* patch, uint64_t patch_size) {
  if (!patch || patch_size < 4) return IPS_FORMAT_UNKNOWN;
  if (patch_size > 4) {
    if (std::memcmp(patch, "PATCH", 5) == 0) return IPS_FORMAT_IPS;
    if (std::memcmp(patch, "IPS32", 5) == 0) return IPS_FORMAT_IPS32;
  }
  return std::memcmp(patch, "BPS1", 4) == 0 ? IPS_FORMAT_BPS : IPS_FORMAT_UNKNOWN;
}

extern "C" bool ips_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                          uint8_t** out, uint64_t* out_size) {
  return tesselui::ips_apply_capped(source, source_size, patch, patch_size, out, out_size,
                                    tesselui::kMaxPatchedImage);
}
