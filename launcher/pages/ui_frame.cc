// The frame around every page: background, header with the game's name,
// the page, and the footer with PLAY / RESUME and QUIT GAME.
#include <imgui.h>

#include <cmath>

#include "model/navigation/focus_nav.h"
#include "model/navigation/page_flow.h"
#include "model/navigation/page_layout.h"
#include "model/netplay/netplay_lobby.h"
#include "model/record.h"
#include "model/setup/mod_job.h"
#include "pages/backend.h"
#include "pages/ui.h"
#include "window/imgui_compat.h"

namespace tesselui {
namespace {

ImU32 u32(const LauncherThemeColor& c, float alpha_scale = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(colour(c, alpha_scale));
}

const char* view_title(int view) {
  switch (view) {
    case LAUNCHER_VIEW_SETTINGS: return "Settings";
    case LAUNCHER_VIEW_CONTROLLERS: return "Controls";
    case LAUNCHER_VIEW_MODS: return "Mods";
    case LAUNCHER_VIEW_ASSIST: return "Assist Tools";
    case LAUNCHER_VIEW_CREDITS: return "Credits";
    case LAUNCHER_VIEW_SETUP: return "Setup";
    case LAUNCHER_VIEW_NETPLAY:
    case LAUNCHER_VIEW_LOBBY:
    case LAUNCHER_VIEW_NETPLAY_MODE:
    case LAUNCHER_VIEW_LOBBY_SERVER: return "Netplay";
    default: return "";
  }
}

void draw_header(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  const float icon = 44.0f;
  if (ui.brand.id) {
    image(ui.brand, icon, icon);
    ImGui::SameLine(0, theme.space_m);
  }
  ImGui::BeginGroup();
  if (ui.title_font) ImGui::PushFont(ui.title_font);
  const char* title = launcher_model_header_title(m, ui.window_title);
  ImGui::TextUnformatted(title);
  note_text(title);
  if (ui.title_font) ImGui::PopFont();
  ImGui::EndGroup();
  const char* sub = view_title(m->view);
  if (*sub) {
    ImGui::SameLine(0, theme.space_l);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (ui.title_font ? ui.title_font->FontSize * ImGui::GetIO().FontGlobalScale - ImGui::GetFontSize() : 0) * 0.6f);
    ImGui::TextUnformatted(sub);
    note_text(sub);
    ImGui::PopStyleColor();
  }
  if (m->view != LAUNCHER_VIEW_HOME) {
    const char* back = "< Back";
    const float w = ImGui::CalcTextSize(back).x + 2 * ImGui::GetStyle().FramePadding.x;
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - w);
    note_label(*sub ? sub : title, ImGui::GetCursorScreenPos().x);
    if (ImGui::Button(back)) launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
    note_button(back);
  }
}

const char* footer_hints(const LauncherModel* m) {
  return m->view == LAUNCHER_VIEW_HOME ? "Arrows / D-pad  Move     Enter / A  Select"
                                       : "Arrows / D-pad  Move     Enter / A  Select     Esc / B  Back";
}

constexpr float kPlayWidth = 180.0f;

float quit_width() { return ImGui::CalcTextSize("QUIT GAME").x + 2 * ImGui::GetStyle().FramePadding.x + 8; }

// The footer's buttons go below the hints when both do not fit on one line.
bool footer_stacks(const LauncherModel* m, const LauncherTheme& theme) {
  const float buttons = quit_width() + (launcher_model_solo_play_shown(m->view) ? kPlayWidth + theme.space_m : 0.0f);
  return page_columns(ImGui::GetContentRegionAvail().x, 0.0f,
                      ImGui::CalcTextSize(footer_hints(m)).x + theme.space_l + buttons, 2) < 2;
}

void draw_footer(LauncherModel* m, const LauncherTheme& theme, UiContext& ui, bool stacked) {
  ImGui::Separator();
  ImGui::Dummy(ImVec2(0, theme.space_xs));
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(footer_hints(m));
  note_text(footer_hints(m));
  ImGui::PopStyleColor();

  const char* play = m->resume ? "RESUME" : "PLAY";
  const bool play_shown = launcher_model_solo_play_shown(m->view);
  const float play_w = kPlayWidth, quit_w = quit_width();
  const float h = ImGui::GetFrameHeight() + 10.0f;
  const float x = ImGui::GetWindowContentRegionMax().x - quit_w - (play_shown ? play_w + theme.space_m : 0.0f);
  if (stacked) {
    ImGui::SetCursorPosX(x);
  } else {
    ImGui::SameLine(x);
    note_label(footer_hints(m), ImGui::GetCursorScreenPos().x);
  }
  if (ImGui::Button("QUIT GAME", ImVec2(quit_w, h))) launcher_model_set_action(m, LAUNCHER_ACTION_QUIT);
  note_button("QUIT GAME");
  if (!play_shown) return;
  ImGui::SameLine(0, theme.space_m);
  ImGui::BeginDisabled(!launcher_model_can_launch(m));
  ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.primary));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.primary, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.primary_dim));
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.on_primary));
  if (ImGui::Button(play, ImVec2(play_w, h)) && ui.job) mod_play_pressed(m, *ui.job);
  note_button(play);
  if (launcher_model_play_takes_focus(m)) imgui_compat::answer_default_focus_with_last_item();
  ImGui::PopStyleColor(4);
  ImGui::EndDisabled();
}

}  // namespace

void draw_background(const LauncherTheme& theme, float width, float height) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(width, height), u32(theme.bg), u32(theme.bg), u32(theme.bg_alt),
                              u32(theme.bg_alt));
  // A soft glow of the theme's primary colour in the top right corner:
  // many faint rings, so that no edge shows.
  // Drawn as one mesh whose colour fades to nothing at the rim: every
  // pixel is blended once (a software renderer pays for each layer).
  const ImVec2 centre(width * 0.85f, 0.0f);
  const float radius = width * 0.45f;
  const int segments = 48;
  const ImU32 inner = u32(theme.primary, 0.10f), outer = u32(theme.primary, 0.0f);
  dl->PrimReserve(segments * 3, segments * 3);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 3.14159265f * 2.0f * static_cast<float>(i) / segments;
    const float a1 = 3.14159265f * 2.0f * static_cast<float>(i + 1) / segments;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    dl->PrimVtx(centre, uv, inner);
    dl->PrimVtx(ImVec2(centre.x + std::cos(a0) * radius, centre.y + std::sin(a0) * radius), uv, outer);
    dl->PrimVtx(ImVec2(centre.x + std::cos(a1) * radius, centre.y + std::sin(a1) * radius), uv, outer);
  }
  if (theme.scanlines)
    for (float y = 0; y < height; y += 3.0f) dl->AddLine(ImVec2(0, y), ImVec2(width, y), u32(theme.shadow));
}

void draw_preparing(const LauncherTheme& theme, float width, float height, bool closing) {
  ImGui::SetNextWindowPos(ImVec2(width * 0.5f, height * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(520, 0));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, colour(theme.surface));
  ImGui::PushStyleColor(ImGuiCol_TitleBg, colour(theme.control));
  ImGui::PushStyleColor(ImGuiCol_TitleBgActive, colour(theme.control_hover));
  ImGui::Begin("Preparing game##launch_commit", nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  ImGui::TextUnformatted("Preparing your game...");
  ImGui::Spacing();
  // An endless bar: a block that sweeps across.
  const float t = static_cast<float>(ImGui::GetTime());
  const float phase = t * 0.8f - static_cast<float>(static_cast<int>(t * 0.8f));
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float w = ImGui::GetContentRegionAvail().x, h = 10.0f;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), u32(theme.control), 4.0f);
  const float x0 = p.x + (w * 1.3f) * phase - w * 0.3f;
  dl->AddRectFilled(ImVec2(x0 < p.x ? p.x : x0, p.y), ImVec2(x0 + w * 0.3f > p.x + w ? p.x + w : x0 + w * 0.3f, p.y + h),
                    u32(theme.primary), 4.0f);
  ImGui::Dummy(ImVec2(w, h));
  ImGui::Spacing();
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::TextWrapped("%s", closing ? "Closing when preparation finishes."
                                   : "Checking and preparing your selected content. Please wait.");
  ImGui::PopStyleColor();
  ImGui::End();
  ImGui::PopStyleColor(3);
}

void draw_ui(LauncherModel* m, const LauncherTheme& theme, float width, float height, UiContext& ui) {
  // The in-window file browser takes the whole window and its keys (Esc
  // cancels it, not the page); the page's focus is placed again after it.
  if (draw_file_browser_page(m, theme, width, height)) {
    ui.last_view = -1;
    return;
  }
  focus_frame_begin();
  draw_background(theme, width, height);
  const bool capturing = launcher_model_capture_kind(m) != LAUNCHER_CAPTURE_NONE;
  // Esc / B closes a dialog or leaves the page; a text field being edited
  // takes it only to end the edit, and Dear ImGui closes its own popups
  // (combos) itself.
  if (ui.back_requested && !capturing && !ImGui::IsAnyItemActive() &&
      (launcher_model_dialog_open(m) || !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))) {
    // On the home page Esc has nothing to close, and Dear ImGui takes it as
    // leaving the page's child window, focusing the page as a whole: the
    // focus goes back to the page's default item instead.
    if (m->view == LAUNCHER_VIEW_HOME && !launcher_model_dialog_open(m)) ui.last_view = -1;
    launcher_model_back(m);
  }

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##launcher", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::PopStyleVar();
  ImGui::PopStyleColor();
  fit_set_view(m->view);
  if (ui.last_view != m->view) {
    // A new page: the keyboard and pad focus moves to its default item,
    // the page's first item unless the footer's PLAY takes it.
    ui.last_view = m->view;
    ui.page_opened = true;
    imgui_compat::focus_default_item(true);
  }
  if (ui.ring_on_open) {
    ui.ring_on_open = false;
    imgui_compat::show_focus_ring();
  }
  draw_header(m, theme, ui);
  ImGui::Spacing();

  const bool footer_stacked = footer_stacks(m, theme);
  const float footer = ImGui::GetFrameHeight() + 10.0f + theme.space_l + theme.space_xs +
                       (footer_stacked ? ImGui::GetFrameHeightWithSpacing() : 0.0f);
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("##page", ImVec2(0, -footer), false, ImGuiWindowFlags_NavFlattened);
  ImGui::PopStyleColor();
  focus_page_first_item(!launcher_model_play_takes_focus(m));
  switch (m->view) {
    case LAUNCHER_VIEW_HOME: draw_home(m, theme, ui); break;
    case LAUNCHER_VIEW_SETTINGS: draw_settings(m, theme, ui); break;
    case LAUNCHER_VIEW_CONTROLLERS: draw_controller(m, theme, ui); break;
    case LAUNCHER_VIEW_MODS: draw_mods(m, theme, ui); break;
    case LAUNCHER_VIEW_ASSIST: draw_assist(m, theme, ui); break;
    case LAUNCHER_VIEW_CREDITS: draw_credits(m, theme, ui); break;
    case LAUNCHER_VIEW_SETUP: draw_setup_wizard(m, theme, ui); break;
    default: draw_netplay(m, theme, ui); break;
  }
  ImGui::EndChild();
  focus_page_first_item(false);
  draw_footer(m, theme, ui, footer_stacked);
  ImGui::End();
  draw_setup_job(m, theme, width, height);
  focus_frame_end(ui.log_focus);
}

}  // namespace tesselui
