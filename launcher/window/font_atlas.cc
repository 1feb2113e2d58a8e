#include "window/font_atlas.h"

#include <imgui_impl_opengl3.h>

#include <cstdint>

namespace tesselui {
namespace {

// Adds a font whose bytes the atlas borrows; null when there are none. Dear
// ImGui 1.86 copies bytes it does not own, so the atlas is told it owns them
// and is told otherwise (release_font_files) before it would free them.
ImFont* add_font(ImFontAtlas* atlas, FontFile& file, float px, ImFontConfig cfg, const ImVector<ImWchar>& ranges) {
  if (!file.load()) return nullptr;
  cfg.FontDataOwnedByAtlas = true;
  return atlas->AddFontFromMemoryTTF(const_cast<uint8_t*>(file.map.data()), static_cast<int>(file.map.size()), px,
                                     &cfg, ranges.Data);
}

// Takes the mapped bytes back from the atlas before it is cleared or
// destroyed (Dear ImGui's own default font data stays its own).
void release_font_files(ImFontAtlas* atlas, const FontAtlas& fonts) {
  for (ImFontConfig& c : atlas->ConfigData)
    for (const FontFile* f : {&fonts.main, &fonts.cjk, &fonts.symbols, &fonts.emoji})
      if (f->map.data() && c.FontData == f->map.data()) c.FontDataOwnedByAtlas = false;
}

}  // namespace

bool FontFile::load() {
  if (!tried) {
    tried = true;
    map.open(path.c_str());
  }
  return map.data() != nullptr;
}

// Dear ImGui 1.86 has no RasterizerDensity: the fonts are loaded at size x
// scale and shrunk back by FontGlobalScale. The text face is rasterised four
// times (two-by-two oversampling); the title is large enough to need none.
ImFont* FontAtlas::build(float text_px, float title_px, float scale) {
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* atlas = io.Fonts;
  release_font_files(atlas, *this);
  atlas->Clear();
  ranges_ = glyphs.ranges();
  title_ranges_ = title_glyphs.ranges();
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 2;
  const float px = text_px * scale;
  ImFont* title_font = nullptr;
  if (ImFont* text_font = add_font(atlas, main, px, cfg, ranges_)) {
    for (ImWchar c : kInvisibleCharacters) atlas->AddCustomRectFontGlyph(text_font, c, 1, 1, 0.0f);
    ImFontConfig merge = cfg;
    merge.MergeMode = true;
    merge.PixelSnapH = true;
    if (glyphs.needs_cjk()) add_font(atlas, cjk, px, merge, ranges_);
    add_font(atlas, symbols, px, merge, ranges_);
    add_font(atlas, emoji, px, merge, ranges_);
    ImFontConfig title;
    title.OversampleH = title.OversampleV = 1;
    const float title_scaled = title_px * scale;
    title_font = add_font(atlas, main, title_scaled, title, title_ranges_);
    if (title_font && title_glyphs.needs_cjk()) {
      title.MergeMode = true;
      add_font(atlas, cjk, title_scaled, title, title_ranges_);
    }
  } else {
    ImFontConfig def;
    def.SizePixels = text_px * scale;
    atlas->AddFontDefault(&def);
  }
  io.FontGlobalScale = 1.0f / scale;
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
  built_scale_ = scale;
  glyphs.mark_built();
  title_glyphs.mark_built();
  return title_font;
}

void FontAtlas::release() { release_font_files(ImGui::GetIO().Fonts, *this); }

}  // namespace tesselui
