// The colour emoji back end on Linux: FreeType draws a glyph of Noto Color
// Emoji (colour bitmaps at one size, 109 pixels a line) and the picture is
// scaled down to the size asked for.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "emoji/emoji_font.h"
#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {
namespace {

// Where distributions put the font: Debian and Ubuntu, Arch and SteamOS,
// Fedora.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",
};

// Largest side of a picture, in pixels.
constexpr int kMaxSide = 1024;

std::string g_font_file;
FT_Library g_library = nullptr;
FT_Face g_face = nullptr;
bool g_tried = false;

// Opens the face once; false when no font could be opened.
bool open_face() {
  if (g_tried) return g_face != nullptr;
  g_tried = true;
  if (FT_Init_FreeType(&g_library) != 0) {
    g_library = nullptr;
    return false;
  }
  std::vector<std::string> paths;
  if (!g_font_file.empty()) paths.push_back(g_font_file);
  for (const char* p : kSystemFonts) paths.emplace_back(p);
  for (const std::string& p : paths) {
    FT_Face face = nullptr;
    if (FT_New_Face(g_library, p.c_str(), 0, &face) != 0) continue;
    // A colour font with fixed bitmap sizes: take the largest.
    if (FT_HAS_COLOR(face) && face->num_fixed_sizes > 0) {
      int best = 0;
      for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
      if (FT_Select_Size(face, best) == 0) {
        g_face = face;
        return true;
      }
    }
    FT_Done_Face(face);
  }
  return false;
}

// The code point the picture shows for an element: its first one. Joined
// sequences, skin tones and tags need the font's ligatures, which plain
// FreeType does not apply; their first emoji stands for them.
uint32_t base_code_point(const char* text, size_t length) {
  size_t len = 0;
  return utf8_decode(reinterpret_cast<const uint8_t*>(text), length, 0, &len);
}

// Box filter from premultiplied BGRA (sw x sh, stride bytes a row) to
// straight RGBA (dw x dh): each output pixel averages the source pixels
// under it, weighted by how much of each lies under it.
void scale_bgra(const uint8_t* src, int stride, int sw, int sh, uint8_t* dst, int dw, int dh) {
  const double fx = static_cast<double>(sw) / dw, fy = static_cast<double>(sh) / dh;
  for (int oy = 0; oy < dh; ++oy) {
    const double y0 = oy * fy, y1 = (oy + 1) * fy;
    for (int ox = 0; ox < dw; ++ox) {
      const double x0 = ox * fx, x1 = (ox + 1) * fx;
      double acc[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = static_cast<int>(y0); sy < sh && sy < y1; ++sy) {
        const double wy = std::fmin(y1, sy + 1.0) - std::fmax(y0, static_cast<double>(sy));
        if (wy <= 0) continue;
        for (int sx = static_cast<int>(x0); sx < sw && sx < x1; ++sx) {
          const double wx = std::fmin(x1, sx + 1.0) - std::fmax(x0, static_cast<double>(sx));
          if (wx <= 0) continue;
          const double w = wx * wy;
          const uint8_t* p = src + static_cast<size_t>(stride) * static_cast<size_t>(sy) + static_cast<size_t>(sx) * 4;
          for (int k = 0; k < 4; ++k) acc[k] += p[k] * w;
          area += w;
        }
      }
      uint8_t* o = dst + (static_cast<size_t>(oy) * static_cast<size_t>(dw) + static_cast<size_t>(ox)) * 4;
      const double a = area > 0 ? acc[3] / area : 0;
      if (a < 0.5) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Premultiplied blue, green, red to straight red, green, blue.
      for (int k = 0; k < 3; ++k)
        o[k] = static_cast<uint8_t>(std::lround(std::fmin(255.0, acc[2 - k] / area * 255.0 / a)));
      o[3] = static_cast<uint8_t>(std::lround(std::fmin(255.0, a)));
    }
  }
}

}  // namespace

const char* const kSystemBackendName = "freetype";

void set_emoji_font_file(const char* path) { g_font_file = path ? path : ""; }

int system_render(const char* text, size_t length, int pixel_size, RecompEmojiImage* out) {
  if (out) *out = RecompEmojiImage{};
  if (!text || length == 0 || pixel_size <= 0 || pixel_size > kMaxSide || !out || !open_face()) return 0;
  const uint32_t base = base_code_point(text, length);
  // A flag is a ligature of two regional indicators; one letter in a box
  // would stand for it wrongly, so flags come from the flag sheet or not
  // at all.
  if (base >= 0x1F1E6 && base <= 0x1F1FF) return 0;
  const FT_UInt glyph = FT_Get_Char_Index(g_face, base);
  if (glyph == 0 || FT_Load_Glyph(g_face, glyph, FT_LOAD_COLOR) != 0) return 0;
  const FT_Bitmap& bm = g_face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0 || bm.pitch <= 0) return 0;
  const int sw = static_cast<int>(bm.width), sh = static_cast<int>(bm.rows);
  const double wide = static_cast<double>(sw) * pixel_size / sh + 0.5;
  if (wide < 1 || wide > kMaxSide) return 0;
  const int dw = static_cast<int>(wide), dh = pixel_size;
  auto* px = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4));
  if (!px) return 0;
  scale_bgra(bm.buffer, bm.pitch, sw, sh, px, dw, dh);
  out->width = dw;
  out->height = dh;
  out->pixels = px;
  return 1;
}

}  // namespace tesselui
