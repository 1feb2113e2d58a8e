// The home page (the game panel), the mods, assist tools and credits pages.
// The netplay pages are in ui_netplay.cc.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "model/rom/file_choice.h"
#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/navigation/page_layout.h"
#include "pages/ui.h"

namespace tesselui {
namespace {

// Wrapped text in the theme's dim colour, with the style push and pop paired.
void dim_text(const LauncherTheme& theme, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

// The checks run in order: no ROM, unopenable, verified. An unverified ROM is bad if the game
// declares a CRC32, SHA-256 or SHA-1 to match, and only a warning if it declares none.
VerdictMark verdict_mark(const LauncherModel* m) {
  if (!m->rom.rom_selected) return kVerdictNone;
  if (m->rom.rom_unopenable) return kVerdictBad;
  if (launcher_model_rom_verified(m)) return kVerdictOk;
  const RecompLauncherCGame* g = m->game;
  const bool identities = g && (g->has_rom_crc32 || g->rom_sha256_count > 0 || g->rom_sha1_count > 0);
  return identities ? kVerdictBad : kVerdictWarn;
}

void table_row(const LauncherTheme& theme, const char* label, const char* value) {
  // The value column starts 90 px from where the label begins. SameLine(0, 0) followed by
  // SetCursorPosX places it there whatever the label's width.
  const float x0 = ImGui::GetCursorPosX();
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  ImGui::TextUnformatted(label);
  ImGui::PopStyleColor();
  ImGui::SameLine(0, 0);
  ImGui::SetCursorPosX(x0 + 90.0f);
  // note_label gets the value column's left edge as the label's right bound.
  note_label(label, ImGui::GetCursorScreenPos().x);
  text_wrapped(value);
}

void msu1_block(LauncherModel* m, const LauncherTheme& theme) {
  ImGui::Spacing();
  section_title(theme, "MSU-1 patch available");
  // A null or empty prompt from the game falls back to the built-in text.
  const char* prompt = m->game && m->game->msu1_patch_prompt && *m->game->msu1_patch_prompt
                           ? m->game->msu1_patch_prompt
                           : "An MSU-1 patch exists for this game. Patch a copy beside your ROM (the original is never "
                             "modified)?";
  ImGui::TextWrapped("%s", prompt);
  if (ImGui::Button("Patch ROM")) launcher_model_apply_msu1_patch(m);
  note_button("Patch ROM");
  ImGui::SameLine();
  if (ImGui::Button("Skip (Play Unpatched)")) launcher_model_skip_msu1_patch(m);
  note_button("Skip (Play Unpatched)");
}

}  // namespace

// Shared by the home and mods pages, each of which calls it only when the game offers ROM
// patching.
void rom_patch_block(LauncherModel* m, const LauncherTheme& theme) {
  ImGui::Spacing();
  section_title(theme, "ROM PATCH");
  // Checkbox needs a bool, but the model is changed through toggle, not a direct set.
  bool enabled = m->settings.rom_patch_enabled != 0;
  const ImGuiStyle& st = ImGui::GetStyle();
  // The switch, Browse and Clear on one line, wrapping when it is narrow.
  const float widths[3] = {ImGui::GetFrameHeight() + st.ItemInnerSpacing.x + ImGui::CalcTextSize("Enable ROM patch").x,
                           ImGui::CalcTextSize("Browse...").x + 2 * st.FramePadding.x,
                           ImGui::CalcTextSize("Clear").x + 2 * st.FramePadding.x};
  int lines[3];
  // page_wrap writes a line number for each of the three widths. Two widgets share a line when
  // their numbers match.
  page_wrap(widths, 3, ImGui::GetContentRegionAvail().x, st.ItemSpacing.x * 3, lines);
  if (ImGui::Checkbox("Enable ROM patch", &enabled)) launcher_model_toggle_rom_patch(m);
  note_text("Enable ROM patch");
  note_button("Enable ROM patch");
  // The spacing here matches the triple gap given to page_wrap.
  if (lines[1] == lines[0]) ImGui::SameLine(0, st.ItemSpacing.x * 3);
  const bool browse = ImGui::Button("Browse...##patch");
  note_button("Browse...##patch");
  if (browse) choose_file(m, FileChoiceKind::kRomPatch);
  if (lines[2] == lines[1]) ImGui::SameLine();
  // Clear is disabled while no patch path is set.
  ImGui::BeginDisabled(m->settings.rom_patch_path[0] == '\0');
  if (ImGui::Button("Clear##patch")) launcher_model_clear_rom_patch(m);
  note_button("Clear##patch");
  ImGui::EndDisabled();
  dim_text(theme, m->settings.rom_patch_path[0] ? m->settings.rom_patch_path : "No patch selected");
  const char* status = launcher_model_patch_status(m);
  // The status is shown only when non-null and non-empty.
  if (status && *status) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
    ImGui::TextWrapped("%s", status);
    ImGui::PopStyleColor();
  }
}

void draw_home(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  // The box art gives up width first on a narrow window.
  const float art_w = std::clamp((ImGui::GetContentRegionAvail().x - theme.space_l) * 0.3f, 120.0f, 250.0f);
  // The height keeps the art's aspect ratio. With no width known it uses 1.4, so 200 px wide
  // becomes 280 px tall.
  const float art_h = ui.box_art.width > 0 ? art_w * static_cast<float>(ui.box_art.height) / static_cast<float>(ui.box_art.width)
                                           : art_w * 1.4f;
  image(ui.box_art, art_w, art_h);
  ImGui::SameLine(0, theme.space_l);
  ImGui::BeginGroup();
  section_title(theme, "GAME");
  const VerdictMark mark = verdict_mark(m);
  image(ui.verdict[mark], 26, 26);
  ImGui::SameLine();
  // Ok uses the ok colour, none uses dim text, and both warn and bad use the warn colour.
  const LauncherThemeColor& vc = mark == kVerdictOk ? theme.ok : mark == kVerdictNone ? theme.text_dim : theme.warn;
  // Centres one text line on the 26 px icon. Example: a 16 px line is moved down 5 px.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (26 - ImGui::GetTextLineHeight()) * 0.5f);
  ImGui::PushStyleColor(ImGuiCol_Text, colour(vc));
  text_wrapped(launcher_model_rom_verdict(m));
  ImGui::PopStyleColor();
  table_row(theme, "File", m->rom.rom_name[0] ? m->rom.rom_name : "(none)");
  table_row(theme, "Size", m->rom.rom_size_label[0] ? m->rom.rom_size_label : "--");
  if (m->rom.rom_path[0]) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
    ImGui::TextWrapped("%s", m->rom.rom_path);
    ImGui::PopStyleColor();
  }
  char choose[64];
  // Example: no media noun gives "Choose ROM...". snprintf cuts the label at 63 bytes.
  std::snprintf(choose, sizeof choose, "Choose %s...",
                m->game && m->game->media_noun && *m->game->media_noun ? m->game->media_noun : "ROM");
  const bool choose_pressed = ImGui::Button(choose);
  note_button(choose);
  if (choose_pressed) choose_file(m, FileChoiceKind::kRom);
  if (m->game && m->game->offer_rom_patch) rom_patch_block(m, theme);
  if (m->rom.msu1_pending) msu1_block(m, theme);
  ImGui::Spacing();
  ImGui::Spacing();
  section_title(theme, "MORE");
  // As wide as the widest label up to 150 each, wrapping onto more lines
  // where the row is full.
  LauncherHomeLink navs[LAUNCHER_HOME_LINKS_MAX];
  const int n = launcher_model_home_links(m, navs, LAUNCHER_HOME_LINKS_MAX);
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  // The width starts at 150 and grows to the widest label plus its padding, so every link button
  // has the same width.
  float width = 150.0f;
  for (int i = 0; i < n; ++i)
    width = std::max(width, ImGui::CalcTextSize(navs[i].label).x + 2 * ImGui::GetStyle().FramePadding.x);
  float widths[LAUNCHER_HOME_LINKS_MAX];
  int lines[LAUNCHER_HOME_LINKS_MAX];
  for (int i = 0; i < n; ++i) widths[i] = width;
  page_wrap(widths, n, ImGui::GetContentRegionAvail().x, gap, lines);
  for (int i = 0; i < n; ++i) {
    // A button stays on the previous line when page_wrap gave both the same line number.
    if (i > 0 && lines[i] == lines[i - 1]) ImGui::SameLine();
    if (ImGui::Button(navs[i].label, ImVec2(width, 0))) launcher_model_open_home_link(m, navs[i].view);
    note_button(navs[i].label);
  }
  ImGui::EndGroup();
}

void draw_mods(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  section_title(theme, "MODS");
  const char* status = launcher_model_status_text(m);
  // A status text, when present, replaces all the other mod notes.
  if (status[0]) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.warn));
    ImGui::TextWrapped("%s", status);
    ImGui::PopStyleColor();
  } else if (!m->game || !m->game->mods) {
    dim_text(theme, "This game has no mods.");
  } else if (ui.job && ui.job->checked && !ui.job->has_result) {
    dim_text(theme, "Your mods are ready for this ROM.");
  } else {
    dim_text(theme, "Your mods are prepared for the selected ROM when you press PLAY.");
  }
  if (m->game && m->game->offer_rom_patch) rom_patch_block(m, theme);
  ImGui::Spacing();
  if (ImGui::Button("Back to the game")) launcher_model_set_view(m, LAUNCHER_VIEW_HOME);
  note_button("Back to the game");
}

void draw_assist(LauncherModel* m, const LauncherTheme& theme, UiContext&) {
  section_title(theme, "ASSIST TOOLS");
  const RecompLauncherCGame* g = m->game;
  // A null names array counts as no tools, whatever assist_tool_count says.
  const int count = g && g->assist_tool_names ? g->assist_tool_count : 0;
  if (count <= 0) dim_text(theme, "This game offers no assist tools.");
  for (int i = 0; i < count; ++i) {
    ImGui::PushID(i);
    // A null name is shown as empty text.
    const char* name = g->assist_tool_names[i] ? g->assist_tool_names[i] : "";
    const float x0 = ImGui::GetCursorPosX();
    const RowFit fit = page_row_fit(x0 + ImGui::GetContentRegionAvail().x, 360.0f, x0 + ImGui::CalcTextSize(name).x,
                                    ImGui::GetStyle().ItemSpacing.x, 120.0f);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(name);
    // The fit's stacked flag puts Run below the name. Otherwise Run goes on the same line at
    // fit.label_width.
    if (fit.stacked) {
      note_text(name);
    } else {
      ImGui::SameLine(fit.label_width);
      note_label(name, ImGui::GetCursorScreenPos().x);
    }
    // Run is disabled when the game gives no run callback.
    ImGui::BeginDisabled(!g->assist_tool_run);
    const bool run = ImGui::Button("Run", ImVec2(120, 0));
    // The focus name "Run <tool>" tells apart the otherwise identical Run buttons.
    const std::string focus_name = std::string("Run ") + name;
    note_button("Run", focus_name.c_str());
    if (run) launcher_model_run_assist_tool(m, i);
    ImGui::EndDisabled();
    ImGui::PopID();
  }
  if (launcher_model_assist_message(m)[0]) {
    ImGui::Spacing();
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.accent));
    ImGui::TextWrapped("%s", launcher_model_assist_message(m));
    ImGui::PopStyleColor();
  }
}

void draw_credits(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  section_title(theme, "CREDITS");
  if (m->game && m->game->credits) ImGui::TextWrapped("%s", m->game->credits);
  ImGui::Spacing();
  ImGui::Spacing();
  section_title(theme, "LAUNCHER");
  // The brand image is drawn only when its id is non-zero, and the text moves beside it.
  if (ui.brand.id) {
    image(ui.brand, 32, 32);
    ImGui::SameLine();
  }
  dim_text(theme,
           "Built with SDL2, Dear ImGui and stb. Text is set in Lato and Noto Sans (SIL Open Font License).");
}

}  // namespace tesselui
