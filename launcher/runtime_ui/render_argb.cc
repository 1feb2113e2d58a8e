// Software renderer of the overlay menu: draws straight into the game's
// 0xAARRGGBB frame with three primitives (rect, outline, draw_text) and a
// built-in 5x7 font. Layout is a base design for a 224-pixel-high frame,
// scaled by whole multiples of its height. Nothing is allocated per frame.
#include <cstdio>
#include <cstring>

#include "common/text_copy.h"
#include "runtime_ui/blend.h"
#include "runtime_ui/runtime_ui_internal.h"
#include "tesselui/launcher_theme.h"

namespace tesselui::runtime_ui {
namespace {

// The overlay's six colours, taken from the launcher theme of the same name
// so that one table holds every variant's colours.
struct Palette {
  uint32_t line, highlight, accent, panel, dim, text;
};

// 0xRRGGBB from a theme colour. Channels are truncated, not rounded, which
// keeps the overlay's frames as they were: the NES accent (0.898, 0.196,
// 0.153) is E43127 here, where ImGui's rounding draws E53227.
uint32_t rgb8(const LauncherThemeColor& c) {
  auto channel = [](float v) { return static_cast<uint32_t>(v * 255.0f); };
  return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

Palette palette_for(const char* theme_name) {
  LauncherTheme t;
  launcher_theme_by_name(&t, theme_name);
  return {rgb8(t.border), rgb8(t.control_hover), rgb8(t.accent), rgb8(t.surface), rgb8(t.text_dim), rgb8(t.text)};
}

// Glyphs from space to underscore. Row r is bits 5r..5r+4, bit 4 leftmost.
constexpr uint64_t kFallbackGlyph = 0x100420A2E;  // a question mark
constexpr uint64_t kFont[64] = {
    0x0,         0x100421084, 0x100420A2E, 0x15F52BEA,  0x100420A2E, 0x460821051, 0x100420A2E, 0x884,
    0x88842082,  0x208210888, 0x100420A2E, 0x84F9080,   0x10C600000, 0xF8000,     0x18C000000, 0x410820841,
    0x3A39ACE2E, 0x388421184, 0x7D041062E, 0x78217043E, 0x85F928C2,  0x7821F421F, 0x3A31F420E, 0x21082083F,
    0x3A317462E, 0x38217C62E, 0x8401080,   0x100420A2E, 0x88882082,  0x1F07C00,   0x208208888, 0x10041062E,
    0x100420A2E, 0x4631FC62E, 0x7A31F463E, 0x3A308422E, 0x7A318C63E, 0x7E10F421F, 0x4210F421F, 0x3E31BC22E,
    0x4631FC631, 0x38842108E, 0x325210847, 0x4654C5251, 0x7E1084210, 0x4631AD771, 0x46319D731, 0x3A318C62E,
    0x4210F463E, 0x36558C62E, 0x4654F463E, 0x78217420F, 0x10842109F, 0x3A318C631, 0x11518C631, 0x2AB5AC631,
    0x462A22A31, 0x108422A31, 0x7E082083F, 0x39084210E, 0x100420A2E, 0x38421084E, 0x100420A2E, 0x7C0000000,
};

uint64_t glyph(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c >= 32 && c <= 95) return kFont[c - 32];
  return kFallbackGlyph;
}

struct Frame {
  uint32_t* pixels;
  int width, height;
  size_t stride;  // bytes

  uint32_t* row(int y) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(pixels) + static_cast<size_t>(y) * stride);
  }
};

// Clips a rectangle to the frame; false when nothing is left.
bool clip(const Frame& f, int& x, int& y, int& w, int& h) {
  if (w <= 0 || h <= 0) return false;
  long x0 = x, y0 = y, x1 = long{x} + w, y1 = long{y} + h;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > f.width) x1 = f.width;
  if (y1 > f.height) y1 = f.height;
  if (x0 >= x1 || y0 >= y1) return false;
  x = static_cast<int>(x0);
  y = static_cast<int>(y0);
  w = static_cast<int>(x1 - x0);
  h = static_cast<int>(y1 - y0);
  return true;
}

// Rows need not be 4-byte aligned (any stride is allowed), so pixels are
// stored bytewise; the compiler still emits plain word stores.
void fill_span(uint32_t* p, int n, uint32_t value) {
  unsigned char* b = reinterpret_cast<unsigned char*>(p);
  for (int i = 0; i < n; ++i) std::memcpy(b + 4 * static_cast<size_t>(i), &value, 4);
}

void rect(const Frame& f, int x, int y, int w, int h, uint32_t colour, int alpha) {
  if (!clip(f, x, y, w, h)) return;
  if (alpha >= 255) {
    const uint32_t v = 0xFF000000u | colour;
    for (int r = 0; r < h; ++r) fill_span(f.row(y + r) + x, w, v);
    return;
  }
  const Blend b = make_blend(colour, alpha);
  for (int r = 0; r < h; ++r) blend_span(f.row(y + r) + x, w, b, nullptr);
}

// The backdrop over the whole frame followed by the panel: the same pixels as
// two rect calls in that order, with one pass over memory.
void backdrop_and_panel(const Frame& f, int backdrop_alpha, int px, int py, int pw, int ph, uint32_t panel,
                        int panel_alpha) {
  const Blend dark = make_blend(0, backdrop_alpha);
  const Blend pan = make_blend(panel, panel_alpha);
  int cx = px, cy = py, cw = pw, ch = ph;
  const bool has_panel = clip(f, cx, cy, cw, ch);
  const uint32_t panel_fill = 0xFF000000u | panel;
  for (int y = 0; y < f.height; ++y) {
    uint32_t* row = f.row(y);
    if (!has_panel || y < cy || y >= cy + ch) {
      blend_span(row, f.width, dark, nullptr);
      continue;
    }
    blend_span(row, cx, dark, nullptr);
    if (panel_alpha >= 255)
      fill_span(row + cx, cw, panel_fill);
    else
      blend_span(row + cx, cw, dark, &pan);
    blend_span(row + cx + cw, f.width - cx - cw, dark, nullptr);
  }
}

void outline(const Frame& f, int x, int y, int w, int h, int t, uint32_t colour) {
  rect(f, x, y, w, t, colour, 255);
  rect(f, x, y + h - t, w, t, colour, 255);
  rect(f, x, y, t, h, colour, 255);
  rect(f, x + w - t, y, t, h, colour, 255);
}

int text_width(const char* text, int s) {
  int n = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x80) ++n;
  return 6 * s * n;
}

void draw_glyph(const Frame& f, int x, int y, int s, uint32_t colour, uint64_t g) {
  for (int r = 0; r < 7; ++r) {
    const unsigned bits = static_cast<unsigned>(g >> (5 * r)) & 31u;
    for (int c = 0; c < 5; ++c)
      if (bits & (16u >> c)) rect(f, x + c * s, y + r * s, s, s, colour, 255);
  }
}

// Bytes from 0x80 up (the parts of multi-byte UTF-8 characters) draw nothing
// and take no room; drawing stops before a glyph that would pass the limit.
void draw_text(const Frame& f, int x, int y, int s, uint32_t colour, const char* text, int limit) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p >= 0x80) continue;
    if (x + 5 * s > limit) return;
    draw_glyph(f, x, y, s, colour, glyph(*p));
    x += 6 * s;
  }
}

void render_toast_argb(const RecompRuntimeUi* ui, const Frame& f, int s, const Palette& pal) {
  // Lines point into the model's fields; the body's lines are not terminated.
  struct Line {
    const char* text;
    size_t len;
  };
  Line lines[8];
  int n = 0;
  const bool has_title = ui->toast_title[0] != 0;
  if (has_title) lines[n++] = {ui->toast_title, std::strlen(ui->toast_title)};
  const char* p = ui->toast_body;
  while (*p && n < 8) {
    const char* end = std::strchr(p, '\n');
    const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    lines[n++] = {p, len};
    if (!end) break;
    p = end + 1;
  }
  if (n == 0) return;

  char buf[320];
  auto line_text = [&](int i) {
    std::memcpy(buf, lines[i].text, lines[i].len);
    buf[lines[i].len] = 0;
    return buf;
  };
  int widest = 0;
  for (int i = 0; i < n; ++i) {
    const int w = text_width(line_text(i), s);
    if (w > widest) widest = w;
  }
  int bw = widest + 8 * s;
  if (bw > f.width - 2 * s) bw = f.width - 2 * s;
  const int bx = (f.width - bw) / 2;
  const int by = 4 * s;
  const int bh = 9 * s * n + 6 * s;
  rect(f, bx, by, bw, bh, pal.panel, static_cast<int>(230.0f * ui->panel_opacity));
  outline(f, bx, by, bw, bh, s == 1 ? 1 : s / 2, pal.accent);
  for (int i = 0; i < n; ++i) {
    const uint32_t colour = (i == 0 && has_title) ? pal.accent : pal.text;
    draw_text(f, bx + 4 * s, 8 * s + 9 * s * i, s, colour, line_text(i), bx + bw - 4 * s);
  }
}

// The value column of an item row: ">" for an action, else the host's value.
void value_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char (&out)[96]) {
  if (item->kind == RECOMP_RUNTIME_UI_ACTION) {
    std::snprintf(out, sizeof out, ">");
    return;
  }
  int value = 0;
  if (!ui->config.get_value || !ui->config.get_value(ui->config.user_data, item, &value)) {
    std::snprintf(out, sizeof out, "?");
    return;
  }
  if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) {
    std::snprintf(out, sizeof out, "%s", value ? "On" : "Off");
    return;
  }
  if (item->kind == RECOMP_RUNTIME_UI_CHOICE && item->choices) {
    const int64_t n = item->choice_count ? static_cast<int64_t>(item->choice_count)
                                         : int64_t{item->max} - item->min + 1;
    int64_t index = -1;
    if (item->choice_values) {
      for (int64_t k = 0; k < n; ++k)
        if (item->choice_values[k] == value) {
          index = k;
          break;
        }
    } else {
      index = int64_t{value} - item->min;
    }
    const char* label = (index >= 0 && index < n) ? item->choices[index] : nullptr;
    copy_cut(out, label ? label : "?");
    return;
  }
  std::snprintf(out, sizeof out, "%d", value);
}

// Where the open menu's panel lies in a frame, and its text column.
struct MenuLayout {
  int s;            // scale: whole multiples of the 224-pixel base
  int px, py, pw, ph;
  int left, right;  // text column inside the panel

  MenuLayout(const Frame& f, int scale) : s(scale) {
    pw = 244 * s < f.width - 12 * s ? 244 * s : f.width - 12 * s;
    px = (f.width - pw) / 2;
    py = 6 * s;
    ph = f.height - 12 * s;
    left = px + 8 * s;
    right = px + pw - 8 * s;
  }
};

// The backdrop over the game and the outlined panel. The alpha is rounded so
// that the default dim gives 130 and full dim 221 despite the
// single-precision quotient.
void draw_panel(const RecompRuntimeUi* ui, const Frame& f, const MenuLayout& m, const Palette& pal) {
  const float a = 130.0f * ui->backdrop_dim / 0.5882353f + 0.5f;
  const int backdrop_alpha = a > 255.0f ? 255 : (a > 0.0f ? static_cast<int>(a) : 0);
  const int panel_alpha = static_cast<int>(238.0f * ui->panel_opacity);
  backdrop_and_panel(f, backdrop_alpha, m.px, m.py, m.pw, m.ph, pal.panel, panel_alpha);
  outline(f, m.px, m.py, m.pw, m.ph, m.s, pal.accent);
}

// Title left, subtitle (or the folder's page title) right; both on one line
// when they fit. Returns how far the subtitle dropped to a second line.
int draw_header(const RecompRuntimeUi* ui, const Frame& f, const MenuLayout& m, const Palette& pal) {
  const int s = m.s;
  const char* title = ui->config.title ? ui->config.title : "Settings";
  char page_title[256];
  const char* subtitle = ui->config.subtitle ? ui->config.subtitle : "";
  if (ui->in_section && ui->folder_path[0]) {
    recomp_runtime_ui_page_title(ui, page_title, sizeof page_title);
    subtitle = page_title;
  }
  draw_text(f, m.left, 14 * s, s, pal.accent, title, m.right);
  int drop = 0;
  if (subtitle[0]) {
    const int sw = text_width(subtitle, s);
    if (text_width(title, s) + sw + 4 * s > m.pw - 16 * s) drop = 10 * s;
    int sx = m.right - sw;
    if (sx < m.left) sx = m.left;
    draw_text(f, sx, 14 * s + drop, s, pal.dim, subtitle, m.right);
  }
  rect(f, m.left, 30 * s + drop, m.pw - 16 * s, s, pal.line, 255);
  return drop;
}

// One row: a folder (a section or a sub-folder) with its ">", or an item
// with its value right-aligned.
void draw_row(RecompRuntimeUi* ui, const Frame& f, const MenuLayout& m, const Palette& pal, int y, bool sel,
              const char* folder, const RecompRuntimeUiItem* item) {
  const int s = m.s;
  if (sel) rect(f, m.px + 4 * s, y - 3 * s, m.pw - 8 * s, 15 * s, pal.highlight, 255);
  if (folder) {
    draw_text(f, m.left, y, s, sel ? pal.text : pal.dim, folder, m.px + m.pw - 20 * s);
    draw_text(f, m.px + m.pw - 13 * s, y, s, sel ? pal.accent : pal.dim, ">", m.right);
    return;
  }
  char value[96];
  value_text(ui, item, value);
  const int vx = m.right - text_width(value, s);
  const bool lit = sel && recomp_runtime_ui_item_enabled(ui, item);
  draw_text(f, m.left, y, s, lit ? pal.text : pal.dim, item->label ? item->label : "", vx - 8 * s);
  draw_text(f, vx, y, s, lit ? pal.accent : pal.dim, value, m.right);
}

// The sections, or the entries of the page that has the focus, scrolled so
// that the selected one is on screen.
void draw_list(RecompRuntimeUi* ui, const Frame& f, const MenuLayout& m, const Palette& pal, int drop) {
  const int s = m.s;
  const int t0 = 38 * s + drop;
  const int row_h = 15 * s;
  int rows = (f.height - 34 * s - t0) / row_h;
  if (rows < 1) rows = 1;
  const bool page = ui->in_section != 0;
  size_t count = 0, selected = 0;
  if (!page) {
    count = ui->section_count;
    selected = ui->section;
  } else if (section_valid(ui)) {
    count = page_count(ui);
    selected = ui->cursor;
  }
  const size_t first = selected < static_cast<size_t>(rows) ? 0 : selected - rows + 1;
  char name[96];
  for (int k = 0; k < rows && first + k < count; ++k) {
    const size_t index = first + k;
    const char* folder = nullptr;
    const RecompRuntimeUiItem* item = nullptr;
    if (!page) {
      folder = ui->section_names[index];
    } else {
      PageEntry entry;
      if (!page_lookup(ui, index, &entry)) break;
      item = entry.item;
      if (entry.folder) {
        tesselui::copy_cut(name, std::string_view(entry.folder, entry.folder_len));
        folder = name;
      }
    }
    draw_row(ui, f, m, pal, t0 + row_h * k, index == selected, folder, item);
  }
}

// Separator, the help of the selected entry or the key hints, and the status
// line while its frames last.
void draw_footer(RecompRuntimeUi* ui, const Frame& f, const MenuLayout& m, const Palette& pal) {
  const int s = m.s;
  rect(f, m.left, f.height - 38 * s, m.pw - 16 * s, s, pal.line, 255);
  const char* help = "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";
  PageEntry current;
  if (ui->in_section && page_lookup(ui, ui->cursor, &current)) {
    if (current.folder)
      help = "ENTER OPEN  ESC BACK";
    else if (current.item->help && current.item->help[0])
      help = current.item->help;
  }
  draw_text(f, m.left, f.height - 31 * s, s, pal.dim, help, m.right);

  if (ui->status_frames != 0) {
    draw_text(f, m.right - text_width(ui->status, s), f.height - 18 * s, s, pal.accent, ui->status, m.right);
    --ui->status_frames;
  }
}

}  // namespace
}  // namespace tesselui::runtime_ui

using namespace tesselui::runtime_ui;

extern "C" void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int width, int height,
                                                  int stride) {
  // Any stride that holds a row is taken, as the frame filters take it;
  // rows off a 4-byte boundary are written bytewise.
  if (!ui || !pixels || width <= 0 || height <= 0 || static_cast<int64_t>(stride) < int64_t{width} * 4) return;
  const Frame f{pixels, width, height, static_cast<size_t>(stride)};
  const int s = height / 224 > 0 ? height / 224 : 1;
  const Palette pal = palette_for(ui->config.theme);
  if (ui->open) {
    const MenuLayout m(f, s);
    draw_panel(ui, f, m, pal);
    const int drop = draw_header(ui, f, m, pal);
    draw_list(ui, f, m, pal, drop);
    draw_footer(ui, f, m, pal);
  }
  if (recomp_runtime_ui_toast_visible(ui)) render_toast_argb(ui, f, s, pal);
}
