// The controller page: per player the keyboard bindings with key and pad
// button capture, the input source, and the game's hotkeys.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "input/hotkeys.h"
#include "model/navigation/page_flow.h"
#include "model/navigation/page_layout.h"
#include "model/record.h"
#include "pages/input_poll.h"
#include "pages/ui.h"

namespace tesselui {
namespace {

const char* hotkey_text(const LauncherModel* m, int i) {
  return m->binds.hotkey_text[i][0] ? m->binds.hotkey_text[i] : "(unbound)";
}

void capture_dialog(LauncherModel* m, const LauncherTheme& theme) {
  const int kind = launcher_model_capture_kind(m);
  const char* title = "Waiting for input##capture";
  if (kind != LAUNCHER_CAPTURE_NONE && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  ImGui::SetNextWindowSize(ImVec2(520, 0));
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) return;
  if (kind == LAUNCHER_CAPTURE_NONE) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  const int index = launcher_model_capture_index(m);
  if (kind == LAUNCHER_CAPTURE_HOTKEY)
    ImGui::TextWrapped("Press the new shortcut for %s (hold Ctrl, Alt or Shift with it). Backspace clears it.",
                       kHotkeys[index].label);
  else if (kind == LAUNCHER_CAPTURE_PAD)
    ImGui::TextWrapped("Press the pad button for %s of player %d.", launcher_model_input_name(m, index), launcher_model_player(m) + 1);
  else
    ImGui::TextWrapped("Press the new key for %s of player %d.", launcher_model_input_name(m, index), launcher_model_player(m) + 1);
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::TextUnformatted("Escape cancels.");
  ImGui::PopStyleColor();
  if (ImGui::Button("Cancel", ImVec2(140, 0))) launcher_model_cancel_capture(m);
  note_button("Cancel");
  ImGui::EndPopup();
}

// The console's pad picture in the free corner right of the player row, as
// tall as that row and the space under it: drawn beside the items, never
// over them or in their place, and left out where it would be too small.
void pad_picture(const LauncherTexture& pad, ImVec2 top, float left, float bottom) {
  if (!pad.id) return;
  const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
  const float height = bottom - top.y - ImGui::GetStyle().ItemSpacing.y;
  const PictureFit fit = page_picture_fit(static_cast<float>(pad.width), static_cast<float>(pad.height), right - left,
                                          height, height, 32.0f);
  if (fit.height <= 0) return;
  const ImVec2 a(right - fit.width, top.y + (height - fit.height) * 0.5f);
  ImGui::GetWindowDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pad.id)), a,
                                       ImVec2(a.x + fit.width, a.y + fit.height));
}

// The player buttons, the current player's input source and the pad
// picture beside them.
void player_row(LauncherModel* m, const LauncherTheme& theme, const UiContext& ui, int players, int player) {
  const ImVec2 row_top = ImGui::GetCursorScreenPos();
  for (int p = 0; p < players; ++p) {
    char label[24];
    std::snprintf(label, sizeof label, "Player %d", p + 1);
    const bool current = p == player;
    if (current) ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.primary_dim));
    if (ImGui::Button(label, ImVec2(120, 0))) launcher_model_set_player(m, p);
    note_button(label);
    if (current) ImGui::PopStyleColor();
    ImGui::SameLine();
  }
  if (player < 2) {
    ImGui::SameLine(0, theme.space_l);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Input");
    ImGui::SameLine();
    const char* source = launcher_model_input_source_label(m, player);
    if (ImGui::Button(source, ImVec2(140, 0))) launcher_model_cycle_input_source(m, player);
    note_button(source, "Input");
  }
  const float row_end = ImGui::GetItemRectMax().x;
  ImGui::NewLine();
  ImGui::Spacing();
  pad_picture(ui.pad, row_top, row_end + theme.space_l, ImGui::GetCursorScreenPos().y);
}

// Column widths from the texts themselves, so that no font cuts them.
struct Columns {
  float name = 0, key = 0, pad = 0, hotkey_name = 0, hotkey = 0;
  int shown = 0;  // inputs the console shows
};

Columns measure(const LauncherModel* m, int player, int count) {
  Columns c;
  c.pad = ImGui::CalcTextSize("Pad: default").x;
  for (int i = 0; i < count; ++i) {
    if (!launcher_model_input_shown(m, i)) continue;
    ++c.shown;
    c.name = std::max(c.name, ImGui::CalcTextSize(launcher_model_input_name(m, i)).x);
    c.key = std::max(c.key, ImGui::CalcTextSize(launcher_model_input_key_text(m, player, i)).x);
    c.pad = std::max(c.pad, ImGui::CalcTextSize(launcher_pad_binding_text(m, player, i)).x);
  }
  for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
    c.hotkey_name = std::max(c.hotkey_name, ImGui::CalcTextSize(kHotkeys[i].label).x);
    c.hotkey = std::max(c.hotkey, ImGui::CalcTextSize(hotkey_text(m, i)).x);
  }
  return c;
}

// Where the two panels go: side by side when both fit, else one above the
// other, each as tall as its rows, and the page scrolls.
struct Panels {
  bool side = false;
  float width = 0;     // of each panel
  float height = 0;    // of each panel side by side
  float title_h = 0;   // a panel's title and frame
  float row_h = 0;     // one row
  float button = 0;    // the narrowest key or pad button
};

Panels place_panels(const Columns& c) {
  const ImGuiStyle& st = ImGui::GetStyle();
  const float gap = st.ItemSpacing.x;
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  const float frame = 2 * st.FramePadding.x, inner = 2 * st.WindowPadding.x + st.ScrollbarSize;
  Panels p;
  p.button = std::max(c.key, c.pad) + frame;
  const float keys_min = c.name + gap + 2 * p.button + gap + inner;
  const float hotkeys_min = c.hotkey_name + gap + c.hotkey + frame + inner;
  p.side = page_columns(avail.x, std::max(keys_min, hotkeys_min), gap, 2) == 2;
  p.width = p.side ? (avail.x - gap) * 0.5f : avail.x;
  p.height = avail.y;
  p.title_h = ImGui::GetTextLineHeightWithSpacing() + st.ItemSpacing.y + 2 * st.WindowPadding.y;
  p.row_h = ImGui::GetFrameHeightWithSpacing();
  return p;
}

// A panel's child window, as tall as its rows when not side by side.
bool begin_panel(const char* id, const Panels& p, int rows, bool stacked) {
  const float h = p.side ? p.height : p.title_h + p.row_h * static_cast<float>(rows) * (stacked ? 2 : 1);
  return ImGui::BeginChild(id, ImVec2(p.width, h), true, ImGuiWindowFlags_NavFlattened);
}

// A row's name: on a line of its own when stacked, else in the label column.
void row_label(const char* name, const RowFit& fit) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(name);
  if (fit.stacked) {
    note_text(name);
  } else {
    ImGui::SameLine(fit.label_width);
    note_label(name, ImGui::GetCursorScreenPos().x);
  }
}

// The console's inputs: per input its key and its pad button, each
// captured on a click.
void keys_panel(LauncherModel* m, const LauncherTheme& theme, const Columns& c, const Panels& p, int player,
                int count) {
  const ImGuiStyle& st = ImGui::GetStyle();
  const float gap = st.ItemSpacing.x;
  // Measured from the panel's edge, as SameLine places the value.
  const float pad_x = st.WindowPadding.x;
  const RowFit fit = page_row_fit(p.width - pad_x - st.ScrollbarSize, 0.0f, pad_x + c.name, gap, 2 * p.button + gap);
  const bool open = begin_panel("##keys", p, c.shown, fit.stacked);
  section_title(theme, "BUTTONS");
  const bool capturable = launcher_model_inputs_capturable(m) != 0;
  for (int i = 0; open && i < count; ++i) {
    if (!launcher_model_input_shown(m, i)) continue;
    ImGui::PushID(i);
    const char* name = launcher_model_input_name(m, i);
    row_label(name, fit);
    const float bw = (ImGui::GetContentRegionAvail().x - gap) * 0.5f;
    ImGui::BeginDisabled(!capturable);
    const char* key = launcher_model_input_key_text(m, player, i);
    if (ImGui::Button(key, ImVec2(bw, 0))) {
      launcher_model_set_player(m, player);
      launcher_model_begin_capture(m, i);
    }
    const std::string key_name = std::string(name) + " key";
    note_button(key, key_name.c_str());
    ImGui::SameLine();
    const char* pad = launcher_pad_binding_text(m, player, i);
    if (ImGui::Button(*pad ? pad : "Pad: default", ImVec2(-FLT_MIN, 0))) {
      launcher_model_set_player(m, player);
      launcher_model_begin_pad_capture(m, i);
    }
    const std::string pad_name = std::string(name) + " pad";
    note_button(*pad ? pad : "Pad: default", pad_name.c_str());
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  ImGui::EndChild();
}

// The game's hotkeys, each captured on a click.
void hotkeys_panel(LauncherModel* m, const LauncherTheme& theme, const Columns& c, const Panels& p) {
  const ImGuiStyle& st = ImGui::GetStyle();
  const float pad_x = st.WindowPadding.x;
  const RowFit fit = page_row_fit(p.width - pad_x - st.ScrollbarSize, 0.0f, pad_x + c.hotkey_name, st.ItemSpacing.x,
                                  c.hotkey + 2 * st.FramePadding.x);
  const bool open = begin_panel("##hotkeys", p, LAUNCHER_HOTKEY_COUNT, fit.stacked);
  section_title(theme, "HOTKEYS");
  for (int i = 0; open && i < LAUNCHER_HOTKEY_COUNT; ++i) {
    ImGui::PushID(100 + i);
    row_label(kHotkeys[i].label, fit);
    const char* text = hotkey_text(m, i);
    if (ImGui::Button(text, ImVec2(-FLT_MIN, 0))) launcher_model_begin_hk_capture(m, i);
    note_button(text, kHotkeys[i].label);
    ImGui::PopID();
  }
  ImGui::EndChild();
}

}  // namespace

void draw_controller(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  const int players = m->binds.bind_player_count > 0 ? m->binds.bind_player_count : 2;
  const int player = launcher_model_player(m) < players ? launcher_model_player(m) : 0;
  player_row(m, theme, ui, players, player);
  const int count = launcher_model_input_count(m);
  const Columns columns = measure(m, player, count);
  const Panels panels = place_panels(columns);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, colour(theme.surface, 0.92f));
  keys_panel(m, theme, columns, panels, player, count);
  if (panels.side) ImGui::SameLine();
  hotkeys_panel(m, theme, columns, panels);
  ImGui::PopStyleColor();
  capture_dialog(m, theme);
}

}  // namespace tesselui
