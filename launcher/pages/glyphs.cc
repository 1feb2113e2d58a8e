#include "pages/glyphs.h"

#include <cstring>

#include "common/utf8.h"
#include "model/record.h"
#include "tesselui/launcher_settings.h"

namespace tesselui {
namespace {

// The launcher's own labels: Latin with its accents, dashes, quotes and
// bullets, the euro and trade marks, arrows and shapes for key and pad
// glyphs.
constexpr uint32_t kLauncherRanges[][2] = {{0x0020, 0x007E}, {0x00A0, 0x017F}, {0x2010, 0x2022},
                                           {0x2025, 0x2027}, {0x20AC, 0x20AC}, {0x2122, 0x2122},
                                           {0x2190, 0x2199}, {0x25A0, 0x25CF}, {0x2B05, 0x2B0D}};

bool is_invisible(uint32_t cp) {
  for (ImWchar c : kInvisibleCharacters)
    if (c == cp) return true;
  return false;
}

bool is_cjk(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) ||  // Hangul Jamo
         (cp >= 0x2E80 && cp <= 0x9FFF) ||  // radicals, CJK punctuation, kana, ideographs
         (cp >= 0xAC00 && cp <= 0xD7AF) ||  // Hangul syllables
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
         (cp >= 0xFE30 && cp <= 0xFE4F) ||  // vertical and compatibility forms
         (cp >= 0xFF00 && cp <= 0xFFEF);    // full- and half-width forms
}

void add_list(GlyphSet& glyphs, const char* const* texts, int32_t count) {
  if (!texts) return;
  for (int32_t i = 0; i < count; ++i) glyphs.add(texts[i]);
}

GlyphSet* g_current = nullptr;

}  // namespace

GlyphSet::GlyphSet(bool launcher_texts) {
  if (!launcher_texts) {
    for (uint32_t c = 0x20; c <= 0x7E; ++c) set_.set(c);
    return;
  }
  for (const auto& r : kLauncherRanges)
    for (uint32_t c = r[0]; c <= r[1]; ++c) set_.set(c);
}

bool GlyphSet::add(const char* text) { return text && add(text, std::strlen(text)); }

bool GlyphSet::add(const char* text, size_t length) {
  if (!text) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  bool added = false;
  for (size_t i = 0; i < length;) {
    if (s[i] < 0x80) {  // the common case, without decoding
      ++i;
      continue;
    }
    size_t len = 1;
    const uint32_t cp = utf8_decode_lenient(s, length, i, &len);
    i += len;
    // Control characters, U+FFFD (ImGui's own fallback) and characters
    // beyond the 16-bit range never get a glyph of their own.
    if (cp < 0xA0 || cp >= kCount || cp == 0xFFFD || set_[cp] || is_invisible(cp)) continue;
    set_.set(cp);
    added = true;
  }
  if (added) rebuild_due_ = true;
  return added;
}

bool GlyphSet::needs_cjk() const {
  for (uint32_t c = 0x1100; c < kCount; ++c)
    if (set_[c] && is_cjk(c)) return true;
  return false;
}

ImVector<ImWchar> GlyphSet::ranges() const {
  ImVector<ImWchar> out;
  for (uint32_t c = 1; c < kCount; ++c) {
    if (!set_[c]) continue;
    uint32_t last = c;
    while (last + 1 < kCount && set_[last + 1]) ++last;
    out.push_back(static_cast<ImWchar>(c));
    out.push_back(static_cast<ImWchar>(last));
    c = last;
  }
  out.push_back(0);
  return out;
}

void glyphs_add_game_texts(GlyphSet& glyphs, const RecompLauncherCGame* g) {
  if (!g) return;
  for (const char* t : {g->system_name, g->game_title, g->credits, g->media_noun, g->msu1_patch_prompt,
                        g->internal_resolution_note, g->auto_build_text})
    glyphs.add(t);
  add_list(glyphs, g->display_aspect_names, g->display_aspect_count);
  add_list(glyphs, g->renderer_labels, g->renderer_count);
  add_list(glyphs, g->texture_filter_labels, g->texture_filter_count);
  add_list(glyphs, g->internal_resolution_labels, g->internal_resolution_count);
  add_list(glyphs, g->language_names, g->language_count);
  add_list(glyphs, g->display_layout_names, g->display_layout_count);
  add_list(glyphs, g->assist_tool_names, g->assist_tool_count);
  for (int i = 0; i < 6; ++i) {
    glyphs.add(g->job_titles[i]);
    glyphs.add(g->job_busy_texts[i]);
    glyphs.add(g->job_success_texts[i]);
  }
}

void glyphs_add_model_texts(GlyphSet& glyphs, const LauncherModel* m) {
  if (!m) return;
  for (const char* t : {m->status_text, m->netplay_status, m->rom.rom_name, m->rom.patch_status, m->rom.sbi_message,
                        m->assist_message, m->setup.job_title, m->setup.job_busy_text, m->setup.job_result, m->np.lobby_name,
                        m->np.lobby_endpoint, m->np.dialog_message, m->np.lobby_message, m->np.player_name,
                        m->np.player_name_message})
    glyphs.add(t);
}

void set_current_glyphs(GlyphSet* glyphs) { g_current = glyphs; }

void note_glyphs(const char* text) {
  if (g_current) g_current->add(text);
}

}  // namespace tesselui
