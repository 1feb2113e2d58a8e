// Dear ImGui renderer of the overlay menu: a centred window with the section
// list and the settings of the current page (two columns when there is room),
// a footer with hints, the status line and Resume, and a separate toast.
// Mouse and touch work next to the host's own input codes. The look comes
// from the menu's theme name; flags bit 0 switches to a touch layout whose
// sizes follow the display.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/text_copy.h"
#include "runtime_ui/runtime_ui_internal.h"
#include "window/imgui_compat.h"
#include "window/launcher_theme_imgui.h"

namespace tesselui::runtime_ui {
namespace {

constexpr uint32_t kTouchFlag = 1u;
constexpr float kTwoColumnsFrom = 640.0f;
constexpr float kTouchTwoColumnsFrom = 900.0f;

ImVec4 with_alpha(const LauncherThemeColor& c, float alpha_scale) {
  return ImVec4(c.r, c.g, c.b, c.a * alpha_scale);
}

// Sizes of one frame's layout: the theme's sizes times k.
struct Layout {
  bool touch = false;
  float k = 1.0f;
  float shorter_side = 0.0f;
  ImVec2 window;
  float two_columns_from = kTwoColumnsFrom;
  float row_h = 0.0f;        // one list row
  float touch_row_h = 0.0f;  // footer and Resume in the touch layout
  float s = 0.0f, m = 0.0f, l = 0.0f;

  float scaled(float v) const { return v * k; }
};

Layout layout_for(const RecompRuntimeUi* ui, const LauncherTheme& t, ImVec2 display) {
  Layout lay;
  lay.touch = (ui->config.flags & kTouchFlag) != 0;
  lay.shorter_side = std::min(display.x, display.y);
  if (lay.touch) {
    lay.k = std::clamp(0.085f * lay.shorter_side, 92.0f, 124.0f) / t.row_height;
    const float margin = std::max(20.0f, 0.025f * lay.shorter_side);
    lay.window = ImVec2(std::min(display.x - 2.0f * margin, display.x), std::min(display.y - 2.0f * margin, display.y));
    lay.two_columns_from = kTouchTwoColumnsFrom;
  } else {
    lay.window = ImVec2(std::min(display.x - 48.0f, 780.0f), std::min(display.y - 48.0f, 680.0f));
  }
  // A display smaller than the margins still gets a (tiny) window rather
  // than ImGui's auto-fit, which a size of 0 would mean.
  lay.window.x = std::max(lay.window.x, 1.0f);
  lay.window.y = std::max(lay.window.y, 1.0f);
  lay.row_h = lay.scaled(t.row_height);
  lay.s = lay.scaled(t.space_s);
  lay.m = lay.scaled(t.space_m);
  lay.l = lay.scaled(t.space_l);
  return lay;
}

// ImGui reports no movement in the frame the pointer comes into the window
// (and has already overwritten MousePosPrev by the time we draw), so the
// renderer keeps whether the pointer was inside the frame before. A frame
// it did not see tells nothing: the pointer then counts as resting.
void track_pointer(RecompRuntimeUi* ui) {
  const int frame = ImGui::GetFrameCount();
  if (frame == ui->pointer_frame) return;
  const uint32_t inside = ImGui::IsMousePosValid() ? 1u : 0u;
  const bool saw_last_frame = ui->pointer_frame > 0 && frame == ui->pointer_frame + 1;
  ui->pointer_came_in = inside && saw_last_frame && !ui->pointer_was_inside;
  ui->pointer_was_inside = inside;
  ui->pointer_frame = frame;
}

// Hover changes the selection only when the pointer moved (or just came
// into the window): a pointer resting over the list must not undo every
// key press.
bool hovered_by_pointer(const RecompRuntimeUi* ui) {
  if (!ImGui::IsItemHovered()) return false;
  if (ui->pointer_came_in) return true;
  const ImGuiIO& io = ImGui::GetIO();
  return io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f;
}

// Makes section current without moving the focus between the lists.
void switch_section(RecompRuntimeUi* ui, size_t section) {
  const uint32_t in_section = ui->in_section;
  recomp_runtime_ui_enter_section(ui, section);
  ui->in_section = in_section;
}

// Click mode (one column): a click enters the section. Hover mode (two
// columns): click or hover only make it current.
void draw_sections(RecompRuntimeUi* ui, const Layout& lay, bool hover_mode) {
  ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
  for (size_t i = 0; i < ui->section_count; ++i) {
    ImGui::PushID(static_cast<int>(i));
    const bool clicked = ImGui::Selectable(ui->section_names[i], i == ui->section, 0, ImVec2(0.0f, lay.row_h));
    const bool hovered = !ui->text_active && hovered_by_pointer(ui);
    ImGui::PopID();
    if (hover_mode) {
      if ((clicked || hovered) && i != ui->section) switch_section(ui, i);
    } else if (clicked) {
      recomp_runtime_ui_enter_section(ui, i);
    } else if (hovered && i != ui->section) {
      switch_section(ui, i);
    }
  }
  ImGui::PopStyleVar();
}

// The value column of an item row.
void value_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* out, size_t capacity) {
  if (item->kind == RECOMP_RUNTIME_UI_ACTION) {
    std::snprintf(out, capacity, "OPEN");
    return;
  }
  if (item->kind == RECOMP_RUNTIME_UI_TEXT) {
    recomp_runtime_ui_current_text(ui, item, out, capacity);
    if (!out[0]) std::snprintf(out, capacity, "(not set)");
    return;
  }
  int value = 0;
  if (!recomp_runtime_ui_current_value(ui, item, &value)) {
    std::snprintf(out, capacity, "Unavailable");
    return;
  }
  if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) {
    std::snprintf(out, capacity, "%s", value ? "On" : "Off");
  } else if (item->kind == RECOMP_RUNTIME_UI_CHOICE && item->choices) {
    const long long n = item->choice_count ? static_cast<long long>(item->choice_count)
                                           : static_cast<long long>(item->max) - item->min + 1;
    long long index = -1;
    if (item->choice_values) {
      for (long long j = 0; j < n; ++j)
        if (item->choice_values[j] == value) {
          index = j;
          break;
        }
    } else {
      index = static_cast<long long>(value) - item->min;
    }
    const char* label = index >= 0 && index < n ? item->choices[index] : nullptr;
    copy_cut(out, capacity, label ? label : "Unavailable");
  } else if (item->key && std::strcmp(item->key, "input.gyro_sensitivity") == 0) {
    std::snprintf(out, capacity, "%.2fx", value / 100.0);
  } else {
    std::snprintf(out, capacity, "%d", value);
  }
}

// Text at a screen position in a colour, cut off at clip_right.
void text_at(ImVec2 pos, const ImVec4& colour, const char* text, float clip_right = FLT_MAX) {
  const bool clip = clip_right < FLT_MAX;
  if (clip) ImGui::PushClipRect(ImVec2(pos.x, pos.y), ImVec2(clip_right, FLT_MAX), true);
  ImGui::SetCursorScreenPos(pos);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  if (clip) ImGui::PopClipRect();
}

struct ListState {
  bool editor_drawn = false;  // the text input of an edit in progress was submitted
};

// The in-place editor of the selected text row; returns its left edge.
float draw_editor(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const Layout& lay, ImVec2 row_min,
                 float row_w, float row_h) {
  const float frame_h = ImGui::GetFrameHeight();
  const float w = lay.touch ? std::clamp(0.42f * row_w, 240.0f, 520.0f) : 200.0f;
  const float h = lay.touch ? std::max(0.72f * lay.row_h, frame_h) : frame_h;
  // The input's height follows its vertical frame padding.
  const float pad_y = std::max(0.0f, (h - ImGui::GetTextLineHeight()) * 0.5f);
  const float x = row_min.x + row_w - lay.m - w;
  ImGui::SetCursorScreenPos(ImVec2(x, row_min.y + (row_h - h) * 0.5f));
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, pad_y));
  ImGui::SetNextItemWidth(w);
  if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
  const bool entered = ImGui::InputText("##edit", ui->text_buffer, sizeof ui->text_buffer,
                                        ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::PopStyleVar();
  if (entered) {
    recomp_runtime_ui_commit_text(ui, item, ui->text_buffer);
    ui->text_active = 0;
  } else if (ImGui::IsItemDeactivated() || (ImGui::IsAnyItemActive() && !ImGui::IsItemActive())) {
    // Escape, a click elsewhere or another widget: the old text stays.
    ui->text_active = 0;
  }
  return x;
}

// The - and + buttons of a range row, right-aligned at value_right; a press
// selects the row and steps it. Returns their left edge and moves the value
// left of them, level with their signs.
float draw_range_buttons(RecompRuntimeUi* ui, size_t i, const Layout& lay, float row_y, float row_h,
                         float& value_right, float& value_y) {
  const float o = lay.touch ? std::max(76.0f, 0.9f * lay.row_h) : 38.0f;
  const float h = lay.touch ? std::max(0.72f * lay.row_h, ImGui::GetFrameHeight()) : ImGui::GetFrameHeight();
  const float gap = lay.touch ? 12.0f : 6.0f;
  const float y = row_y + (row_h - h) * 0.5f;
  const float left = value_right - 2.0f * o - gap;
  const struct {
    const char* sign;
    float x;
    int delta;
  } buttons[] = {{"-", left, -1}, {"+", value_right - o, +1}};
  for (const auto& b : buttons) {
    ImGui::SetCursorScreenPos(ImVec2(b.x, y));
    if (ImGui::Button(b.sign, ImVec2(o, h))) {
      ui->cursor = i;
      ui->in_section = 1;
      recomp_runtime_ui_adjust_current(ui, b.delta, 1, 0);
    }
  }
  value_right -= 2.0f * o + gap + lay.s;
  value_y = y + (h - ImGui::GetTextLineHeight()) * 0.5f;
  return left;
}

// One item row; returns after drawing it and leaves the layout cursor below it.
void draw_item_row(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, size_t i, const Layout& lay,
                   const LauncherTheme& t, ListState& state) {
  const bool has_help = item->help && item->help[0];
  const float row_h = lay.row_h + (has_help ? lay.s : 0.0f);
  const bool enabled = recomp_runtime_ui_item_enabled(ui, item) != 0;
  bool selected = ui->in_section && i == ui->cursor;
  const ImVec2 row_min = ImGui::GetCursorScreenPos();
  const float row_w = ImGui::GetContentRegionAvail().x;

  if (!enabled) ImGui::BeginDisabled();
  if (ImGui::Selectable("##setting", selected, imgui_compat::kSelectableAllowOverlap, ImVec2(0.0f, row_h))) {
    ui->cursor = i;
    ui->in_section = 1;
    if (item->kind != RECOMP_RUNTIME_UI_RANGE) recomp_runtime_ui_adjust_current(ui, +1, 1, 0);
  } else if (!ui->text_active && hovered_by_pointer(ui)) {
    ui->cursor = i;
    ui->in_section = 1;
  }
  // A click on a row that was not selected selects it in this very frame: a
  // text edit it started gets its editor now, or the edit would end unseen.
  selected = ui->in_section && i == ui->cursor;
  // Keyboard moves keep the selected row in view.
  if (selected && !ImGui::IsItemVisible()) ImGui::SetScrollHereY(0.5f);
  const ImVec2 next_row = ImGui::GetCursorScreenPos();

  float value_right = row_min.x + row_w - lay.m;
  float value_y = row_min.y + lay.s;
  float controls_left = value_right;  // left edge of the buttons or the editor
  if (item->kind == RECOMP_RUNTIME_UI_RANGE && enabled)
    controls_left = draw_range_buttons(ui, i, lay, row_min.y, row_h, value_right, value_y);

  float value_left = value_right;
  if (ui->text_active && selected && item->kind == RECOMP_RUNTIME_UI_TEXT) {
    value_left = controls_left = draw_editor(ui, item, lay, row_min, row_w, row_h);
    state.editor_drawn = true;
  } else {
    char value[160];
    value_text(ui, item, value, sizeof value);
    value_left = value_right - ImGui::CalcTextSize(value).x;
    text_at(ImVec2(value_left, value_y), selected && enabled ? to_imvec4(t.accent) : to_imvec4(t.text_dim),
            value);
  }

  // Label and help give way to the value and the controls on a narrow row.
  const float left = row_min.x + lay.m;
  text_at(ImVec2(left, row_min.y + lay.s), enabled ? to_imvec4(t.text) : with_alpha(t.text_dim, 0.65f),
          item->label ? item->label : "", value_left - lay.s);
  if (has_help)
    text_at(ImVec2(left, row_min.y + ImGui::GetTextLineHeight() + lay.s + 2.0f), to_imvec4(t.text_dim), item->help,
            controls_left - lay.s);
  if (!enabled) ImGui::EndDisabled();
  ImGui::SetCursorScreenPos(next_row);
}

// The entries of the current page. False when a click entered a folder:
// the page changed under the loop, so drawing stops for this frame.
bool draw_items(RecompRuntimeUi* ui, const Layout& lay, const LauncherTheme& t, ListState& state) {
  const size_t n = page_count(ui);
  for (size_t i = 0; i < n; ++i) {
    PageEntry e;
    if (!page_lookup(ui, i, &e)) break;
    ImGui::PushID(static_cast<int>(i));
    if (e.item) {
      draw_item_row(ui, e.item, i, lay, t, state);
    } else {
      char label[128];
      std::snprintf(label, sizeof label, "%.*s  >", static_cast<int>(std::min<size_t>(e.folder_len, 96)), e.folder);
      const bool selected = ui->in_section && i == ui->cursor;
      // The name starts where the item labels start, centred in the row.
      const ImVec2 row_min = ImGui::GetCursorScreenPos();
      const bool clicked =
          ImGui::Selectable("##folder", selected, imgui_compat::kSelectableAllowOverlap, ImVec2(0.0f, lay.row_h));
      const ImVec2 next_row = ImGui::GetCursorScreenPos();
      const bool hovered = !ui->text_active && hovered_by_pointer(ui);
      const bool off_screen = !ImGui::IsItemVisible();
      text_at(ImVec2(row_min.x + lay.m, row_min.y + (lay.row_h - ImGui::GetTextLineHeight()) * 0.5f),
              to_imvec4(t.text), label);
      ImGui::SetCursorScreenPos(next_row);
      if (clicked) {
        ui->cursor = i;
        ui->in_section = 1;
        if (recomp_runtime_ui_enter_folder(ui, i)) {
          ImGui::PopID();
          return false;
        }
      } else if (hovered) {
        ui->cursor = i;
        ui->in_section = 1;
      }
      if (selected && off_screen) ImGui::SetScrollHereY(0.5f);
    }
    ImGui::PopID();
  }
  return true;
}

void draw_page(RecompRuntimeUi* ui, const Layout& lay, const LauncherTheme& t, bool title_in_accent,
               ListState& state) {
  char title[384];
  recomp_runtime_ui_page_title(ui, title, sizeof title);
  if (title_in_accent) ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.accent));
  ImGui::TextUnformatted(title);
  if (title_in_accent) ImGui::PopStyleColor();
  ImGui::Separator();
  draw_items(ui, lay, t, state);
}

// Float frame times summed over seconds fall short of the whole by a few
// millionths of a frame; this much short still counts as reached.
constexpr float kFrameSlack = 1e-3f;

// The status line counts down by elapsed time, in frames of a 60 Hz display.
void count_status_down(RecompRuntimeUi* ui) {
  float f = 60.0f * ImGui::GetIO().DeltaTime;
  if (!(f > 0.0f)) return;
  f += ui->status_fraction;
  if (f + kFrameSlack >= static_cast<float>(ui->status_frames)) {
    ui->status_frames = 0;
    ui->status_fraction = 0.0f;
    return;
  }
  const float whole = std::floor(f);
  ui->status_frames -= static_cast<uint32_t>(whole);
  ui->status_fraction = f - whole;
}

void draw_footer(RecompRuntimeUi* ui, const Layout& lay, const LauncherTheme& t) {
  ImGui::Separator();
  const float button_h = lay.touch ? lay.touch_row_h : ImGui::GetFrameHeight();
  const float line_y = ImGui::GetCursorPosY();
  // Hints and status sit on the middle of the Resume button's line.
  ImGui::SetCursorPosY(line_y + std::max(0.0f, (button_h - ImGui::GetTextLineHeight()) * 0.5f));
  if (lay.touch) {
    ImGui::TextDisabled("Tap a section or setting");
  } else {
    const char* accept = ui->config.accept_label ? ui->config.accept_label : "Select";
    const char* back = ui->config.back_label ? ui->config.back_label : "Back";
    ImGui::TextDisabled("%s  Select    %s  Back    D-pad / Arrows  Navigate", accept, back);
  }
  if (ui->status_frames != 0) {
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.accent));
    ImGui::TextUnformatted(ui->status);
    ImGui::PopStyleColor();
    count_status_down(ui);
  }

  const char* resume = "Resume";
  float w = 2.0f * lay.l + ImGui::CalcTextSize(resume).x;
  if (lay.touch) w = std::max(w, 320.0f);
  ImGui::SameLine();
  ImGui::SetCursorPos(ImVec2(ImGui::GetWindowContentRegionMax().x - w, line_y));
  if (ImGui::Button(resume, ImVec2(w, lay.touch ? lay.touch_row_h : 0.0f))) recomp_runtime_ui_close(ui);
}

// How many style variables and colours push_menu_style pushes.
constexpr int kMenuStyleVars = 7;
constexpr int kMenuStyleColours = 11;

// The menu window's sizes scaled with its layout, and its colours with the
// host's panel opacity; pop_menu_style takes them back.
void push_menu_style(const RecompRuntimeUi* ui, const Layout& lay, const LauncherTheme& t) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float touch_grab = std::max(30.0f, 1.5f * lay.l);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, lay.scaled(t.window_rounding));
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, lay.scaled(t.frame_rounding));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, lay.scaled(t.frame_rounding));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(lay.l, lay.l));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(lay.s, lay.s));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, lay.touch ? touch_grab : style.ScrollbarSize);
  ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, lay.touch ? touch_grab : style.GrabMinSize);

  const float opacity = ui->panel_opacity;
  ImGui::PushStyleColor(ImGuiCol_WindowBg, with_alpha(t.bg, 0.98f * opacity));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, with_alpha(t.surface, 0.96f * opacity));
  ImGui::PushStyleColor(ImGuiCol_Border, to_imvec4(t.border));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.text));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, to_imvec4(t.text_dim));
  ImGui::PushStyleColor(ImGuiCol_Header, to_imvec4(t.control_hover));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_imvec4(t.control_hover));
  ImGui::PushStyleColor(ImGuiCol_HeaderHovered, to_imvec4(t.surface_hover));
  ImGui::PushStyleColor(ImGuiCol_HeaderActive, to_imvec4(t.primary_dim));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_imvec4(t.primary_dim));
  ImGui::PushStyleColor(ImGuiCol_Button, to_imvec4(t.control));
}

void pop_menu_style() {
  ImGui::PopStyleColor(kMenuStyleColours);
  ImGui::PopStyleVar(kMenuStyleVars);
}

// Touch text grows with the screen. The scale stays with the ImGui window: a
// menu without touch sets it back, or it would inherit the big text of a
// touch menu drawn before it. The touch row height follows the text.
void apply_font_scale(Layout& lay) {
  float font_scale = 1.0f;
  if (lay.touch) {
    const float target = std::clamp(0.036f * lay.shorter_side, 34.0f, 48.0f);
    const ImFont* font = ImGui::GetFont();
    const float base = font->FontSize * font->Scale * ImGui::GetIO().FontGlobalScale;
    font_scale = base > 0.0f ? std::clamp(target / base, 1.0f, 4.0f) : 1.0f;
  }
  ImGui::SetWindowFontScale(font_scale);
  lay.touch_row_h = std::max(0.82f * lay.row_h, ImGui::GetFrameHeight());
}

// Title in accent on the left, subtitle on the right of the same line.
void draw_header(const RecompRuntimeUi* ui, const LauncherTheme& t) {
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.accent));
  ImGui::TextUnformatted(ui->config.title ? ui->config.title : "Settings");
  ImGui::PopStyleColor();
  const char* subtitle = ui->config.subtitle;
  if (subtitle && subtitle[0]) {
    ImGui::SameLine();
    const float x = ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(subtitle).x;
    if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
    ImGui::TextDisabled("%s", subtitle);
  }
  ImGui::Separator();
}

// Between header and footer: sections and page side by side on a wide
// window, else the sections or the focused page with a way back.
void draw_body(RecompRuntimeUi* ui, const Layout& lay, const LauncherTheme& t, ImGuiWindowFlags nav) {
  const float footer = lay.touch ? 2.0f * lay.s + lay.touch_row_h
                                 : ImGui::GetTextLineHeightWithSpacing() + lay.l + 2.0f;
  const float body_h = std::max(1.0f, ImGui::GetContentRegionAvail().y - footer);
  ListState state;
  if (lay.window.x >= lay.two_columns_from) {
    const float list_w = lay.touch ? std::clamp(0.2f * lay.window.x, 280.0f, 520.0f) : 190.0f;
    ImGui::BeginChild("##sections", ImVec2(list_w, body_h), true, nav);
    draw_sections(ui, lay, true);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("##items", ImVec2(0.0f, body_h), true, nav);
    if (section_valid(ui)) {
      if (ui->folder_path[0] && ImGui::SmallButton("< Back")) recomp_runtime_ui_leave_folder(ui);
      draw_page(ui, lay, t, true, state);
    }
    ImGui::EndChild();
  } else {
    ImGui::BeginChild("##content", ImVec2(0.0f, body_h), true, nav);
    if (ui->in_section && section_valid(ui) && ImGui::SmallButton("< Back")) {
      if (!recomp_runtime_ui_leave_folder(ui)) recomp_runtime_ui_leave_section(ui);
    }
    if (ui->in_section && section_valid(ui)) {
      draw_page(ui, lay, t, false, state);
    } else {
      draw_sections(ui, lay, false);
    }
    ImGui::EndChild();
  }
  // The edited row went out of view (another page, another row): the edit
  // is abandoned, as when another widget takes the keyboard.
  if (ui->text_active && !state.editor_drawn) ui->text_active = 0;
}

void draw_menu(RecompRuntimeUi* ui, const LauncherTheme& t) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (display.x <= 0.0f || display.y <= 0.0f) return;

  const int dim = static_cast<int>(255.0f * ui->backdrop_dim + 0.5f);
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), display, IM_COL32(0, 0, 0, dim));

  Layout lay = layout_for(ui, t, display);
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(lay.window, ImGuiCond_Always);
  push_menu_style(ui, lay, t);
  // Without a text edit only the host's input codes move the selection.
  const ImGuiWindowFlags nav = ui->text_active ? 0 : ImGuiWindowFlags_NoNav;
  ImGui::Begin("##recomp-runtime-ui", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   nav);
  apply_font_scale(lay);
  draw_header(ui, t);
  draw_body(ui, lay, t, nav);
  draw_footer(ui, lay, t);
  ImGui::End();
  pop_menu_style();
}

void draw_toast(const RecompRuntimeUi* ui, const LauncherTheme& t) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, t.space_l), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  ImGui::SetNextWindowBgAlpha(0.92f * ui->panel_opacity);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, t.window_rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(t.space_l, t.space_m));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imvec4(t.surface));
  ImGui::PushStyleColor(ImGuiCol_Border, with_alpha(t.accent, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.text));
  ImGui::Begin("##recomp-runtime-ui-toast", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
  // Above the menu even after a click brought the menu to the front.
  imgui_compat::bring_current_window_to_front();
  if (ui->toast_title[0]) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_imvec4(t.accent));
    ImGui::TextUnformatted(ui->toast_title);
    ImGui::PopStyleColor();
  }
  if (ui->toast_title[0] && ui->toast_body[0]) ImGui::Separator();
  if (ui->toast_body[0]) ImGui::TextUnformatted(ui->toast_body);
  ImGui::End();
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(3);
}

}  // namespace
}  // namespace tesselui::runtime_ui

extern "C" void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui) {
  using namespace tesselui::runtime_ui;
  if (!ui || !ImGui::GetCurrentContext()) return;
  track_pointer(ui);
  LauncherTheme theme;
  launcher_theme_by_name(&theme, ui->config.theme);
  if (ui->open) draw_menu(ui, theme);
  if (recomp_runtime_ui_toast_visible(ui)) draw_toast(ui, theme);
}
