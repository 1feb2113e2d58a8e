// Which variant a name picks, what all variants share, and the ImGui style
// a theme gives.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tesselui/launcher_theme.h"
#include "window/launcher_theme_imgui.h"

namespace {

// Prints the colour channels to three decimals, so they can be compared with the literals in the
// variant tables. Alpha is left out.
std::string rgb(const LauncherThemeColor& c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f %.3f %.3f", c.r, c.g, c.b);
  return buf;
}

// primary identifies a variant (all nine differ).
constexpr const char* kDefault = "0.604 0.361 1.000";
// Each string is that variant's primary colour as rgb prints it.
constexpr const char* kPs = "0.180 0.490 1.000";
constexpr const char* kGba = "0.463 0.427 0.945";
constexpr const char* kGbc = "0.859 0.239 0.616";
constexpr const char* kGb = "0.545 0.675 0.059";
constexpr const char* kGe = "0.090 0.635 0.902";
constexpr const char* kNds = "0.078 0.788 0.886";
constexpr const char* kN64 = "0.878 0.227 0.184";
constexpr const char* kNes = "0.898 0.196 0.153";

// Cases cover null and empty names, prefixes too short to decide ("P", "G", "N6"), wrong third
// characters ("N65", "GG") and mixed case.
TEST(LauncherTheme, NameChoosesTheVariant) {
  const struct {
    const char* name;
    const char* primary;
  } cases[] = {
      {nullptr, kDefault}, {"", kDefault},     {"SNES", kDefault}, {"P", kDefault},    {"PSX", kPs},
      {"ps2", kPs},        {"GBA", kGba},      {"gbc", kGbc},      {"Gb", kGb},        {"GBX", kGb},
      {"gb-color", kGb},   {"G", kDefault},    {"GG", kDefault},   {"Genesis", kGe},   {"ge", kGe},
      {"NDS", kNds},       {"nDs", kNds},      {"ND", kDefault},   {"N64", kN64},      {"n64dd", kN64},
      {"N6", kDefault},    {"N65", kDefault},  {"NES", kNes},      {"nes", kNes},      {"NE", kDefault},
      {"N", kDefault},     {"Xbox", kDefault}, {"1GB", kDefault},
  };
  for (const auto& c : cases) {
    LauncherTheme t;
    // The 0xAB fill makes any field left unwritten show up as garbage rather than as a plausible
    // zero.
    std::memset(&t, 0xAB, sizeof t);  // every field must be written
    // The function must hand back the same pointer it was given.
    EXPECT_EQ(launcher_theme_by_name(&t, c.name), &t);
    EXPECT_EQ(rgb(t.primary), c.primary) << (c.name ? c.name : "(null)");
  }
  // A null destination yields null rather than a write.
  EXPECT_EQ(launcher_theme_by_name(nullptr, "GBA"), nullptr);
}

TEST(LauncherTheme, VariantsShareSizesAndStatusColours) {
  // The empty name stands for the default variant; the others are the shortest names that select
  // each family.
  const char* names[] = {"", "PS", "GBA", "GBC", "GB", "GE", "NDS", "N64", "NES"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    LauncherTheme t;
    std::memset(&t, 0xAB, sizeof t);
    launcher_theme_by_name(&t, name);
    const float sizes[] = {t.space_xs,  t.space_s,        t.space_m,        t.space_l,
                           t.frame_rounding, t.window_rounding, t.row_height, t.font_size,
                           t.aux_size_large, t.aux_size_small,  t.focus_thickness};
    // Expected values in the same order as sizes: four spacings, two roundings, row height, font
    // size, the two aux sizes and the focus thickness.
    const float want[] = {4, 8, 16, 24, 6, 14, 44, 18, 34, 13, 2.5f};
    // 11 is the length of both arrays.
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(sizes[i], want[i]) << i;
    EXPECT_EQ(rgb(t.ok), "0.275 0.890 0.608");
    EXPECT_EQ(rgb(t.warn), "0.961 0.698 0.235");
    EXPECT_EQ(rgb(t.focus), "0.220 0.882 0.902");
    EXPECT_EQ(rgb(t.shadow), "0.000 0.000 0.000");
    // rgb drops alpha, so the shadow's partial alpha is checked on its own.
    EXPECT_FLOAT_EQ(t.shadow.a, 0.18f);
    // Every colour but the shadow is opaque.
    const LauncherThemeColor* colours = &t.bg;
    // Reads sixteen colours starting at bg as an array: the thirteen variant colours plus ok, warn
    // and focus. This relies on those fields being laid out one after another, with shadow outside
    // the range.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(colours[i].a, 1.0f) << i;
    const std::string n = name;
    // Scanlines are on only for the default, GE and NES variants.
    EXPECT_EQ(t.scanlines, n.empty() || n == "GE" || n == "NES" ? 1 : 0);
  }
}

// Applies the NDS theme to a style whose fields were first set to odd values. Fields the theme
// does not set must come back as the dark style's, and the fields it does set must match the theme
// exactly.
TEST(LauncherTheme, ImGuiStyleFollowsTheTheme) {
  LauncherTheme t;
  launcher_theme_by_name(&t, "NDS");
  ImGuiStyle style;
  style.ScrollbarSize = 99.0f;  // reset to the dark style's own value
  // Magenta marks a slot the theme does not colour. Its green channel is compared with the dark
  // style's below.
  style.Colors[ImGuiCol_PlotLines] = ImVec4(1, 0, 1, 1);
  // Applying is expected to reset style to the dark defaults before writing the theme's colours
  // and sizes.
  tesselui::launcher_theme_apply_imgui(t, style);

  ImGuiStyle dark;
  ImGui::StyleColorsDark(&dark);
  EXPECT_EQ(style.ScrollbarSize, dark.ScrollbarSize);
  EXPECT_EQ(style.Colors[ImGuiCol_PlotLines].y, dark.Colors[ImGuiCol_PlotLines].y);

  // Exact float comparison, since the theme colours are expected to be copied unchanged into the
  // ImGui slots.
  auto same = [](const ImVec4& a, const LauncherThemeColor& b) {
    return a.x == b.r && a.y == b.g && a.z == b.b && a.w == b.a;
  };
  // One theme colour feeds several ImGui slots. The navigation-cursor slot changed name between
  // ImGui versions, hence the conditional entry.
  const struct {
    ImGuiCol slot;
    const LauncherThemeColor* colour;
  } slots[] = {
      {ImGuiCol_Text, &t.text},
      {ImGuiCol_TextDisabled, &t.text_dim},
      {ImGuiCol_WindowBg, &t.bg},
      {ImGuiCol_ChildBg, &t.surface},
      {ImGuiCol_PopupBg, &t.surface},
      {ImGuiCol_ScrollbarBg, &t.surface},
      {ImGuiCol_Border, &t.border},
      {ImGuiCol_ScrollbarGrab, &t.border},
      {ImGuiCol_Separator, &t.border},
      {ImGuiCol_FrameBg, &t.control},
      {ImGuiCol_Button, &t.control},
      {ImGuiCol_TitleBg, &t.control},
      {ImGuiCol_TitleBgCollapsed, &t.control},
      {ImGuiCol_TitleBgActive, &t.control_hover},
      {ImGuiCol_FrameBgHovered, &t.control_hover},
      {ImGuiCol_FrameBgActive, &t.control_hover},
      {ImGuiCol_ScrollbarGrabHovered, &t.control_hover},
      {ImGuiCol_ButtonHovered, &t.control_hover},
      {ImGuiCol_Header, &t.control_hover},
      {ImGuiCol_HeaderHovered, &t.control_hover},
      {ImGuiCol_CheckMark, &t.primary},
      {ImGuiCol_ButtonActive, &t.primary},
      {ImGuiCol_HeaderActive, &t.primary},
#if IMGUI_VERSION_NUM >= 19140
      {ImGuiCol_NavCursor, &t.focus},
#else
      {ImGuiCol_NavHighlight, &t.focus},
#endif
  };
  // GetStyleColorName labels whichever slot fails.
  for (const auto& s : slots) EXPECT_TRUE(same(style.Colors[s.slot], *s.colour)) << ImGui::GetStyleColorName(s.slot);
  // A modal washes the page with its own background, not a light grey.
  const ImVec4 wash = style.Colors[ImGuiCol_ModalWindowDimBg];
  // The dim colour takes bg's channels with an alpha strictly between 0 and 1.
  EXPECT_TRUE(wash.x == t.bg.r && wash.y == t.bg.g && wash.z == t.bg.b && wash.w > 0.0f && wash.w < 1.0f);

  // Window padding is space_l (24), frame padding and item spacing are space_m by space_s (16 by
  // 8), and the roundings are window_rounding (14) and frame_rounding (6).
  EXPECT_EQ(style.WindowPadding.x, 24.0f);
  EXPECT_EQ(style.WindowPadding.y, 24.0f);
  EXPECT_EQ(style.FramePadding.x, 16.0f);
  EXPECT_EQ(style.FramePadding.y, 8.0f);
  EXPECT_EQ(style.ItemSpacing.x, 16.0f);
  EXPECT_EQ(style.ItemSpacing.y, 8.0f);
  EXPECT_EQ(style.WindowRounding, 14.0f);
  EXPECT_EQ(style.ChildRounding, 14.0f);
  EXPECT_EQ(style.FrameRounding, 6.0f);
  EXPECT_EQ(style.GrabRounding, 6.0f);
  EXPECT_EQ(style.ChildBorderSize, 1.0f);
  EXPECT_EQ(style.FrameBorderSize, 1.0f);
}

}  // namespace
