/* Emoji in UTF-8 text: a scanner that finds emoji elements (with their
 * presentation selectors, skin tones, keycaps, flags, tag sequences and
 * zero-width-joiner sequences) and renders for them. Country flags come from
 * a flag sheet image loaded by the host; other emoji need a system backend
 * (DirectWrite on Windows, FreeType with Noto Color Emoji on Linux). */
#ifndef TESSELUI_EMOJI_H
#define TESSELUI_EMOJI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A rendered emoji: width x height pixels, rows packed, bytes red, green,
 * blue, alpha (not premultiplied). Owned until recomp_emoji_free. */
typedef struct RecompEmojiImage {
  int32_t width;
  int32_t height;
  uint8_t* pixels;
} RecompEmojiImage;

/* Finds the first emoji element at or after byte start: 1 and its byte
 * offset and length, or 0 when there is none or an argument is null. */
int recomp_emoji_scan(const char* text, size_t length, size_t start, size_t* found_start, size_t* found_length);

/* Renders the emoji text at about pixel_size pixels: 1 on success. out is
 * zeroed first. */
int recomp_emoji_render(const char* text, size_t length, int pixel_size, RecompEmojiImage* out);

/* Frees the pixels and sets the pointer and both sizes to 0. */
void recomp_emoji_free(RecompEmojiImage* image);

/* Loads a flag sheet (PNG or JPEG, both sides multiples of 26): a 26 x 26
 * grid whose cell in row r, column c is the flag of the letters r and c.
 * 1 on success (the sheet replaces the one held), else 0. */
int recomp_emoji_flags_load(const char* path);
int recomp_emoji_flags_available(void);
/* 1 when the sheet has a flag for the two letters (A to Z, either case). */
int recomp_emoji_flags_has(int first_letter, int second_letter);
/* 1 when the text is exactly two regional indicators, giving their letters
 * 'A' to 'Z' (either output may be null). */
int recomp_emoji_flags_code(const char* text, size_t length, char* first_letter, char* second_letter);
/* The flag scaled to pixel_size rows: 1 on success. */
int recomp_emoji_flags_render(int first_letter, int second_letter, int pixel_size, RecompEmojiImage* out);

/* "directwrite" (Windows) or "freetype" (Linux) when the system backend
 * works, else "none". */
const char* recomp_emoji_backend_name(void);
int recomp_emoji_backend_available(void);
/* The FreeType backend (Linux, with Noto Color Emoji): "freetype" and its
 * render while it works, else "none" and 0. */
const char* recomp_emoji_freetype_name(void);
int recomp_emoji_render_freetype(const char* text, size_t length, int pixel_size, RecompEmojiImage* out);

#ifdef __cplusplus
}
#endif

#endif
