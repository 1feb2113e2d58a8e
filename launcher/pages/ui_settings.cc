// The settings page: video, audio and system panels over the model's
// settings choices, with the confirmations of skip-on-boot and restore.
#include <SDL.h>
#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <string>

#include "model/rom/file_choice.h"
#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/navigation/page_layout.h"
#include "model/settings/shader_presets.h"
#include "pages/ui.h"

namespace tesselui {
namespace {

// Shared offset for the value column: every panel passes it both to SameLine and to value_row, so
// the labels and values of all three panels line up at the same x.
constexpr float kLabel = 150.0f;

// Any nonzero setting reads "On" and zero reads "Off", which suits the int flags held in the
// settings.
const char* on_off(int v) { return v ? "On" : "Off"; }

// The surface colour, at 0.92 of its alpha, only has to be in force while BeginChild creates the
// child, so it is popped right after. The title is drawn whatever BeginChild returns, and every
// caller ends the child with EndChild whether or not it was open, as ImGui expects.
bool begin_panel(const LauncherTheme& theme, const char* id, const char* title, float width, float height) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, colour(theme.surface, 0.92f));
  const bool open = ImGui::BeginChild(id, ImVec2(width, height), true, ImGuiWindowFlags_NavFlattened);
  ImGui::PopStyleColor();
  section_title(theme, title);
  return open;
}

// The shader row: "None", the presets of assets/shaders (refreshed each
// time it is drawn), "Custom" for a path that is no preset; Browse, Folder
// and Clear below.
void shader_row(LauncherModel* m, const LauncherTheme& theme) {
  // The list is refreshed before the lookup, so the match below is made against the presets that
  // are in the folder now.
  refresh_shader_presets();
  const std::string path = m->settings.shader_path;
  // Copies, not pointers into the list: the open drop-down refreshes it.
  std::string current_path, current_label;
  // The first preset whose path matches the setting wins. Its path and label are copied so that
  // the combo can still show and compare them after the list changes.
  for (const ShaderPresetEntry& e : g_shader_presets)
    if (shader_path_matches(e.path, path)) {
      current_path = e.path;
      current_label = e.label;
      break;
    }
  // Set only when a preset with a non-empty path matched. A path that names no preset leaves it
  // false.
  const bool current = !current_path.empty();
  // An empty path shows "None", a path that matches a preset shows that preset's label, and any
  // other path shows "Custom".
  const char* shown = path.empty() ? "None" : current ? current_label.c_str() : "Custom";
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Shader");
  ImGui::SameLine(kLabel);
  note_label("Shader", ImGui::GetCursorScreenPos().x);
  ImGui::SetNextItemWidth(-FLT_MIN);
  // The open state is kept so that note_button can follow the combo item itself before any of its
  // entries are drawn.
  const bool shader_open = ImGui::BeginCombo("##shader", shown);
  note_button("##shader", "Shader");
  if (shader_open) {
    // A second refresh while the list is open lets presets that were just added to the folder show
    // up without closing the combo.
    refresh_shader_presets();
    // "None" is highlighted when no path is set, and choosing it clears the path in the model.
    if (choice("None", path.empty())) launcher_model_clear_shader_path(m);
    for (size_t i = 0; i < g_shader_presets.size(); ++i) {
      const ShaderPresetEntry e = g_shader_presets[i];  // a copy: choosing may refresh the list
      // Indexing the IDs keeps two presets that share a label from clashing.
      ImGui::PushID(static_cast<int>(i));
      // The highlight is decided by the matched path rather than the label, so only the preset
      // that is really in use looks selected.
      if (choice(e.label.c_str(), current && current_path == e.path)) choose_shader_preset(m, e.path);
      ImGui::PopID();
    }
    // "Custom" is listed, already selected, only for a path that is set but matches no preset. Its
    // result is ignored, so picking it changes nothing.
    if (!path.empty() && !current) choice("Custom", true);
    ImGui::EndCombo();
  }
  // Browse, Folder and Clear on one line, wrapping when the panel is narrow.
  const char* const labels[3] = {"Browse##shader", "Folder##shader", "Clear##shader"};
  float widths[3];
  int lines[3];
  // Each width is the visible text plus padding on both sides. Passing true hides everything after
  // "##", so for example "Browse##shader" is measured as "Browse".
  for (int i = 0; i < 3; ++i) widths[i] = ImGui::CalcTextSize(labels[i], nullptr, true).x + 2 * ImGui::GetStyle().FramePadding.x;
  // page_wrap fills lines with a line index for each button, and equal indexes are drawn on the
  // same line.
  page_wrap(widths, 3, ImGui::GetContentRegionAvail().x, ImGui::GetStyle().ItemSpacing.x, lines);
  if (ImGui::Button(labels[0])) choose_file(m, FileChoiceKind::kShader);
  note_button(labels[0]);
  // Folder joins Browse on its line only when the wrap placed both on the same line.
  if (lines[1] == lines[0]) ImGui::SameLine();
  if (ImGui::Button(labels[1])) {
    const std::string url = "file://" + shader_folder();
    SDL_OpenURL(url.c_str());
  }
  // IsItemHovered looks at the last item drawn, so this tooltip belongs to the Folder button.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Open assets/shaders to add presets.");
  note_button(labels[1]);
  if (lines[2] == lines[1]) ImGui::SameLine();
  // Clear is greyed out while no shader path is set.
  ImGui::BeginDisabled(path.empty());
  if (ImGui::Button(labels[2])) launcher_model_clear_shader_path(m);
  note_button(labels[2]);
  ImGui::EndDisabled();
  (void)theme;
}

// Most rows depend on the game's offer flags. When m->game is null, only the rows that ignore
// those flags are drawn, with Filtering standing in for Scaling.
void video_panel(LauncherModel* m, const LauncherTheme& theme, float w, float h) {
  const RecompLauncherCGame* g = m->game;
  if (begin_panel(theme, "##video", "VIDEO", w, h)) {
    if (value_row("Window scale", launcher_model_scale_label(m), "scale", kLabel)) launcher_model_cycle_scale(m);
    if (value_row("Window size", launcher_model_window_size_label(m), "wsize", kLabel))
      launcher_model_cycle_window_size(m);
    if (value_row("Fullscreen", launcher_model_fullscreen_label(m), "fs", kLabel)) launcher_model_cycle_fullscreen(m);
    // A game that offers a scaling filter gets the Scaling cycle. Otherwise, including when there
    // is no game, the row is the Linear/Nearest Filtering toggle.
    if (g && g->offer_scaling_filter) {
      if (value_row("Scaling", launcher_model_scaling_filter_label(m), "sf", kLabel))
        launcher_model_cycle_scaling_filter(m);
    } else if (value_row("Filtering", m->settings.linear_filtering ? "Linear" : "Nearest", "lf", kLabel)) {
      launcher_model_toggle_filter(m);
    }
    // Because of the && chain, value_row is called, and so the row is drawn, only when the game
    // offers the setting.
    if (g && g->offer_renderer && value_row("Renderer", launcher_model_renderer_label(m), "rend", kLabel))
      launcher_model_toggle_renderer(m);
    if (g && g->offer_vsync && value_row("VSync", launcher_model_vsync_label(m), "vs", kLabel))
      launcher_model_cycle_vsync(m);
    if (g && g->offer_frame_blend && value_row("Frame blending", on_off(m->settings.frame_blend), "fb", kLabel))
      launcher_model_toggle_frame_blend(m);
    if (g && g->offer_scanlines && value_row("Scanlines", on_off(m->settings.scanlines), "sl", kLabel))
      launcher_model_toggle_scanlines(m);
    if (g && g->offer_widescreen && value_row("Widescreen", on_off(m->settings.widescreen), "ws", kLabel))
      launcher_model_toggle_widescreen(m);
    if (g && g->offer_adaptive_view && value_row("Adaptive view", on_off(m->settings.adaptive_view), "av", kLabel))
      launcher_model_toggle_adaptive_view(m);
    if (g && g->offer_affine_filter && value_row("Affine filter", on_off(m->settings.affine_filter), "af", kLabel))
      launcher_model_toggle_affine_filter(m);
    if (launcher_model_internal_resolution_offered(m)) {
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted("Resolution");
      ImGui::SameLine(kLabel);
      note_label("Resolution", ImGui::GetCursorScreenPos().x);
      ImGui::SetNextItemWidth(-FLT_MIN);
      // The current index is read once, before the list, so the highlight shows the state at the
      // start of the frame.
      const int cur = launcher_model_internal_resolution_index(m);
      const bool open = ImGui::BeginCombo("##ires", launcher_model_internal_resolution_label(m));
      note_button("##ires", "Resolution");
      if (open) {
        // Indexes run from 0 to one below the model's count, and choosing one passes that index to
        // the model.
        for (int i = 0; i < launcher_model_internal_resolution_count(m); ++i)
          if (choice(launcher_model_internal_resolution_label_at(m, i), i == cur))
            launcher_model_set_internal_resolution(m, i);
        ImGui::EndCombo();
      }
    }
    if (value_row("Textures", launcher_model_texture_filter_label(m), "tf", kLabel))
      launcher_model_toggle_texture_filter(m);
    if (value_row("Supersampling", launcher_model_supersampling_label(m), "ss", kLabel))
      launcher_model_cycle_supersampling(m);
    if (value_row("Anti-aliasing", launcher_model_aa_label(m), "aa", kLabel)) launcher_model_cycle_aa(m);
    if (value_row("Interpolation", on_off(m->settings.frame_interp), "fi", kLabel)) launcher_model_toggle_frame_interp(m);
    // The rate row is shown only while interpolation is on, so turning it off hides the row from
    // the next frame.
    if (m->settings.frame_interp && value_row("Interp. rate", launcher_model_interp_fps_label(m), "fir", kLabel))
      launcher_model_cycle_interp_fps(m);
    if (g && g->offer_fmv_filter && value_row("Video filter", launcher_model_fmv_filter_label(m), "fmv", kLabel))
      launcher_model_cycle_fmv_filter(m);
    // The Layout row needs at least one display layout.
    if (g && g->display_layout_count > 0 &&
        value_row("Layout", launcher_model_display_layout_label(m), "dl", kLabel))
      launcher_model_cycle_display_layout(m);
    // A current preset of 0 shows "Choose", which means no preset is selected yet.
    if (g && g->quality_presets) {
      const int q = launcher_model_quality_current(m);
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted("Quality");
      ImGui::SameLine(kLabel);
      note_label("Quality", ImGui::GetCursorScreenPos().x);
      ImGui::SetNextItemWidth(-FLT_MIN);
      const bool open = ImGui::BeginCombo("##quality", q ? launcher_model_quality_label(q) : "Choose");
      note_button("##quality", "Quality");
      if (open) {
        // The presets are numbered 1 to 4, and each is listed only when the model offers it for
        // this game.
        for (int p = 1; p <= 4; ++p)
          if (launcher_model_quality_offered(m, p) && choice(launcher_model_quality_label(p), q == p))
            launcher_model_quality_select(m, p);
        ImGui::EndCombo();
      }
    }
    if (g && g->offer_shader) shader_row(m, theme);
  }
  // This sits outside the if, because a BeginChild needs its EndChild even when it returned false.
  ImGui::EndChild();
}

void audio_panel(LauncherModel* m, const LauncherTheme& theme, float w, float h) {
  if (begin_panel(theme, "##audio", "AUDIO", w, h)) {
    if (value_row("Sound", on_off(m->settings.audio_enabled), "snd", kLabel)) launcher_model_toggle_audio(m);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Volume");
    ImGui::SameLine(kLabel);
    note_label("Volume", ImGui::GetCursorScreenPos().x);
    // Both volume buttons are 1.4 frame heights wide.
    const float bw = ImGui::GetFrameHeight() * 1.4f;
    // Each press moves the volume by 5, in either direction.
    if (ImGui::Button("-##vol", ImVec2(bw, 0))) launcher_model_volume_delta(m, -5);
    note_button("-##vol", "Volume -");
    ImGui::SameLine();
    char vol[16];
    // For example, a volume of 75 prints "75%". The "%%" in the format gives a literal percent
    // sign.
    std::snprintf(vol, sizeof vol, "%d%%", m->settings.volume);
    // The width left for the text is what remains after the minus button, less the plus button and
    // one spacing.
    const float avail = ImGui::GetContentRegionAvail().x - bw - ImGui::GetStyle().ItemSpacing.x;
    // The text is centred in that span. For example, an avail of 200 with text 30 wide moves the
    // cursor right by 85.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - ImGui::CalcTextSize(vol).x) * 0.5f);
    ImGui::TextUnformatted(vol);
    // The plus button is pinned to the right edge of the content region, whatever width the text
    // took.
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - bw);
    if (ImGui::Button("+##vol", ImVec2(bw, 0))) launcher_model_volume_delta(m, 5);
    note_button("+##vol", "Volume +");
    if (value_row("Frequency", launcher_model_freq_label(m), "freq", kLabel)) launcher_model_cycle_freq(m);
    if (value_row("HQ processing", on_off(m->settings.spu_hq), "hq", kLabel)) launcher_model_toggle_spu_hq(m);
    // With no local game pointer here, m->game is checked before the flag is read.
    if (m->game && m->game->offer_msu1 && value_row("MSU-1 audio", on_off(m->settings.msu1_enabled), "msu", kLabel))
      launcher_model_toggle_msu1(m);
  }
  ImGui::EndChild();
}

void system_panel(LauncherModel* m, const LauncherTheme& theme, float w, float h) {
  const RecompLauncherCGame* g = m->game;
  if (begin_panel(theme, "##system", "SYSTEM", w, h)) {
    if (g && g->offer_run_ahead && value_row("Run-ahead", launcher_model_run_ahead_label(m), "ra", kLabel))
      launcher_model_cycle_run_ahead(m);
    if (g && g->offer_rewind) {
      if (value_row("Rewind", on_off(m->settings.rewind_enabled), "rw", kLabel)) launcher_model_toggle_rewind_enabled(m);
      if (value_row("Rewind depth", launcher_model_rewind_depth_label(m), "rwd", kLabel))
        launcher_model_cycle_rewind_depth(m);
      if (value_row("Rewind interval", launcher_model_rewind_interval_label(m), "rwi", kLabel))
        launcher_model_cycle_rewind_interval(m);
    }
    if (g && g->language_count > 0 && value_row("Language", launcher_model_language_label(m), "lang", kLabel))
      launcher_model_cycle_language(m);
    if (value_row("Fast loading", on_off(m->settings.turbo_loads), "tl", kLabel)) launcher_model_toggle_turbo_loads(m);
    if (value_row("Skip videos", on_off(m->settings.skip_fmv), "sv", kLabel)) launcher_model_toggle_skip_fmv(m);
    if (value_row("Stick deadzone", launcher_model_deadzone_pct_label(m), "dz", kLabel))
      launcher_model_cycle_deadzone_pct(m);
    // Pressing this does not toggle the setting. It only raises a request, and the dialog in
    // draw_settings confirms or cancels it.
    if (value_row("Skip on boot", on_off(m->settings.skip_launcher), "skip", kLabel))
      launcher_model_request_skip_toggle(m);
    if (launcher_model_defaults_offered(m)) {
      ImGui::Spacing();
      // This only asks for a restore. The defaults are applied once the confirmation dialog is
      // accepted.
      if (ImGui::Button("Restore defaults", ImVec2(-FLT_MIN, 0))) launcher_model_request_restore_defaults(m);
      note_button("Restore defaults");
    }
  }
  ImGui::EndChild();
}

// A confirmation dialog while the model holds its request.
void confirm(const char* title, bool requested, const char* text, const char* yes, void (*on_yes)(LauncherModel*),
             void (*on_no)(LauncherModel*), LauncherModel* m) {
  // The popup is opened on the first frame the request is held. The IsPopupOpen check stops it
  // from being reopened on every later frame.
  if (requested && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  // A width of 560 with a height of 0 lets the dialog grow to fit its wrapped text.
  ImGui::SetNextWindowSize(ImVec2(560, 0));
  // While the popup is not open, nothing is drawn and EndPopup must not be called.
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) return;
  ImGui::TextWrapped("%s", text);
  ImGui::Spacing();
  const bool cancel = ImGui::Button("Cancel", ImVec2(160, 0));
  note_button("Cancel");
  // The dialog also closes through on_no when the model drops the request while it is open, so the
  // popup always follows the model's state.
  if (cancel || !requested) {
    on_no(m);
    ImGui::CloseCurrentPopup();
  }
  // Called after Cancel, so the default focus goes to the button that declines.
  ImGui::SetItemDefaultFocus();
  ImGui::SameLine();
  const bool confirmed = ImGui::Button(yes, ImVec2(200, 0));
  note_button(yes);
  if (confirmed) {
    on_yes(m);
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace

// Each panel is at least 300 wide, with at most three columns.
void draw_settings(LauncherModel* m, const LauncherTheme& theme, UiContext&) {
  const float gap = ImGui::GetStyle().ItemSpacing.x;
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  // Three panels side by side on a wide window, two (audio above system)
  // on a narrower one, else one above the other with the page scrolling.
  const int columns = page_columns(avail.x, 300.0f, gap, 3);
  if (columns == 3) {
    // For example, with avail.x 1000 and a gap of 8, each panel is (1000 - 16) / 3 = 328 wide.
    const float w = (avail.x - 2 * gap) / 3.0f;
    video_panel(m, theme, w, avail.y);
    ImGui::SameLine();
    audio_panel(m, theme, w, avail.y);
    ImGui::SameLine();
    system_panel(m, theme, w, avail.y);
  } else if (columns == 2) {
    // For example, with avail.x 700 and a gap of 8, the two columns are 346 each.
    const float w = (avail.x - gap) / 2.0f;
    video_panel(m, theme, w, avail.y);
    ImGui::SameLine();
    ImGui::BeginGroup();
    // Audio gets 42% of the height left after one spacing. For example, a height of 600 and
    // spacing of 4 gives audio about 250.3 and system about 345.7.
    const float half = (avail.y - ImGui::GetStyle().ItemSpacing.y) * 0.42f;
    audio_panel(m, theme, w, half);
    system_panel(m, theme, w, avail.y - half - ImGui::GetStyle().ItemSpacing.y);
    ImGui::EndGroup();
  } else {
    // Stacked panels are sized from the full height, with audio at 0.6, so their total overflows
    // and the page scrolls.
    video_panel(m, theme, avail.x, avail.y);
    audio_panel(m, theme, avail.x, avail.y * 0.6f);
    system_panel(m, theme, avail.x, avail.y);
  }
  // Both dialogs are drawn after the panels, so a request made by a press in this frame opens its
  // popup in the same frame.
  confirm("Skip the launcher on boot?", launcher_model_skip_requested(m) != 0,
          "The launcher will no longer appear - the game boots straight in. Run with \"--launcher\" or set "
          "\"SkipLauncher = 0\" in config.ini to bring it back.",
          "Skip on Boot", launcher_model_skip_confirm, launcher_model_skip_cancel, m);
  confirm("Restore default settings?", launcher_model_restore_defaults_requested(m) != 0,
          "Every video, audio and system setting goes back to the game's defaults.", "Restore Defaults",
          launcher_model_restore_defaults, launcher_model_cancel_restore_defaults, m);
}

}  // namespace tesselui
