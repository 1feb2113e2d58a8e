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

}  // namespace

void emoji_text(const char* text) {
  if (!text) return;
  note_glyphs(text);
  const size_t n = std::strlen(text);
  size_t start = 0, length = 0;
  if (!recomp_emoji_scan(text, n, 0, &start, &length)) {
    ImGui::TextUnformatted(text);
    return;
  }
  // The font is rasterised at the UI scale and drawn at logical size; the
  // pictures likewise.
  const float line = ImGui::GetFontSize();
  const float scale = ImGui::GetIO().FontGlobalScale > 0 ? 1.0f / ImGui::GetIO().FontGlobalScale : 1.0f;
  const int pixels = static_cast<int>(std::lround(line * scale));
  ImGui::BeginGroup();
  size_t pos = 0;
  bool first = true;
  auto next_item = [&first] {
    if (!first) ImGui::SameLine(0, 0);
    first = false;
  };
  for (;;) {
    const bool found = recomp_emoji_scan(text, n, pos, &start, &length) != 0;
    const size_t text_end = found ? start : n;
    if (text_end > pos) {
      next_item();
      ImGui::TextUnformatted(text + pos, text + text_end);
    }
    if (!found) break;
    const LauncherTexture& t = picture(text + start, length, pixels);
    next_item();
    if (t.id && t.height > 0) {
      image(t, line * static_cast<float>(t.width) / static_cast<float>(t.height), line);
    } else {
      ImGui::TextUnformatted(text + start, text + start + length);
    }
    pos = start + length;
  }
  ImGui::EndGroup();
}

void emoji_textures_free() {
  for (auto& entry : cache()) launcher_texture_free(entry.second);
  cache().clear();
}

}  // namespace tesselui
