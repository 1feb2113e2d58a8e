// The controller page: per player the keyboard bindings with key and pad
// button capture, the input source, and the game's hotkeys.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/navigation/page_layout.h"
#include "pages/input_poll.h"
#include "pages/ui.h"

namespace tesselui {
namespace {

const char* const kHotkeyNames[LAUNCHER_HOTKEY_COUNT] = {
    "Fullscreen",        "Reset",          "Pause",           "Pause (dimmed)",  "Turbo (hold)",   "Window bigger",
    "Window smaller",    "Volume up",      "Volume down",     "Performance",     "Toggle renderer", "Solar brighter",
    "Solar dimmer",      "Solar live",     "Rewind",          "Save states",     "Open launcher",  "Turbo (toggle)"};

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
                       kHotkeyNames[index]);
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

}  // namespace

void draw_controller(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  const int players = m->binds.bind_player_count > 0 ? m->binds.bind_player_count : 2;
  const int player = launcher_model_player(m) < players ? launcher_model_player(m) : 0;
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

  const ImGuiStyle& st = ImGui::GetStyle();
  const float gap = st.ItemSpacing.x;
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  const int count = launcher_model_input_count(m);
  // Column widths from the texts themselves, so that no font cuts them.
  float name_w = 0, key_w = 0, pad_w = ImGui::CalcTextSize("Pad: default").x, hk_name_w = 0, hk_w = 0;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    if (!launcher_model_input_shown(m, i)) continue;
    ++shown;
    name_w = std::max(name_w, ImGui::CalcTextSize(launcher_model_input_name(m, i)).x);
    key_w = std::max(key_w, ImGui::CalcTextSize(launcher_model_input_key_text(m, player, i)).x);
    pad_w = std::max(pad_w, ImGui::CalcTextSize(launcher_pad_binding_text(m, player, i)).x);
  }
  for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
    hk_name_w = std::max(hk_name_w, ImGui::CalcTextSize(kHotkeyNames[i]).x);
    hk_w = std::max(hk_w, ImGui::CalcTextSize(m->binds.hotkey_text[i][0] ? m->binds.hotkey_text[i] : "(unbound)").x);
  }
  const float frame = 2 * st.FramePadding.x, inner = 2 * st.WindowPadding.x + st.ScrollbarSize;
  const float button_min = std::max(key_w, pad_w) + frame;
  const float keys_min = name_w + gap + 2 * button_min + gap + inner;
  const float hotkeys_min = hk_name_w + gap + hk_w + frame + inner;
  // Side by side when both panels fit; else one above the other, each as
  // tall as its rows, and the page scrolls.
  const bool side = page_columns(avail.x, std::max(keys_min, hotkeys_min), gap, 2) == 2;
  const float w = side ? (avail.x - gap) * 0.5f : avail.x;
  const float title_h = ImGui::GetTextLineHeightWithSpacing() + st.ItemSpacing.y + 2 * st.WindowPadding.y;
  const float row_h = ImGui::GetFrameHeightWithSpacing();

  ImGui::PushStyleColor(ImGuiCol_ChildBg, colour(theme.surface, 0.92f));
  // Measured from the panel's edge, as SameLine places the value.
  const float pad_x = st.WindowPadding.x;
  const RowFit keys = page_row_fit(w - pad_x - st.ScrollbarSize, 0.0f, pad_x + name_w, gap, 2 * button_min + gap);
  const bool keys_open = ImGui::BeginChild("##keys", ImVec2(w, side ? avail.y : title_h + row_h * static_cast<float>(shown) * (keys.stacked ? 2 : 1)),
                    true, ImGuiWindowFlags_NavFlattened);
  section_title(theme, "BUTTONS");
  const bool capturable = launcher_model_inputs_capturable(m) != 0;
  for (int i = 0; keys_open && i < count; ++i) {
    if (!launcher_model_input_shown(m, i)) continue;
    ImGui::PushID(i);
    const char* name = launcher_model_input_name(m, i);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name);
    if (keys.stacked) {
      note_text(name);
    } else {
      ImGui::SameLine(keys.label_width);
      note_label(name, ImGui::GetCursorScreenPos().x);
    }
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
  if (side) ImGui::SameLine();
  const RowFit hk = page_row_fit(w - pad_x - st.ScrollbarSize, 0.0f, pad_x + hk_name_w, gap, hk_w + frame);
  const bool hotkeys_open = ImGui::BeginChild("##hotkeys",
                    ImVec2(w, side ? avail.y : title_h + row_h * static_cast<float>(LAUNCHER_HOTKEY_COUNT) * (hk.stacked ? 2 : 1)),
                    true, ImGuiWindowFlags_NavFlattened);
  section_title(theme, "HOTKEYS");
  for (int i = 0; hotkeys_open && i < LAUNCHER_HOTKEY_COUNT; ++i) {
    ImGui::PushID(100 + i);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(kHotkeyNames[i]);
    if (hk.stacked) {
      note_text(kHotkeyNames[i]);
    } else {
      ImGui::SameLine(hk.label_width);
      note_label(kHotkeyNames[i], ImGui::GetCursorScreenPos().x);
    }
    const char* text = m->binds.hotkey_text[i][0] ? m->binds.hotkey_text[i] : "(unbound)";
    if (ImGui::Button(text, ImVec2(-FLT_MIN, 0))) launcher_model_begin_hk_capture(m, i);
    note_button(text, kHotkeyNames[i]);
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  capture_dialog(m, theme);
}

}  // namespace tesselui
