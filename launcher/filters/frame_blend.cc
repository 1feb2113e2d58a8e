// Frame blending: each byte of the output is the rounded-down mean of the
// incoming and the remembered byte, (p & q) + ((p ^ q) >> 1 & 0x7F7F7F7F),
// which keeps carries inside each byte.
#include <cstdlib>
#include <cstring>

#include "filters/filters_internal.h"
#include "tesselui/frame_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Per-byte floor of (p + q) / 2: the shared bits plus half the differing bits. The mask drops the
// bit each byte's shift takes in from the byte above. Bytes 0xFF and 0x00 give 0 + 0x7F = 127.
inline uint32_t blend(uint32_t p, uint32_t q) { return (p & q) + (((p ^ q) >> 1) & 0x7F7F7F7Fu); }

#if defined(__SSE2__)
// SSE2 has no 8-bit shift, so the shift is 16-bit and the 0x7F mask clears the bit carried in from
// the neighbouring byte. The byte add cannot overflow, because the true mean is at most 255.
inline __m128i blend4(__m128i p, __m128i q) {
  const __m128i low7 = _mm_set1_epi8(0x7F);
  return _mm_add_epi8(_mm_and_si128(p, q), _mm_and_si128(_mm_srli_epi16(_mm_xor_si128(p, q), 1), low7));
}
#endif

// Output blend(c, p) into the frame; with store, also c into previous.
template <bool Store>
void blend_row(uint32_t* frame, uint32_t* prev, int width) {
  int x = 0;
#if defined(__SSE2__)
  // Eight pixels per step in two 128-bit loads; the scalar loop finishes the last 0 to 7 pixels.
  for (; width - x >= 8; x += 8) {
    auto* fp = reinterpret_cast<__m128i*>(frame + x);
    auto* pp = reinterpret_cast<__m128i*>(prev + x);
    const __m128i c0 = _mm_loadu_si128(fp), c1 = _mm_loadu_si128(fp + 1);
    const __m128i p0 = _mm_loadu_si128(pp), p1 = _mm_loadu_si128(pp + 1);
    _mm_storeu_si128(fp, blend4(c0, p0));
    _mm_storeu_si128(fp + 1, blend4(c1, p1));
    // The input as it arrived, not the blended output, becomes the reference, so the next frame is
    // averaged with this frame's original pixels.
    if (Store) {
      _mm_storeu_si128(pp, c0);
      _mm_storeu_si128(pp + 1, c1);
    }
  }
#endif
  for (; x < width; ++x) {
    const uint32_t c = frame[x];
    frame[x] = blend(c, prev[x]);
    if (Store) prev[x] = c;
  }
}

// stride counts bytes, so the offset is applied to a byte pointer.
uint32_t* row_at(uint32_t* pixels, size_t stride, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + stride * static_cast<size_t>(y));
}

// Rows may carry padding, but each must hold width × 4 bytes.
bool valid(const RecompFrameBlend* b, const uint32_t* pixels, int width, int height, size_t stride) {
  return b && pixels && width > 0 && height > 0 && stride >= static_cast<size_t>(width) * 4;
}

// Grows the buffer for a new size; false when memory runs out (state kept).
bool resize(RecompFrameBlend* b, int width, int height) {
  const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The buffer only grows; a smaller frame reuses it.
  if (b->capacity < need) {
    void* grown = std::realloc(b->previous, need * 4);
    if (!grown) return false;
    b->previous = static_cast<uint32_t*>(grown);
    b->capacity = need;
  }
  b->width = width;
  b->height = height;
  b->primed = 0;
  return true;
}

// A missing buffer counts as a size change, so the first call allocates.
bool size_changed(const RecompFrameBlend* b, int width, int height) {
  return width != b->width || height != b->height || !b->previous;
}

}  // namespace

extern "C" {

RecompFrameBlend* recomp_frame_blend_create(void) {
  return static_cast<RecompFrameBlend*>(std::calloc(1, sizeof(RecompFrameBlend)));
}

void recomp_frame_blend_destroy(RecompFrameBlend* blend) {
  if (!blend) return;
  std::free(blend->previous);
  std::free(blend);
}

void recomp_frame_blend_reset(RecompFrameBlend* blend) {
  if (blend) blend->primed = 0;
}

int recomp_frame_blend_apply(RecompFrameBlend* b, uint32_t* pixels, int width, int height, size_t stride) {
  if (!valid(b, pixels, width, height, stride)) return 0;
  if (size_changed(b, width, height) && !resize(b, width, height)) return 0;
  const size_t w = static_cast<size_t>(width);
  // The first frame after create, reset or a resize is stored packed and left unchanged, and the
  // call returns 0.
  if (!b->primed) {
    for (int y = 0; y < height; ++y) std::memcpy(b->previous + w * static_cast<size_t>(y), row_at(pixels, stride, y), w * 4);
    b->primed = 1;
    return 0;
  }
  for (int y = 0; y < height; ++y) blend_row<true>(row_at(pixels, stride, y), b->previous + w * static_cast<size_t>(y), width);
  return 1;
}

// Blends against the stored frame without replacing it, so repeated calls all average with the
// same remembered frame. After a size change nothing is blended and 0 is returned; blending
// resumes only once apply has stored a frame of the new size.
int recomp_frame_blend_apply_holding(RecompFrameBlend* b, uint32_t* pixels, int width, int height, size_t stride) {
  if (!valid(b, pixels, width, height, stride)) return 0;
  if (size_changed(b, width, height)) {
    resize(b, width, height);
    return 0;
  }
  if (!b->primed) return 0;
  const size_t w = static_cast<size_t>(width);
  for (int y = 0; y < height; ++y) blend_row<false>(row_at(pixels, stride, y), b->previous + w * static_cast<size_t>(y), width);
  return 1;
}

}  // extern "C"
