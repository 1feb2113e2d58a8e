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

// The system colour emoji backend: 1 and an RGBA image (straight alpha) of
// the text at about pixel_size pixels, else 0. DirectWrite on Windows,
// FreeType on Linux; none elsewhere (emoji_system_none.cc).
int system_render(const char* text, size_t length, int pixel_size, ::RecompEmojiImage* out);
// The backend's name while it works: "directwrite", "freetype".
extern const char* const kSystemBackendName;

}  // namespace tesselui
