// The font atlas's character set: gathered from the texts the window shows,
// so a title, a language name or a typed player name gets its glyphs.
#include "pages/glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/record.h"
#include "tesselui/launcher_settings.h"

namespace {

using tesselui::GlyphSet;

// Every code point of the ranges, and that each range is ordered and apart
// from the next one.
std::vector<uint32_t> expand(const ImVector<ImWchar>& ranges) {
  std::vector<uint32_t> out;
  EXPECT_EQ(ranges.Size % 2, 1);
  EXPECT_EQ(ranges.back(), 0);
  uint32_t last_end = 0;
  for (int i = 0; i + 1 < ranges.Size; i += 2) {
    EXPECT_LE(ranges[i], ranges[i + 1]);
    if (i > 0) {
      EXPECT_GT(static_cast<uint32_t>(ranges[i]), last_end + 1);  // adjacent ranges are merged
    }
    for (uint32_t c = ranges[i]; c <= ranges[i + 1]; ++c) out.push_back(c);
    last_end = ranges[i + 1];
  }
  return out;
}

TEST(GlyphSet, TextsBringTheirCharacters) {
  struct Case {
    const char* what;
    std::string text;
    bool new_characters;
    std::vector<uint32_t> present;  // afterwards
    std::vector<uint32_t> absent;
    bool cjk;
  };
  const Case cases[] = {
      {"plain ASCII", "Thornvale", false, {'T'}, {}, false},
      {"accented Latin is the launcher's own", "Pok\xC3\xA9mon \xC3\x89meraude", false, {0xE9, 0xC9}, {}, false},
      {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true, {0x65E5, 0x672C, 0x8A9E}, {}, true},
      {"Greek", "\xCE\x95\xCE\xBB", true, {0x395, 0x3BB}, {}, false},
      {"Hangul", "\xEA\xB0\x90", true, {0xAC10}, {}, true},
      {"full-width letter", "\xEF\xBC\xA1", true, {0xFF21}, {}, true},
      // Beyond 16 bits: drawn as a picture, never a glyph.
      {"emoji", "\xF0\x9F\x98\x80", false, {}, {0xF600, 0x1F600}, false},
      {"cut-off sequence", "\xE6\x97", false, {}, {0x65E5 >> 6, 0xFFFD}, false},
      {"stray continuation byte", "a\x97" "b", false, {}, {0x97, 0xFFFD}, false},
      {"C1 control", "\xC2\x85", false, {}, {0x85}, false},
      // Joiners and selectors take no room and get an empty glyph of their own.
      {"emoji selector and joiner", "\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D", true, {0x2764}, {0xFE0F, 0x200D},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphSet g;
    ASSERT_FALSE(g.needs_cjk());
    EXPECT_EQ(g.add(c.text.c_str()), c.new_characters);
    EXPECT_EQ(g.rebuild_due(), c.new_characters);
    for (uint32_t cp : c.present) EXPECT_TRUE(g.has(cp)) << std::hex << cp;
    for (uint32_t cp : c.absent) EXPECT_FALSE(g.has(cp)) << std::hex << cp;
    EXPECT_EQ(g.needs_cjk(), c.cjk);
    // The ranges hold exactly the set.
    const std::vector<uint32_t> all = expand(g.ranges());
    EXPECT_EQ(all.size(), g.size());
    for (uint32_t cp : all) EXPECT_TRUE(g.has(cp)) << std::hex << cp;
    // The same text again is nothing new; a built atlas is not due again.
    g.mark_built();
    EXPECT_FALSE(g.add(c.text.c_str()));
    EXPECT_FALSE(g.rebuild_due());
  }
  GlyphSet g;
  EXPECT_FALSE(g.add(nullptr));
  EXPECT_FALSE(g.add(nullptr, 4));
  // Only the given length counts.
  EXPECT_FALSE(g.add("a\xE6\x97\xA5", 1));
  EXPECT_FALSE(g.has(0x65E5));
}

TEST(GlyphSet, TitleSetStartsWithAsciiAlone) {
  GlyphSet title(false);
  EXPECT_TRUE(title.has('A'));
  EXPECT_FALSE(title.has(0xE9));
  // An accented title brings its letters (the title font once knew only
  // ASCII and drew them as "?").
  EXPECT_TRUE(title.add("Pok\xC3\xA9mon \xC3\x89meraude"));
  EXPECT_TRUE(title.has(0xE9));
  EXPECT_TRUE(title.has(0xC9));
  EXPECT_FALSE(title.has(0xE8));
  EXPECT_EQ(expand(title.ranges()).size(), title.size());
}

TEST(GlyphSet, GameRecordAndModelTextsAreGathered) {
  static const char* const kLanguages[] = {"English", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"};
  static const char* const kTools[] = {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"};  // Cyrillic
  RecompLauncherCGame game;
  std::memset(&game, 0, sizeof game);
  game.game_title = "\xCE\xA9mega";                    // Greek capital omega
  game.credits = "\xEA\xB0\x90\xEC\x82\xAC";            // Hangul
  game.language_names = kLanguages;
  game.language_count = 2;
  game.assist_tool_names = kTools;
  game.assist_tool_count = 1;
  game.job_success_texts[5] = "\xE2\x80\xBB";          // reference mark
  game.system_name = nullptr;
  GlyphSet g;
  tesselui::glyphs_add_game_texts(g, &game);
  tesselui::glyphs_add_game_texts(g, nullptr);
  for (uint32_t cp : {0x3A9u, 0xAC10u, 0xC0ACu, 0x65E5u, 0x8A9Eu, 0x418u, 0x203Bu})
    EXPECT_TRUE(g.has(cp)) << std::hex << cp;
  EXPECT_TRUE(g.needs_cjk());
  // A count shorter than the list reads no further.
  GlyphSet short_list;
  game.language_count = 1;
  tesselui::glyphs_add_game_texts(short_list, &game);
  EXPECT_FALSE(short_list.has(0x65E5));

  // A player name typed while the window runs: new characters make the
  // atlas due for a rebuild.
  LauncherModel model;
  std::memset(&model, 0, sizeof model);
  g.mark_built();
  tesselui::glyphs_add_model_texts(g, &model);
  EXPECT_FALSE(g.rebuild_due());
  std::strcpy(model.np.player_name, "\xE3\x83\x86\xE3\x82\xA3\xE3\x83\xA0");  // katakana
  tesselui::glyphs_add_model_texts(g, &model);
  EXPECT_TRUE(g.rebuild_due());
  EXPECT_TRUE(g.has(0x30C6));
  tesselui::glyphs_add_model_texts(g, nullptr);

  // note_glyphs feeds the window's set while one is current.
  GlyphSet window;
  tesselui::note_glyphs("\xD7\x90");  // no set: nothing happens
  tesselui::set_current_glyphs(&window);
  tesselui::note_glyphs("\xD7\x90");  // Hebrew alef
  tesselui::set_current_glyphs(nullptr);
  EXPECT_TRUE(window.has(0x5D0));
}

}  // namespace
