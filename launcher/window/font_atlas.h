// The font atlas of a window whose texts come from font files: only the
// characters of the texts at hand are rasterised, at the display's pixel
// size, and drawn at logical size, so text stays sharp on dense displays.
#pragma once

#include <imgui.h>

#include <string>

#include "common/mapped_file.h"
#include "window/glyph_set.h"

namespace tesselui {

// A font file mapped once per window: the atlas reads only the parts its
// glyphs need, and rebuilding it for a new scale or a new character maps
// nothing again. The CJK collection (19 MiB) thus costs what the few
// characters drawn from it cost.
struct FontFile {
  std::string path;
  MappedFile map;
  bool tried = false;
  bool load();
};

// A text face (main, filled in by the CJK collection's Japanese face when a
// text needs it, the symbols and the emoji, since a merged font never
// replaces a glyph already there) and a larger title face from the main
// file. Without the main file, Dear ImGui's own font at the text size.
class FontAtlas {
 public:
  FontFile main, cjk, symbols, emoji;
  GlyphSet glyphs;               // every text the window shows
  GlyphSet title_glyphs{false};  // the title's

  // Rebuilds the current context's atlas at text_px and title_px logical
  // pixels for the UI scale and uploads it to the OpenGL back end. Returns
  // the title face, null when there is none (the text face is the
  // atlas's first).
  ImFont* build(float text_px, float title_px, float scale);
  // The scale of the last build, 0 before the first.
  float built_scale() const { return built_scale_; }
  // Takes the mapped bytes back from the current context's atlas; call
  // before the context is destroyed.
  void release();

 private:
  ImVector<ImWchar> ranges_, title_ranges_;  // alive while the atlas is
  float built_scale_ = 0.0f;
};

}  // namespace tesselui
