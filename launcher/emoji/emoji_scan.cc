// The emoji scanner: lenient UTF-8 decoding and the element rules, pure code
// over the bytes.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/utf8.h"
#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {
namespace {

// The scanner's hot path: the shared lenient decoder, always inlined.
inline __attribute__((always_inline)) uint32_t decode(const uint8_t* s, size_t n, size_t pos, size_t* len) {
  return utf8_decode_lenient(s, n, pos, len);
}

inline __attribute__((always_inline)) bool may_start(const uint8_t* s, size_t n, size_t pos) {
  // Every code point that can start an element is ASCII, U+00A9, U+00AE,
  // lies in U+2000..U+3FFF or in U+1F000..U+1FFFF; the lead byte (and for
  // some forms the next byte) tells most other text apart without decoding
  // it. Overlong forms decode too (the decoding is lenient), so C0, C1, E0
  // and F0 80..8F, which can spell small code points, are let through.
  const uint8_t b = s[pos];
  if (b < 0x80 || b == 0xC0 || b == 0xC1 || b == 0xE0 || b == 0xE2 || b == 0xE3) return true;
  if (b == 0xC2) return pos + 1 < n && (s[pos + 1] == 0xA9 || s[pos + 1] == 0xAE);
  if (b == 0xF0) return pos + 1 < n && (s[pos + 1] <= 0x8F || s[pos + 1] == 0x9F);
  return false;
}


struct Range {
  uint32_t lo, hi;
};

// Code points that are emoji by themselves, sorted.
constexpr Range kEmojiStyle[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A}, {0x1F22F, 0x1F22F},
    {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
};

// Code points that are emoji only with U+FE0F after them, sorted.
constexpr Range kTextStyle[] = {
    {0x00A9, 0x00A9},   {0x00AE, 0x00AE},   {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139},   {0x2194, 0x2199},   {0x21A9, 0x21AA}, {0x2328, 0x2328}, {0x23CF, 0x23CF},
    {0x23ED, 0x23EF},   {0x23F1, 0x23F2},   {0x23F8, 0x23FA}, {0x24C2, 0x24C2}, {0x25AA, 0x25AB},
    {0x25B6, 0x25B6},   {0x25C0, 0x25C0},   {0x25FB, 0x25FC}, {0x2600, 0x2604}, {0x260E, 0x260E},
    {0x2611, 0x2611},   {0x2618, 0x2618},   {0x261D, 0x261D}, {0x2620, 0x2620}, {0x2622, 0x2623},
    {0x2626, 0x2626},   {0x262A, 0x262A},   {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2640, 0x2640},
    {0x2642, 0x2642},   {0x265F, 0x2660},   {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668},
    {0x267B, 0x267B},   {0x267E, 0x267E},   {0x2692, 0x2692}, {0x2694, 0x2697}, {0x2699, 0x2699},
    {0x269B, 0x269C},   {0x26A0, 0x26A0},   {0x26A2, 0x26A7}, {0x26B0, 0x26B1}, {0x26C8, 0x26CD},
    {0x26CF, 0x26CF},   {0x26D1, 0x26D1},   {0x26D3, 0x26D3}, {0x26E9, 0x26E9}, {0x26EB, 0x26F1},
    {0x26F4, 0x26F4},   {0x26F7, 0x26F9},   {0x2702, 0x2704}, {0x2708, 0x2709}, {0x270C, 0x270D},
    {0x270F, 0x270F},   {0x2712, 0x2712},   {0x2714, 0x2714}, {0x2716, 0x2716}, {0x271D, 0x271D},
    {0x2721, 0x2721},   {0x2733, 0x2734},   {0x2744, 0x2744}, {0x2747, 0x2747}, {0x2763, 0x2764},
    {0x27A1, 0x27A1},   {0x2934, 0x2935},   {0x2B05, 0x2B07}, {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3297},   {0x3299, 0x3299},   {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202},
    {0x1F237, 0x1F237},
};

template <size_t N>
bool in_table(const Range (&t)[N], uint32_t cp) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (cp > t[mid].hi)
      lo = mid + 1;
    else if (cp < t[mid].lo)
      hi = mid;
    else
      return true;
  }
  return false;
}

constexpr uint32_t kSelector = 0xFE0F;
constexpr uint32_t kKeycap = 0x20E3;
constexpr uint32_t kCancelTag = 0xE007F;

bool is_skin_tone(uint32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
bool is_regional(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool is_tag(uint32_t cp) { return cp >= 0xE0020 && cp <= 0xE007E; }
bool is_keycap_base(uint32_t cp) { return cp == '#' || cp == '*' || (cp >= '0' && cp <= '9'); }

// Reads code points forward from a position; past the end, cp is a value no
// rule matches.
struct Cursor {
  const uint8_t* s;
  size_t n;
  size_t pos;
  uint32_t peek(size_t* len) const {
    if (pos >= n) {
      *len = 0;
      return 0xFFFFFFFFu;
    }
    return decode(s, n, pos, len);
  }
  // Takes the next code point when pred accepts it.
  template <typename Pred>
  bool take_if(Pred pred) {
    size_t len;
    const uint32_t cp = peek(&len);
    if (len == 0 || !pred(cp)) return false;
    pos += len;
    return true;
  }
};

}  // namespace


uint32_t utf8_decode(const uint8_t* s, size_t n, size_t pos, size_t* len) { return decode(s, n, pos, len); }

bool may_start_element(const uint8_t* s, size_t n, size_t pos) { return may_start(s, n, pos); }

size_t emoji_element(const uint8_t* s, size_t n, size_t pos) {
  Cursor c{s, n, pos};
  size_t len;
  const uint32_t first = c.peek(&len);
  if (len == 0) return 0;
  c.pos += len;
  if (is_regional(first)) {
    c.take_if(is_regional);
    return c.pos - pos;
  }
  if (is_keycap_base(first)) {
    c.take_if([](uint32_t cp) { return cp == kSelector; });
    return c.take_if([](uint32_t cp) { return cp == kKeycap; }) ? c.pos - pos : 0;
  }
  if (in_table(kEmojiStyle, first)) {
    c.take_if([](uint32_t cp) { return cp == kSelector; });
    if (!is_skin_tone(first)) c.take_if(is_skin_tone);
    // A tag sequence counts only when it is closed by the cancel tag.
    const size_t before_tags = c.pos;
    if (c.take_if(is_tag)) {
      while (c.take_if(is_tag)) {
      }
      if (!c.take_if([](uint32_t cp) { return cp == kCancelTag; })) c.pos = before_tags;
    }
    return c.pos - pos;
  }
  if (in_table(kTextStyle, first)) {
    if (!c.take_if([](uint32_t cp) { return cp == kSelector; })) return 0;
    c.take_if(is_skin_tone);
    return c.pos - pos;
  }
  return 0;
}

}  // namespace tesselui

extern "C" int recomp_emoji_scan(const char* text, size_t length, size_t start, size_t* found_start,
                                 size_t* found_length) {
  if (!text || !found_start || !found_length) return 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  size_t pos = start;
  while (pos < length) {
#if defined(__SSE2__)
    // Sixteen bytes at a time over plain ASCII text: stop at the first byte
    // that is not ASCII or is a keycap base.
    if (length - pos >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
      const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
      const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
      const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('#')), _mm_cmpeq_epi8(v, _mm_set1_epi8('*')));
      const int mask = _mm_movemask_epi8(_mm_or_si128(v, _mm_or_si128(is_digit, marks)));
      if (mask == 0) {
        pos += 16;
        continue;
      }
      pos += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    const uint8_t b = s[pos];
    // Fast path: the only ASCII bytes that can start an element are the
    // keycap bases.
    if (b < 0x80 && b != '#' && b != '*' && (b < '0' || b > '9')) {
      ++pos;
      continue;
    }
    size_t total = tesselui::may_start(s, length, pos) ? tesselui::emoji_element(s, length, pos) : 0;
    if (total == 0) {
      size_t len;
      tesselui::decode(s, length, pos, &len);
      pos += len;
      continue;
    }
    // Joined parts: a joiner counts only when an element follows it.
    for (;;) {
      const size_t at = pos + total;
      if (at >= length) break;
      size_t jlen;
      if (tesselui::utf8_decode(s, length, at, &jlen) != tesselui::kZeroWidthJoiner) break;
      const size_t next = at + jlen < length ? tesselui::emoji_element(s, length, at + jlen) : 0;
      if (next == 0) break;
      total += jlen + next;
    }
    *found_start = pos;
    *found_length = total;
    return 1;
  }
  return 0;
}
