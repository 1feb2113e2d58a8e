// The box filter both emoji sources scale their pictures with.
#include <cmath>
#include <cstdint>

#include "emoji/emoji_internal.h"

namespace tesselui {
namespace {

// One output pixel from its sums: colours weighted by alpha, so that
// transparent pixels lend no colour to the edges.
void finish_pixel(const double (&acc)[4], double area, SourcePixels layout, uint8_t* o) {
  // For straight RGBA the sums hold colour times alpha times weight, and alpha times weight, so
  // colour is acc[k] / acc[3] and alpha is acc[3] / area; with no alpha the pixel is all zero.
  if (layout == SourcePixels::kStraightRgba) {
    if (acc[3] <= 0 || area <= 0) {
      o[0] = o[1] = o[2] = o[3] = 0;
      return;
    }
    for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(std::lround(std::fmin(255.0, acc[k] / acc[3])));
    o[3] = static_cast<uint8_t>(std::lround(std::fmin(255.0, acc[3] / area)));
    return;
  }
  // a is the average premultiplied alpha, 0 to 255; below 0.5 it would round to zero, so the pixel
  // is cleared, which also avoids dividing by a value near zero.
  const double a = area > 0 ? acc[3] / area : 0;
  if (a < 0.5) {
    o[0] = o[1] = o[2] = o[3] = 0;
    return;
  }
  // Premultiplied blue, green, red to straight red, green, blue.
  for (int k = 0; k < 3; ++k)
    o[k] = static_cast<uint8_t>(std::lround(std::fmin(255.0, acc[2 - k] / area * 255.0 / a)));
  o[3] = static_cast<uint8_t>(std::lround(std::fmin(255.0, a)));
}

}  // namespace

void box_scale(const uint8_t* src, size_t stride, int sw, int sh, SourcePixels layout, uint8_t* dst, int dw,
               int dh) {
  // fx and fy are source pixels per output pixel; output column ox covers source x from ox * fx to
  // (ox + 1) * fx, so shrinking 109 to 30 gives fx of about 3.633: pixels 0 to 2 count whole and
  // pixel 3 by 0.633.
  const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
  for (int oy = 0; oy < dh; ++oy) {
    const double y0 = oy * fy, y1 = (oy + 1) * fy;
    for (int ox = 0; ox < dw; ++ox) {
      const double x0 = ox * fx, x1 = (ox + 1) * fx;
      double acc[4] = {0, 0, 0, 0}, area = 0;
      // Starts at the source row holding y0 and also stops at sh, so rounding that puts y1 just
      // past the last row never reads beyond the picture.
      for (int sy = static_cast<int>(y0); sy < sh && sy < y1; ++sy) {
        const double wy = std::fmin(y1, sy + 1.0) - std::fmax(y0, static_cast<double>(sy));
        if (wy <= 0) continue;
        for (int sx = static_cast<int>(x0); sx < sw && sx < x1; ++sx) {
          const double wx = std::fmin(x1, sx + 1.0) - std::fmax(x0, static_cast<double>(sx));
          if (wx <= 0) continue;
          const double w = wx * wy;
          const uint8_t* p = src + stride * static_cast<size_t>(sy) + static_cast<size_t>(sx) * 4;
          if (layout == SourcePixels::kStraightRgba) {
            const double a = p[3] * w;
            for (int k = 0; k < 3; ++k) acc[k] += p[k] * a;
            acc[3] += a;
          } else {
            for (int k = 0; k < 4; ++k) acc[k] += p[k] * w;
          }
          // Area grows with every covered pixel whatever its alpha, so transparent source pixels
          // lower the output alpha.
          area += w;
        }
      }
      // The output is packed: dw * 4 bytes a row, with no stride of its own.
      finish_pixel(acc, area, layout, dst + (static_cast<size_t>(oy) * static_cast<size_t>(dw) + ox) * 4);
    }
  }
}

}  // namespace tesselui
