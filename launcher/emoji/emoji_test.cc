/*
 * Unit tests for the emoji scanner, the regional-indicator flag sheet and the render entry points.
 * Table tests pin down byte offsets and lengths for each kind of element and for malformed UTF-8.
 * A random test checks the real scan against a reference that tries an element at every code
 * point. The flag tests write PNG sheets into a temporary directory, load them, and check lookup,
 * scaled rendering and that a bad sheet leaves the loaded one in place. Backend expectations
 * depend on the platform and on the build's THV_EMOJI_FREETYPE switch.
 */
#include "tesselui/emoji.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "emoji/emoji_internal.h"
#include "testing/test_util.h"

namespace {

// Encodes each code point as UTF-8 without checking its range. For example, 0x1F600 becomes the
// bytes F0 9F 98 80, which is why a single emoji in these cases has length 4.
std::string u8(std::initializer_list<char32_t> cps) {
  std::string s;
  for (char32_t c : cps) {
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (c >> 18));
      s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

// A scan result compared as a whole; a miss is always {0,0,0}.
struct Found {
  int ok;
  size_t start, length;
  bool operator==(const Found&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Found& f) {
  return os << "{" << f.ok << "," << f.start << "," << f.length << "}";
}

Found scan(const std::string& s, size_t start = 0) {
  size_t a = 999, b = 999;
  const int ok = recomp_emoji_scan(s.data(), s.size(), start, &a, &b);
  // On a miss, whatever the scan left in a and b is discarded, so the tests do not depend on the
  // outputs after a failure.
  return ok ? Found{1, a, b} : Found{0, 0, 0};
}

constexpr char32_t FE0F = 0xFE0F, ZWJ = 0x200D, KEYCAP = 0x20E3, TONE = 0x1F3FD, CANCEL = 0xE007F;
constexpr char32_t US_U = 0x1F1FA, US_S = 0x1F1F8;
// Maps an ASCII character to its tag character at U+E0000 plus the character's code.
char32_t tag(char c) { return 0xE0000 + static_cast<char32_t>(c); }

// Lengths are UTF-8 byte counts. Selector and tone: 4 for U+1F44D, 3 for FE0F and 4 for the tone,
// giving 11. Tag sequence: a base of 4, five tags of 4 and a cancel of 4, giving 28. Family:
// 4+3+4+3+4 = 18. In the tone-without-selector case, U+261D takes 3 bytes, so the tone alone is
// found at offset 3.
TEST(EmojiScan, ElementTable) {
  const Found none{0, 0, 0};
  struct Case {
    const char* what;
    std::string text;
    Found want;
  } cases[] = {
      {"grinning face", u8({0x1F600}), {1, 0, 4}},
      {"with a skin tone", u8({0x1F600, TONE}), {1, 0, 8}},
      {"skin tone on a skin tone", u8({TONE, TONE}), {1, 0, 4}},
      {"selector and tone", u8({0x1F44D, FE0F, TONE}), {1, 0, 11}},
      {"heart alone is text", u8({0x2764}), none},
      {"heart with selector", u8({0x2764, FE0F}), {1, 0, 6}},
      {"text style, selector and tone", u8({0x261D, FE0F, TONE}), {1, 0, 10}},
      {"text style with tone but no selector", u8({0x261D, TONE}), {1, 3, 4}},  // the tone alone
      {"copyright sign with selector", u8({0xA9, FE0F}), {1, 0, 5}},
      {"keycap", u8({'#', KEYCAP}), {1, 0, 4}},
      {"keycap with selector", u8({'*', FE0F, KEYCAP}), {1, 0, 7}},
      {"digit keycap", u8({'7', FE0F, KEYCAP}), {1, 0, 7}},
      {"keycap base alone", "#", none},
      {"digits in plain text", "call 555 1234!", none},
      {"flag", u8({US_U, US_S}), {1, 0, 8}},
      {"one regional indicator", u8({US_U, 'a'}), {1, 0, 4}},
      {"three regional indicators", u8({US_U, US_S, US_U}), {1, 0, 8}},
      {"tag sequence", u8({0x1F3F4, tag('g'), tag('b'), tag('e'), tag('n'), tag('g'), CANCEL}), {1, 0, 28}},
      {"unfinished tags", u8({0x1F3F4, tag('g'), tag('b')}), {1, 0, 4}},
      {"cancel tag right after base", u8({0x1F3F4, CANCEL}), {1, 0, 4}},
      {"family", u8({0x1F468, ZWJ, 0x1F469, ZWJ, 0x1F467}), {1, 0, 18}},
      {"joined to a text-style heart", u8({0x1F468, ZWJ, 0x2764, ZWJ, 0x1F467}), {1, 0, 4}},
      {"joined heart with selector", u8({0x1F469, ZWJ, 0x2764, FE0F, ZWJ, 0x1F468}), {1, 0, 20}},
      {"trailing joiner", u8({0x1F600, ZWJ}), {1, 0, 4}},
      {"joiner then letter", u8({0x1F600, ZWJ, 'x'}), {1, 0, 4}},
      {"after letters", "ab" + u8({0x1F600}) + "c", {1, 2, 4}},
      {"emoji-style block edge", u8({0x1FAFF}), {1, 0, 4}},
      {"outside the blocks", u8({0x1F650, 0x1F7EC, 0x2B51}), none},
      {"unassigned in a block", u8({0x1F6FF}), {1, 0, 4}},
      {"plain text and CJK", "hello " + u8({0x4E16, 0x754C}), none},
      {"empty", "", none},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.want) << c.what;
}

TEST(EmojiScan, StartOffsetsAndBadUtf8) {
  const std::string text = "ab" + u8({0x1F600}) + "c";
  EXPECT_EQ(scan(text, 0), (Found{1, 2, 4}));
  EXPECT_EQ(scan(text, 2), (Found{1, 2, 4}));
  // Offsets 3 to 5 are continuation bytes of the emoji; they are skipped, and nothing follows them
  // except 'c'.
  EXPECT_EQ(scan(text, 3), (Found{0, 0, 0}));  // inside the sequence: continuation bytes only
  // A start past the end finds nothing rather than failing.
  EXPECT_EQ(scan(text, 100), (Found{0, 0, 0}));
  struct Case {
    const char* what;
    std::string text;
    Found want;
  } cases[] = {
      {"stray continuation bytes", "\x80\xBF" + u8({0x1F600}), {1, 2, 4}},
      {"cut at the end", u8({0x1F600}).substr(0, 3), {0, 0, 0}},
      {"lead bytes F8 and up", "\xF8\xFF" + u8({0x1F600}), {1, 2, 4}},
      {"lead without continuation",
       "\xF0"
       "a" +
           u8({0x2705}),
       {1, 2, 3}},
      {"cut selector keeps the element", u8({0x1F600}) + u8({FE0F}).substr(0, 2), {1, 0, 4}},
      {"overlong keycap base decodes", std::string("\xC0\xA3") + u8({KEYCAP}), {1, 0, 5}},
      {"three-byte overlong keycap base", std::string("\xE0\x80\xA3") + u8({KEYCAP}), {1, 0, 6}},
      {"four-byte overlong heart", std::string("\xF0\x82\x9D\xA4") + u8({FE0F}), {1, 0, 7}},
      {"overlong copyright sign", std::string("\xC1\x80") + u8({FE0F}), {0, 0, 0}},  // U+0040 '@'
      {"overlong U+00A9", std::string("\xE0\x82\xA9") + u8({FE0F}), {1, 0, 6}},
      {"flag cut in half", u8({US_U}) + u8({US_S}).substr(0, 3), {1, 0, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.want) << c.what;
  // The length bounds the scan even when the bytes go on.
  const std::string flag = u8({US_U, US_S});
  size_t a, b;
  // Only 6 of the 8 bytes are given, so the second regional indicator is cut and the first is
  // returned on its own, with length 4.
  ASSERT_EQ(recomp_emoji_scan(flag.data(), 6, 0, &a, &b), 1);
  EXPECT_EQ(b, 4u);
}

// The scan without its shortcuts: an element tried at every code point.
Found reference_scan(const std::string& t, size_t start) {
  const auto* s = reinterpret_cast<const uint8_t*>(t.data());
  for (size_t pos = start; pos < t.size();) {
    // Tries a whole element at this code point. If one is found, it keeps appending joiner plus
    // element while a ZWJ follows and a further element starts after it. A trailing joiner, or a
    // joiner followed by no element, is not included.
    size_t total = tesselui::emoji_element(s, t.size(), pos);
    if (total) {
      for (;;) {
        const size_t at = pos + total;
        size_t jl;
        if (at >= t.size() || tesselui::utf8_decode(s, t.size(), at, &jl) != 0x200D || at + jl >= t.size()) break;
        const size_t next = tesselui::emoji_element(s, t.size(), at + jl);
        if (!next) break;
        total += jl + next;
      }
      return {1, pos, total};
    }
    size_t len;
    // When no element starts here, the scan moves on by the decoded length of the current unit.
    tesselui::utf8_decode(s, t.size(), pos, &len);
    pos += len;
  }
  return {0, 0, 0};
}

TEST(EmojiScan, ShortcutsChangeNothing) {
  // Random text from the bytes that matter: lead bytes of every kind,
  // continuation bytes, keycap bases and pieces of real sequences.
  const std::string pieces[] = {"\xC0",
                                "\xC1",
                                "\xC2",
                                "\xE0",
                                "\xE2",
                                "\xE3",
                                "\xF0",
                                "\xF3",
                                "\x80",
                                "\x82",
                                "\x9F",
                                "\xA3",
                                "\xA9",
                                "\x8D",
                                "#",
                                "7",
                                "a",
                                u8({FE0F}),
                                u8({ZWJ}),
                                u8({KEYCAP}),
                                u8({TONE}),
                                u8({0x1F600}),
                                u8({0x2764}),
                                u8({US_U}),
                                u8({tag('a')}),
                                u8({CANCEL}),
                                u8({0x3030}),
                                u8({0xA9}),
                                "\xC0\xA3",
                                "\xE0\x80\xA3",
                                "\xE0\x82\xA9",
                                "\xF0\x80\x80\xA3",
                                "\xF0\x82\x9D\xA4",
                                "\xF0\x9F\x98"};
  // The fixed seed makes any failing string repeat. There are 20000 strings of 0 to 11 pieces
  // each.
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    std::string t;
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) t += pieces[rng() % std::size(pieces)];
    // The start may equal the size, which checks a scan that begins just past the last byte.
    const size_t start = t.empty() ? 0 : rng() % (t.size() + 1);
    ASSERT_EQ(scan(t, start), reference_scan(t, start)) << ::testing::PrintToString(t) << " from " << start;
  }
}

TEST(EmojiScan, NullArguments) {
  const std::string t = u8({0x1F600});
  size_t a, b;
  // A null text or either null output pointer makes the scan return 0.
  EXPECT_EQ(recomp_emoji_scan(nullptr, 4, 0, &a, &b), 0);
  EXPECT_EQ(recomp_emoji_scan(t.data(), t.size(), 0, nullptr, &b), 0);
  EXPECT_EQ(recomp_emoji_scan(t.data(), t.size(), 0, &a, nullptr), 0);
}

TEST(EmojiScan, WalksAllElements) {
  const std::string text =
      "Hi " + u8({0x1F44B, TONE}) + " from " + u8({0x1F1EF, 0x1F1F5}) + "! " + u8({0x2764, FE0F}) + u8({'1', KEYCAP});
  std::vector<std::string> found;
  size_t pos = 0, s, n;
  // Each scan restarts at the end of the previous match; the loop stops at the first 0, after the
  // keycap.
  while (recomp_emoji_scan(text.data(), text.size(), pos, &s, &n)) {
    found.push_back(text.substr(s, n));
    pos = s + n;
  }
  EXPECT_EQ(found, (std::vector<std::string>{u8({0x1F44B, TONE}), u8({0x1F1EF, 0x1F1F5}), u8({0x2764, FE0F}),
                                             u8({'1', KEYCAP})}));
}

TEST(EmojiFlags, Code) {
  char a = 0, b = 0;
  EXPECT_EQ(recomp_emoji_flags_code(u8({US_U, US_S}).c_str(), 8, &a, &b), 1);
  EXPECT_EQ(a, 'U');
  EXPECT_EQ(b, 'S');
  // The first output may be null; only b is written. The second call yields 'Z'.
  EXPECT_EQ(recomp_emoji_flags_code(u8({0x1F1E6, 0x1F1FF}).c_str(), 8, nullptr, &b), 1);
  EXPECT_EQ(b, 'Z');
  // An extra byte after the pair, a second code point that is not a regional indicator, or a lone
  // indicator all return 0.
  EXPECT_EQ(recomp_emoji_flags_code(u8({US_U, US_S, 'x'}).c_str(), 9, &a, &b), 0);
  EXPECT_EQ(recomp_emoji_flags_code(u8({US_U, 0x1F600}).c_str(), 8, &a, &b), 0);
  EXPECT_EQ(recomp_emoji_flags_code(u8({US_U}).c_str(), 4, &a, &b), 0);
  EXPECT_EQ(recomp_emoji_flags_code(nullptr, 8, &a, &b), 0);
}

// A sheet of 26 x 26 cells of cw x ch pixels; cells (U,S) and (J,P) hold
// flags, the rest are transparent.
std::string write_sheet(const thv::testing::TempDir& dir, int cw, int ch, const char* name = "flags.png") {
  // A row is the first letter and a column is the second, so US sits at row 20 ('U'-'A') and
  // column 18 ('S'-'A').
  const int w = cw * 26, h = ch * 26;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
  auto cell = [&](int r, int c, auto colour) {
    for (int y = r * ch; y < (r + 1) * ch; ++y)
      for (int x = c * cw; x < (c + 1) * cw; ++x)
        colour(x - c * cw, y - r * ch, &px[(static_cast<size_t>(y) * w + x) * 4]);
  };
  // US: left half red, right half blue, opaque.
  cell('U' - 'A', 'S' - 'A', [&](int x, int, uint8_t* p) {
    // The pixel is RGBA: the left half of each row is red, the right half blue.
    p[0] = x < cw / 2 ? 255 : 0;
    p[2] = x < cw / 2 ? 0 : 255;
    p[3] = 255;
  });
  // JP: one visible pixel is enough for a cell to count.
  cell('J' - 'A', 'P' - 'A', [&](int x, int y, uint8_t* p) {
    // Only the bottom-right pixel of the JP cell gets alpha 1.
    if (x == cw - 1 && y == ch - 1) p[0] = p[3] = 1;
  });
  const std::string path = dir / name;
  EXPECT_NE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4), 0);
  return path;
}

TEST(EmojiFlags, SheetLoadHasAndRender) {
  thv::testing::TempDir dir;
  // Before any sheet is loaded, nothing is available and a flag cannot be rendered.
  EXPECT_EQ(recomp_emoji_flags_available(), 0);
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 0);
  RecompEmojiImage img{};
  EXPECT_EQ(recomp_emoji_render(u8({US_U, US_S}).c_str(), 8, 16, &img), 0);

  // With 8 by 6 cells the sheet is 208 by 156 pixels.
  const std::string sheet = write_sheet(dir, 8, 6);
  ASSERT_EQ(recomp_emoji_flags_load(sheet.c_str()), 1);
  EXPECT_EQ(recomp_emoji_flags_available(), 1);
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 1);
  // Lookup ignores letter case, misses on the transparent (S,U) cell and rejects codes outside A
  // to Z.
  EXPECT_EQ(recomp_emoji_flags_has('u', 's'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('j', 'P'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('S', 'U'), 0);
  EXPECT_EQ(recomp_emoji_flags_has('U', '['), 0);
  EXPECT_EQ(recomp_emoji_flags_has(0, 'S'), 0);

  // 8 x 6 cell at 12 rows: 16 columns; left half red, right half blue.
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 12, &img), 1);
  // The width is 8*12/6 = 16. The second sampled pixel is at row 5, column 15, the rightmost pixel
  // of the middle row.
  EXPECT_EQ(img.width, 16);
  EXPECT_EQ(img.height, 12);
  const uint8_t* left = img.pixels;
  const uint8_t* right = img.pixels + (5 * 16 + 15) * 4;
  EXPECT_EQ(std::vector<int>(left, left + 4), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<int>(right, right + 4), (std::vector<int>{0, 0, 255, 255}));
  recomp_emoji_free(&img);
  // recomp_emoji_free also zeroes the size fields.
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(img.width, 0);
  EXPECT_EQ(img.height, 0);

  // Scaling down averages: 3 rows of an 8-wide cell give round(8*3/6) = 4
  // columns; the middle cut between red and blue stays clean at this ratio.
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 3, &img), 1);
  EXPECT_EQ(img.width, 4);
  // Checks the red channel of pixel 0 and the blue channel (index 2) of pixel 3, the last column.
  EXPECT_EQ(img.pixels[0], 255);
  EXPECT_EQ(img.pixels[3 * 4 + 2], 255);
  recomp_emoji_free(&img);

  // recomp_emoji_render draws flags from the sheet; other emoji need the
  // system backend, where there is one.
  ASSERT_EQ(recomp_emoji_render(u8({US_U, US_S}).c_str(), 8, 24, &img), 1);
  EXPECT_EQ(img.height, 24);
  recomp_emoji_free(&img);
  if (!recomp_emoji_backend_available()) {
    // FR's cell is transparent in this sheet, so without a system backend neither it nor the
    // grinning face renders.
    EXPECT_EQ(recomp_emoji_render(u8({0x1F1EB, 0x1F1F7}).c_str(), 8, 24, &img), 0);  // FR: empty cell
    EXPECT_EQ(recomp_emoji_render(u8({0x1F600}).c_str(), 4, 24, &img), 0);
    EXPECT_EQ(img.pixels, nullptr);
  }
  // A transparent cell, a zero size, a size of 1 << 30 and a null output are all rejected.
  EXPECT_EQ(recomp_emoji_flags_render('S', 'U', 12, &img), 0);
  EXPECT_EQ(recomp_emoji_flags_render('U', 'S', 0, &img), 0);
  EXPECT_EQ(recomp_emoji_flags_render('U', 'S', 1 << 30, &img), 0);
  EXPECT_EQ(recomp_emoji_flags_render('U', 'S', 12, nullptr), 0);

  // Bad sheets leave the held one in place.
  thv::testing::write_file(dir / "junk.png", "not an image");
  EXPECT_EQ(recomp_emoji_flags_load((dir / "junk.png").c_str()), 0);
  // A sheet of 1 by 1 cells is accepted and replaces the 8 by 6 one. A width of 27 is not a
  // multiple of 26, so odd.png is refused.
  EXPECT_EQ(recomp_emoji_flags_load(write_sheet(dir, 1, 1, "tiny.png").c_str()), 1);  // 26 x 26 is fine
  EXPECT_EQ(recomp_emoji_flags_load((dir / "missing.png").c_str()), 0);
  EXPECT_EQ(recomp_emoji_flags_load(nullptr), 0);
  {
    std::vector<uint8_t> odd(27 * 26 * 4, 255);
    ASSERT_NE(stbi_write_png((dir / "odd.png").c_str(), 27, 26, 4, odd.data(), 27 * 4), 0);
    EXPECT_EQ(recomp_emoji_flags_load((dir / "odd.png").c_str()), 0);
  }
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 1);
  // With 1 by 1 cells, 2 rows give a width of 2.
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 2, &img), 1);  // from the 1 x 1 cells now
  EXPECT_EQ(img.width, 2);
  recomp_emoji_free(&img);
}

TEST(EmojiRender, BackendsAndBadArguments) {
#ifdef _WIN32
  // DirectWrite where the system can draw with it.
  if (recomp_emoji_backend_available()) {
    EXPECT_STREQ(recomp_emoji_backend_name(), "directwrite");
    RecompEmojiImage smile{};
    ASSERT_EQ(recomp_emoji_render(u8({0x1F600}).c_str(), 4, 32, &smile), 1);
    EXPECT_GT(smile.width, 0);
    EXPECT_GT(smile.height, 0);
    EXPECT_LE(smile.height, 1024);
    int covered = 0;
    for (int i = 0; i < smile.width * smile.height; ++i) covered += smile.pixels[i * 4 + 3] != 0;
    EXPECT_GT(covered, 0);  // something was drawn on the transparent ground
    recomp_emoji_free(&smile);
  } else {
    EXPECT_STREQ(recomp_emoji_backend_name(), "none");
  }
#elif defined(THV_EMOJI_FREETYPE)
  // FreeType with Debian's Noto Color Emoji (fonts-noto-color-emoji).
  ASSERT_EQ(recomp_emoji_backend_available(), 1) << "is fonts-noto-color-emoji installed?";
  EXPECT_STREQ(recomp_emoji_backend_name(), "freetype");
  EXPECT_STREQ(recomp_emoji_freetype_name(), "freetype");
#else
  EXPECT_STREQ(recomp_emoji_backend_name(), "none");
  EXPECT_EQ(recomp_emoji_backend_available(), 0);
  EXPECT_STREQ(recomp_emoji_freetype_name(), "none");
#endif
  // The image starts with nonzero sizes so the later checks show that render clears them before it
  // fails.
  RecompEmojiImage img{3, 3, nullptr};
  EXPECT_EQ(recomp_emoji_render_freetype("x", 1, 16, &img), 0);
  img = {3, 3, nullptr};
  EXPECT_EQ(recomp_emoji_render(nullptr, 4, 16, &img), 0);
  EXPECT_EQ(img.width, 0);  // zeroed first
  EXPECT_EQ(recomp_emoji_render("x", 0, 16, &img), 0);
  EXPECT_EQ(recomp_emoji_render("x", 1, 0, &img), 0);
  EXPECT_EQ(recomp_emoji_render("x", 1, 16, nullptr), 0);
  // Freeing a null image must simply return.
  recomp_emoji_free(nullptr);
}

}  // namespace

#ifdef THV_EMOJI_FREETYPE
// The FreeType backend draws colour: a grinning face is a yellow disc on a
// transparent ground, the size asked for, in straight (not premultiplied)
// alpha; through both of its entry points.
TEST(EmojiRender, FreeTypeDrawsAColourFace) {
  struct Case {
    int (*render)(const char*, size_t, int, RecompEmojiImage*);
    int size;
  };
  for (const Case& c : {Case{recomp_emoji_render, 32}, Case{recomp_emoji_render_freetype, 32},
                        Case{recomp_emoji_render_freetype, 13}, Case{recomp_emoji_render, 200}}) {
    SCOPED_TRACE(c.size);
    RecompEmojiImage img{};
    ASSERT_EQ(c.render(u8({0x1F600}).c_str(), 4, c.size, &img), 1);
    EXPECT_EQ(img.height, c.size);
    // At size 32 the width may differ from the height by up to 9.
    EXPECT_NEAR(img.width, c.size, c.size / 4 + 1);  // about square
    int yellow = 0, clear = 0, grey_edges = 0;
    for (int i = 0; i < img.width * img.height; ++i) {
      const uint8_t* p = img.pixels + i * 4;
      if (p[3] == 0) ++clear;
      if (p[3] > 200 && p[0] > 200 && p[1] > 140 && p[2] < 110) ++yellow;
      // Straight alpha: a half-covered yellow edge pixel keeps its colour
      // instead of darkening towards black.
      if (p[3] > 30 && p[3] < 200 && p[0] < 100 && p[1] < 100) ++grey_edges;
    }
    // More than a quarter of the pixels must be yellow, some must be fully clear, and fewer than a
    // twentieth may be dark partly covered pixels.
    EXPECT_GT(yellow, img.width * img.height / 4);
    EXPECT_GT(clear, 0);
    EXPECT_LT(grey_edges, img.width * img.height / 20);
    recomp_emoji_free(&img);
  }
  // A heart with its emoji selector, and a joined family (drawn by its
  // first member): both draw; a letter the font lacks does not.
  RecompEmojiImage img{};
  // A heart with its selector is 3 plus 3 bytes.
  EXPECT_EQ(recomp_emoji_render(u8({0x2764, 0xFE0F}).c_str(), 6, 24, &img), 1);
  recomp_emoji_free(&img);
  const std::string family = u8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467});
  EXPECT_EQ(recomp_emoji_render(family.c_str(), family.size(), 24, &img), 1);
  recomp_emoji_free(&img);
  EXPECT_EQ(recomp_emoji_render_freetype("x", 1, 24, &img), 0);
  // Flags are the sheet's: a lone letter box would stand for a flag wrongly.
  EXPECT_EQ(recomp_emoji_render_freetype(u8({0x1F1FA, 0x1F1F8}).c_str(), 8, 24, &img), 0);
  EXPECT_EQ(recomp_emoji_render_freetype(u8({0x1F600}).c_str(), 4, 0, &img), 0);
  EXPECT_EQ(recomp_emoji_render_freetype(u8({0x1F600}).c_str(), 4, 5000, &img), 0);
  // Each call that returned 0 left the freed image without pixels.
  EXPECT_EQ(img.pixels, nullptr);
}
#endif
