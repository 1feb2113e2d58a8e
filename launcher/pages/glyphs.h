// The texts whose characters the launcher's font atlas must hold: the
// launcher's own labels (a GlyphSet's start), every text of the game record,
// and texts that turn up while it runs (player and lobby names, file names).
#pragma once

#include "window/glyph_set.h"

struct RecompLauncherCGame;
struct LauncherModel;

namespace tesselui {

// Every text the game record supplies: title, system name, credits, the
// settings' labels and names, tool names, job texts.
void glyphs_add_game_texts(GlyphSet& glyphs, const RecompLauncherCGame* game);
// The model's texts that change while the window runs (ROM name, player and
// lobby names, messages). Cheap enough for every frame.
void glyphs_add_model_texts(GlyphSet& glyphs, const LauncherModel* model);

// The window's set, which note_glyphs feeds; null while no window runs.
void set_current_glyphs(GlyphSet* glyphs);
// Adds a shown text to the current set (nothing without one).
void note_glyphs(const char* text);

}  // namespace tesselui
