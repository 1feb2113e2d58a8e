// The colour emoji back end on Linux: FreeType draws a glyph of Noto Color
// Emoji (colour bitmaps at one size, 109 pixels a line) and the picture is
// scaled down to the size asked for.
#include <ft2build.h>
#include FT_FREETYPE_H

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
  box_scale(bm.buffer, static_cast<size_t>(bm.pitch), sw, sh, SourcePixels::kPremultipliedBgra, px, dw, dh);
  out->width = dw;
  out->height = dh;
  out->pixels = px;
  return 1;
}

}  // namespace tesselui
