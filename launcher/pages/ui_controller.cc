// The controller page: per player the keyboard bindings with key and pad
// button capture, the input source, and the game's hotkeys.
#include <SDL.h>
#include <imgui.h>

#include <cfloat>
#include <cstdio>

#include "model/front_model.h"
#include "model/launcher_model_c.h"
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
  ImGui::EndPopup();
}

}  // namespace

void draw_controller(LauncherModel* m, const LauncherTheme& theme, UiContext&) {
  const int players = m->binds.bind_player_count > 0 ? m->binds.bind_player_count : 2;
  const int player = launcher_model_player(m) < players ? launcher_model_player(m) : 0;
  for (int p = 0; p < players; ++p) {
    char label[24];
    std::snprintf(label, sizeof label, "Player %d", p + 1);
    const bool current = p == player;
    if (current) ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.primary_dim));
    if (ImGui::Button(label, ImVec2(120, 0))) launcher_model_set_player(m, p);
    if (current) ImGui::PopStyleColor();
    ImGui::SameLine();
  }
  if (player < 2) {
    ImGui::SameLine(0, theme.space_l);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Input");
    ImGui::SameLine();
    if (ImGui::Button(launcher_model_input_source_label(m, player), ImVec2(140, 0)))
      launcher_model_cycle_input_source(m, player);
  }
  ImGui::NewLine();
  ImGui::Spacing();

  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  const float w = (avail.x - gap) * 0.5f;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, colour(theme.surface, 0.92f));
  ImGui::BeginChild("##keys", ImVec2(w, avail.y), true, ImGuiWindowFlags_NavFlattened);
  section_title(theme, "BUTTONS");
  const int count = launcher_model_input_count(m);
  const bool capturable = launcher_model_inputs_capturable(m) != 0;
  const float col_key = 150.0f, col_pad = col_key + (w - col_key) * 0.5f;
  for (int i = 0; i < count; ++i) {
    if (!launcher_model_input_shown(m, i)) continue;
    ImGui::PushID(i);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_model_input_name(m, i));
    ImGui::SameLine(col_key);
    ImGui::BeginDisabled(!capturable);
    if (ImGui::Button(launcher_model_input_key_text(m, player, i), ImVec2(col_pad - col_key - gap, 0))) {
      launcher_model_set_player(m, player);
      launcher_model_begin_capture(m, i);
    }
    ImGui::SameLine(col_pad);
    const char* pad = launcher_pad_binding_text(player, i);
    if (ImGui::Button(*pad ? pad : "Pad: default", ImVec2(-FLT_MIN, 0))) {
      launcher_model_set_player(m, player);
      launcher_model_begin_pad_capture(m, i);
    }
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("##hotkeys", ImVec2(w, avail.y), true, ImGuiWindowFlags_NavFlattened);
  section_title(theme, "HOTKEYS");
  for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
    ImGui::PushID(100 + i);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(kHotkeyNames[i]);
    ImGui::SameLine(180.0f);
    if (ImGui::Button(m->binds.hotkey_text[i][0] ? m->binds.hotkey_text[i] : "(unbound)", ImVec2(-FLT_MIN, 0)))
      launcher_model_begin_hk_capture(m, i);
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::PopStyleColor();
  capture_dialog(m, theme);
}

}  // namespace tesselui
