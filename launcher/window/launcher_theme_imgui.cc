#include "window/launcher_theme_imgui.h"

namespace tesselui {

void launcher_theme_apply_imgui(const LauncherTheme& t, ImGuiStyle& style) {
  style = ImGuiStyle();
  ImGui::StyleColorsDark(&style);
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = to_imvec4(t.text);
  c[ImGuiCol_TextDisabled] = to_imvec4(t.text_dim);
  c[ImGuiCol_WindowBg] = to_imvec4(t.bg);
  c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_ScrollbarBg] = to_imvec4(t.surface);
  c[ImGuiCol_Border] = c[ImGuiCol_ScrollbarGrab] = c[ImGuiCol_Separator] = to_imvec4(t.border);
  c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = to_imvec4(t.control);
  c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBgActive] = c[ImGuiCol_ScrollbarGrabHovered] =
      c[ImGuiCol_ButtonHovered] = c[ImGuiCol_Header] = c[ImGuiCol_HeaderHovered] = to_imvec4(t.control_hover);
  c[ImGuiCol_CheckMark] = c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = to_imvec4(t.primary);
  // Every dialog's title bar and the wash behind a modal, whatever the
  // dialog: ImGui's own blue bar and light grey wash clash with the page.
  c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgCollapsed] = to_imvec4(t.control);
  c[ImGuiCol_TitleBgActive] = to_imvec4(t.control_hover);
  const ImVec4 wash = to_imvec4(t.bg);
  c[ImGuiCol_ModalWindowDimBg] = ImVec4(wash.x, wash.y, wash.z, 0.6f);
#if IMGUI_VERSION_NUM >= 19100
  c[ImGuiCol_TextLink] = to_imvec4(t.accent);
#endif
  // The focus ring's slot is NavCursor from 1.91.4 on, NavHighlight before.
#if IMGUI_VERSION_NUM >= 19140
  c[ImGuiCol_NavCursor] = to_imvec4(t.focus);
#else
  c[ImGuiCol_NavHighlight] = to_imvec4(t.focus);
#endif
  style.WindowPadding = ImVec2(t.space_l, t.space_l);
  style.FramePadding = ImVec2(t.space_m, t.space_s);
  style.ItemSpacing = ImVec2(t.space_m, t.space_s);
  style.WindowRounding = style.ChildRounding = t.window_rounding;
  style.FrameRounding = style.GrabRounding = t.frame_rounding;
  style.ChildBorderSize = style.FrameBorderSize = 1.0f;
}

}  // namespace tesselui
