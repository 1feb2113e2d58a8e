// Emoji renders: country flags from the host's flag sheet, everything else
// through the system colour emoji backend (system_render).
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {
namespace {

// The flag sheet is a 26 by 26 grid of cells: the row is the first letter of the code, the column
// the second.
constexpr int kLetters = 26;
// Largest side of a rendered flag, in pixels.
constexpr int kMaxRender = 4096;

// The one flag sheet held: RGBA pixels and which cells hold a flag.
struct FlagSheet {
  // Allocated with malloc and released with std::free when a new sheet replaces it; null means no
  // sheet is loaded.
  uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  // Filled at load time: a cell counts when any of its pixels has alpha above zero.
  bool present[kLetters][kLetters] = {};
};
FlagSheet g_sheet;

// Case-insensitive: 'J' and 'j' both give 9; any other character gives -1, which callers treat as
// no flag.
int letter_index(int letter) {
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  return -1;
}

// Probed once per process by drawing U+1F600 at 16 pixels.
int g_backend = -1;
// g_backend stays -1 until the first call, then holds what system_render returned for the probe;
// later render failures do not change it.
bool backend_available() {
  if (g_backend < 0) {
    RecompEmojiImage probe{};
    g_backend = system_render("\xF0\x9F\x98\x80", 4, 16, &probe);
    // Only the success flag is kept; the probe picture is released at once.
    recomp_emoji_free(&probe);
  }
  return g_backend == 1;
}

// The FreeType backend by its own name: present where it is the system
// backend (Linux) and works.
bool freetype_available() { return std::strcmp(kSystemBackendName, "freetype") == 0 && backend_available(); }

}  // namespace
}  // namespace tesselui

using tesselui::g_sheet;

extern "C" {

// Fields are reset after freeing, so a second call frees a null pointer, which std::free accepts.
void recomp_emoji_free(RecompEmojiImage* image) {
  if (!image) return;
  std::free(image->pixels);
  image->pixels = nullptr;
  image->width = 0;
  image->height = 0;
}

// Returns 1 when a sheet was loaded; on any failure the sheet loaded before stays in place, since
// g_sheet is touched only after every check passes.
int recomp_emoji_flags_load(const char* path) {
  if (!path || !*path) return 0;
  int w = 0, h = 0, channels = 0;
  // The last argument asks stb for four channels, RGBA, whatever the file stores.
  uint8_t* px = stbi_load(path, &w, &h, &channels, 4);
  if (!px) return 0;
  // Both sides must be positive multiples of 26 so every cell has whole pixels: 2600 by 1950 gives
  // cells of 100 by 75, while 2601 wide is rejected.
  if (w < tesselui::kLetters || h < tesselui::kLetters || w % tesselui::kLetters || h % tesselui::kLetters) {
    stbi_image_free(px);
    return 0;
  }
  // Own the pixels with malloc so that freeing never depends on stb's allocator.
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  auto* owned = static_cast<uint8_t*>(std::malloc(bytes));
  if (!owned) {
    stbi_image_free(px);
    return 0;
  }
  std::memcpy(owned, px, bytes);
  stbi_image_free(px);
  // The old sheet is freed only once the new copy exists.
  std::free(g_sheet.pixels);
  g_sheet.pixels = owned;
  g_sheet.width = w;
  g_sheet.height = h;
  const int cw = w / tesselui::kLetters, ch = h / tesselui::kLetters;
  for (int r = 0; r < tesselui::kLetters; ++r)
    for (int c = 0; c < tesselui::kLetters; ++c) {
      bool any = false;
      // The break leaves the row of pixels, and !any then ends the walk over rows, so a cell stops
      // at its first visible pixel.
      for (int y = r * ch; y < (r + 1) * ch && !any; ++y)
        for (int x = c * cw; x < (c + 1) * cw; ++x)
          if (owned[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0) {
            any = true;
            break;
          }
      g_sheet.present[r][c] = any;
    }
  return 1;
}

int recomp_emoji_flags_available(void) { return g_sheet.pixels ? 1 : 0; }

// 0 when no sheet is loaded, when either character is not a letter, or when the cell is empty.
int recomp_emoji_flags_has(int first_letter, int second_letter) {
  const int r = tesselui::letter_index(first_letter), c = tesselui::letter_index(second_letter);
  return g_sheet.pixels && r >= 0 && c >= 0 && g_sheet.present[r][c] ? 1 : 0;
}

// A flag is exactly two regional indicators of four bytes each; the offset from U+1F1E6 gives the
// letter, U+1F1E6 giving 'A' and U+1F1FF giving 'Z'.
int recomp_emoji_flags_code(const char* text, size_t length, char* first_letter, char* second_letter) {
  if (!text || length != 8) return 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  size_t l1, l2;
  const uint32_t a = tesselui::utf8_decode(s, length, 0, &l1);
  if (l1 != 4) return 0;
  const uint32_t b = tesselui::utf8_decode(s, length, 4, &l2);
  if (l2 != 4 || a < 0x1F1E6 || a > 0x1F1FF || b < 0x1F1E6 || b > 0x1F1FF) return 0;
  if (first_letter) *first_letter = static_cast<char>('A' + (a - 0x1F1E6));
  if (second_letter) *second_letter = static_cast<char>('A' + (b - 0x1F1E6));
  return 1;
}

int recomp_emoji_flags_render(int first_letter, int second_letter, int pixel_size, RecompEmojiImage* out) {
  // Cleared first so that every failing return leaves an empty image that recomp_emoji_free
  // accepts.
  if (out) *out = RecompEmojiImage{};
  if (!out || pixel_size <= 0 || !recomp_emoji_flags_has(first_letter, second_letter)) return 0;
  const int cw = g_sheet.width / tesselui::kLetters, ch = g_sheet.height / tesselui::kLetters;
  // Width keeps the cell's aspect ratio at height pixel_size, rounded to nearest: a 100 by 75 cell
  // at 30 pixels gives 100 * 30 / 75 + 0.5 = 40.5, so 40.
  const double wide = static_cast<double>(cw) * pixel_size / ch + 0.5;
  // Sizes are checked before any arithmetic on them can overflow or ask for
  // gigabytes.
  if (wide < 1 || wide > tesselui::kMaxRender || pixel_size > tesselui::kMaxRender) return 0;
  const int w = static_cast<int>(wide);
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(pixel_size) * 4;
  auto* px = static_cast<uint8_t*>(std::malloc(bytes));
  if (!px) return 0;
  const int r = tesselui::letter_index(first_letter), c = tesselui::letter_index(second_letter);
  const size_t stride = static_cast<size_t>(g_sheet.width) * 4;
  // The cell's top-left pixel, r * ch rows down and c * cw pixels across; box_scale reads cw by ch
  // pixels from there using the sheet's full row stride.
  const uint8_t* cell = g_sheet.pixels + stride * static_cast<size_t>(r * ch) + static_cast<size_t>(c * cw) * 4;
  tesselui::box_scale(cell, stride, cw, ch, tesselui::SourcePixels::kStraightRgba, px, w, pixel_size);
  out->width = w;
  out->height = pixel_size;
  out->pixels = px;
  return 1;
}

int recomp_emoji_render(const char* text, size_t length, int pixel_size, RecompEmojiImage* out) {
  if (out) *out = RecompEmojiImage{};
  if (!text || length == 0 || pixel_size <= 0 || !out) return 0;
  char a, b;
  // A flag code the sheet lacks falls through to the system backend.
  if (recomp_emoji_flags_code(text, length, &a, &b) && recomp_emoji_flags_has(a, b))
    return recomp_emoji_flags_render(a, b, pixel_size, out);
  // The first render that reaches this line probes the backend.
  if (tesselui::backend_available()) return tesselui::system_render(text, length, pixel_size, out);
  return 0;
}

const char* recomp_emoji_backend_name(void) {
  return tesselui::backend_available() ? tesselui::kSystemBackendName : "none";
}

int recomp_emoji_backend_available(void) { return tesselui::backend_available() ? 1 : 0; }

// Both FreeType entry points report none and render nothing where the system backend is not
// FreeType, even when that backend works.
const char* recomp_emoji_freetype_name(void) { return tesselui::freetype_available() ? "freetype" : "none"; }

int recomp_emoji_render_freetype(const char* text, size_t length, int pixel_size, RecompEmojiImage* out) {
  if (out) *out = RecompEmojiImage{};
  if (!text || length == 0 || pixel_size <= 0 || !out || !tesselui::freetype_available()) return 0;
  return tesselui::system_render(text, length, pixel_size, out);
}

}  // extern "C"
