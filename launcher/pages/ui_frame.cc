// The frame around every page: background, header with the game's name,
// the page, and the footer with PLAY / RESUME and QUIT GAME.
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "model/front_model.h"
#include "model/launcher_model_c.h"
#include "model/mod_job.h"
#include "pages/backend.h"
#include "pages/ui.h"
#include "runtime_ui/imgui_compat.h"

namespace tesselui {

ImVec4 colour(const LauncherThemeColor& c, float alpha_scale) { return ImVec4(c.r, c.g, c.b, c.a * alpha_scale); }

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
  ImGui::TextUnformatted(launcher_model_header_title(m, ui.window_title));
  if (ui.title_font) ImGui::PopFont();
  ImGui::EndGroup();
  const char* sub = view_title(m->view);
  if (*sub) {
    ImGui::SameLine(0, theme.space_l);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (ui.title_font ? ui.title_font->FontSize * ImGui::GetIO().FontGlobalScale - ImGui::GetFontSize() : 0) * 0.6f);
    ImGui::TextUnformatted(sub);
    ImGui::PopStyleColor();
  }
  if (m->view != LAUNCHER_VIEW_HOME) {
    const char* back = "< Back";
    const float w = ImGui::CalcTextSize(back).x + 2 * ImGui::GetStyle().FramePadding.x;
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - w);
    if (ImGui::Button(back)) launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  }
}

void draw_footer(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  ImGui::Separator();
  ImGui::Dummy(ImVec2(0, theme.space_xs));
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(m->view == LAUNCHER_VIEW_HOME ? "Arrows / D-pad  Move     Enter / A  Select"
                                                       : "Arrows / D-pad  Move     Enter / A  Select     Esc / B  Back");
  ImGui::PopStyleColor();

  const char* play = m->resume ? "RESUME" : "PLAY";
  const bool play_shown = launcher_model_solo_play_shown(m->view);
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  const float play_w = 180.0f, quit_w = ImGui::CalcTextSize("QUIT GAME").x + 2 * pad.x + 8;
  const float h = ImGui::GetFrameHeight() + 10.0f;
  ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - quit_w - (play_shown ? play_w + theme.space_m : 0.0f));
  if (ImGui::Button("QUIT GAME", ImVec2(quit_w, h))) launcher_model_set_action(m, LAUNCHER_ACTION_QUIT);
  if (!play_shown) return;
  ImGui::SameLine(0, theme.space_m);
  ImGui::BeginDisabled(!launcher_model_can_launch(m));
  ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.primary));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.primary, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.primary_dim));
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.on_primary));
  if (ImGui::Button(play, ImVec2(play_w, h)) && ui.job) mod_play_pressed(m, *ui.job);
  if (launcher_model_play_takes_focus(m)) imgui_compat::answer_default_focus_with_last_item();
  ImGui::PopStyleColor(4);
  ImGui::EndDisabled();
}

}  // namespace

void image(const LauncherTexture& t, float width, float height) {
  if (!t.id) {
    ImGui::Dummy(ImVec2(width, height));
    return;
  }
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)), ImVec2(width, height));
}

void section_title(const LauncherTheme& theme, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
  ImGui::Separator();
}

bool value_row(const char* label, const char* value, const char* id, float label_width) {
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  ImGui::SameLine(label_width);
  ImGui::PushID(id);
  const bool pressed = ImGui::Button(value, ImVec2(-FLT_MIN, 0));
  ImGui::PopID();
  return pressed;
}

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
  draw_background(theme, width, height);
  const bool capturing = launcher_model_capture_kind(m) != LAUNCHER_CAPTURE_NONE;
  if (ui.back_requested && !capturing && m->view != LAUNCHER_VIEW_HOME &&
      !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId))
    launcher_model_set_view(m, LAUNCHER_VIEW_HOME);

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
  if (ui.last_view != m->view) {
    // A new page: the keyboard and pad focus moves to its default item,
    // the page's first item unless the footer's PLAY takes it.
    ui.last_view = m->view;
    imgui_compat::focus_default_item(true);
  }
  draw_header(m, theme, ui);
  ImGui::Spacing();

  const float footer = ImGui::GetFrameHeight() + 10.0f + theme.space_l + theme.space_xs;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("##page", ImVec2(0, -footer), false, ImGuiWindowFlags_NavFlattened);
  ImGui::PopStyleColor();
  switch (m->view) {
    case LAUNCHER_VIEW_HOME: draw_home(m, theme, ui); break;
    case LAUNCHER_VIEW_SETTINGS: draw_settings(m, theme, ui); break;
    case LAUNCHER_VIEW_CONTROLLERS: draw_controller(m, theme, ui); break;
    case LAUNCHER_VIEW_MODS: draw_mods(m, theme, ui); break;
    case LAUNCHER_VIEW_ASSIST: draw_assist(m, theme, ui); break;
    case LAUNCHER_VIEW_CREDITS: draw_credits(m, theme, ui); break;
    default: draw_netplay(m, theme, ui); break;
  }
  ImGui::EndChild();
  draw_footer(m, theme, ui);
  ImGui::End();
  draw_setup_job(m, theme, width, height);
}

}  // namespace tesselui
