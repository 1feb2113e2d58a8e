/*
 * Gathers into a GlyphSet the texts whose characters the font atlas must hold: the game record's
 * strings and label lists, the model's changing strings on each call, and any shown text through
 * one file-wide current set. set_current_glyphs installs the set that note_glyphs feeds, and
 * clearing it with null makes note_glyphs do nothing, so the set must outlive its installation.
 */
#include "pages/glyphs.h"

#include "common/utf8.h"
#include "model/record.h"
#include <cstring>
#include "tesselui/launcher_settings.h"

namespace tesselui {
namespace {

// A null list adds nothing; only the first count entries are read, so count must not exceed the
// list's real length (a count of 1 on a two-name list skips the second name).
void add_list(GlyphSet& glyphs, const char* const* texts, int32_t count) {
  if (!texts) return;
  for (int32_t i = 0; i < count; ++i) glyphs.add(texts[i]);
}

GlyphSet* g_current = nullptr;

}  // namespace

void glyphs_add_game_texts(GlyphSet& glyphs, const RecompLauncherCGame* g) {
  if (!g) return;
  // Unset strings such as a null system_name are passed on as they are; GlyphSet::add returns
  // false for null and adds nothing.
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
  // The loop bound fixes six job slots, and each slot adds its title, busy text and success text.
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
