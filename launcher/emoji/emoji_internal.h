// Pieces of the emoji module shared with its tests and fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>

struct RecompEmojiImage;

namespace tesselui {

inline constexpr uint32_t kZeroWidthJoiner = 0x200D;

// One code point at pos (pos < n) by the lenient rules: a lead byte with all
// its continuation bytes present decodes without further checks; anything
// else is U+FFFD taking one byte. *len receives the bytes taken.
uint32_t utf8_decode(const uint8_t* s, size_t n, size_t pos, size_t* len);

// False when the bytes at pos cannot start an element (a quick test on the
// first one or two bytes); true means emoji_element must decide.
bool may_start_element(const uint8_t* s, size_t n, size_t pos);

// Length in bytes of the emoji element (without joined parts) at pos, 0 for
// none.
size_t emoji_element(const uint8_t* s, size_t n, size_t pos);

// How a picture handed to box_scale stores its pixels, four bytes each.
enum class SourcePixels {
  kStraightRgba,       // the flag sheet
  kPremultipliedBgra,  // FreeType's colour glyphs
};

// Box filter from sw x sh pixels (stride bytes a row) to straight RGBA,
// dw x dh packed: each output pixel averages the source pixels under it,
// weighted by how much of each lies under it.
void box_scale(const uint8_t* src, size_t stride, int sw, int sh, SourcePixels layout, uint8_t* dst, int dw,
               int dh);

// The system colour emoji backend: 1 and an RGBA image (straight alpha) of
// the text at about pixel_size pixels, else 0. DirectWrite on Windows,
// FreeType on Linux; none elsewhere (emoji_system_none.cc).
int system_render(const char* text, size_t length, int pixel_size, ::RecompEmojiImage* out);
// The backend's name while it works: "directwrite", "freetype".
extern const char* const kSystemBackendName;

}  // namespace tesselui
