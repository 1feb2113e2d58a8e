#include "pages/emoji_text.h"

#include <imgui.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "pages/glyphs.h"
#include "pages/textures.h"
#include "pages/ui.h"
#include "tesselui/emoji.h"

namespace tesselui {
namespace {

// Pictures by emoji text and pixel size; a failed render is kept as an
// empty texture so it is not tried again every frame.
std::map<std::string, LauncherTexture>& cache() {
  static std::map<std::string, LauncherTexture> textures;
  return textures;
}

const LauncherTexture& picture(const char* text, size_t length, int pixel_size) {
  std::string key(text, length);
  key += '@';
  key += std::to_string(pixel_size);
  auto it = cache().find(key);
  if (it != cache().end()) return it->second;
  LauncherTexture t;
  RecompEmojiImage img{};
  if (recomp_emoji_render(text, length, pixel_size, &img)) {
    t = launcher_texture_from_rgba(img.pixels, img.width, img.height);
    recomp_emoji_free(&img);
  }
  return cache().emplace(std::move(key), t).first->second;
}

// The pieces of a line in order: each run of text and each emoji, the
// latter with its picture at the font's size (no id when none can be drawn:
// it stays text). piece(begin, end, picture or null).
template <typename Piece>
void for_each_piece(const char* text, Piece piece) {
  const size_t n = std::strlen(text);
  // The font is rasterised at the UI scale and drawn at logical size; the
  // pictures likewise.
  const float line = ImGui::GetFontSize();
  const float scale = ImGui::GetIO().FontGlobalScale > 0 ? 1.0f / ImGui::GetIO().FontGlobalScale : 1.0f;
  const int pixels = static_cast<int>(std::lround(line * scale));
  size_t start = 0, length = 0;
  for (size_t pos = 0;;) {
    const bool found = recomp_emoji_scan(text, n, pos, &start, &length) != 0;
    const size_t text_end = found ? start : n;
    if (text_end > pos) piece(text + pos, text + text_end, static_cast<const LauncherTexture*>(nullptr));
    if (!found) break;
    piece(text + start, text + start + length, &picture(text + start, length, pixels));
    pos = start + length;
  }
}

// A picture's width on a line of the font's height.
float picture_width(const LauncherTexture& t) {
  return ImGui::GetFontSize() * static_cast<float>(t.width) / static_cast<float>(t.height);
}

bool drawable(const LauncherTexture* t) { return t && t->id && t->height > 0; }

}  // namespace

void emoji_text(const char* text) {
  if (!text) return;
  note_glyphs(text);
  size_t start = 0, length = 0;
  if (!recomp_emoji_scan(text, std::strlen(text), 0, &start, &length)) {
    ImGui::TextUnformatted(text);
    return;
  }
  ImGui::BeginGroup();
  bool first = true;
  for_each_piece(text, [&first](const char* begin, const char* end, const LauncherTexture* t) {
    if (!first) ImGui::SameLine(0, 0);
    first = false;
    if (drawable(t)) image(*t, picture_width(*t), ImGui::GetFontSize());
    else ImGui::TextUnformatted(begin, end);
  });
  ImGui::EndGroup();
}

float emoji_text_width(const char* text) {
  float width = 0;
  if (text)
    for_each_piece(text, [&width](const char* begin, const char* end, const LauncherTexture* t) {
      width += drawable(t) ? picture_width(*t) : ImGui::CalcTextSize(begin, end).x;
    });
  return width;
}

void emoji_textures_free() {
  for (auto& entry : cache()) launcher_texture_free(entry.second);
  cache().clear();
}

}  // namespace tesselui
