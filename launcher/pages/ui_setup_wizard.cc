// The setup wizard page: a row of the game's setup steps with their state,
// then the current step's text and items. Only draws; the steps, their
// items and when each is usable are the model's (model/setup/setup_wizard.h).
// A started job shows in the setup job's window (ui_setup_jobs.cc).
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>

#include "model/rom/file_choice.h"
#include "model/record.h"
#include "model/navigation/page_layout.h"
#include "model/setup/setup_wizard.h"
#include "pages/ui.h"
#include "window/imgui_compat.h"

namespace tesselui {
namespace {

const LauncherThemeColor& state_colour(const LauncherTheme& theme, int state) {
  return state == LAUNCHER_STEP_DONE ? theme.ok : state == LAUNCHER_STEP_MISSING ? theme.warn : theme.text_dim;
}

// The steps as a row of buttons, wrapping where the row is full; the
// current one in the theme's primary colour.
void step_row(LauncherModel* m, const LauncherTheme& theme, int current) {
  int steps[LAUNCHER_WIZARD_STEPS];
  const int n = launcher_model_wizard_steps(m, steps, LAUNCHER_WIZARD_STEPS);
  char labels[LAUNCHER_WIZARD_STEPS][96];
  float widths[LAUNCHER_WIZARD_STEPS];
  int lines[LAUNCHER_WIZARD_STEPS];
  const ImGuiStyle& st = ImGui::GetStyle();
  for (int i = 0; i < n; ++i) {
    std::snprintf(labels[i], sizeof labels[i], "%d. %s: %s##step%d", i + 1, launcher_model_wizard_step_title(steps[i]),
                  launcher_model_wizard_state_label(launcher_model_wizard_step_state(m, steps[i])), steps[i]);
    widths[i] = ImGui::CalcTextSize(labels[i], nullptr, true).x + 2 * st.FramePadding.x;
  }
  page_wrap(widths, n, ImGui::GetContentRegionAvail().x, st.ItemSpacing.x, lines);
  for (int i = 0; i < n; ++i) {
    if (i > 0 && lines[i] == lines[i - 1]) ImGui::SameLine();
    const bool here = steps[i] == current;
    const int state = launcher_model_wizard_step_state(m, steps[i]);
    ImGui::PushStyleColor(ImGuiCol_Button, here ? colour(theme.primary) : colour(theme.control));
    ImGui::PushStyleColor(ImGuiCol_Text, here ? colour(theme.on_primary) : colour(state_colour(theme, state)));
    const bool pressed = ImGui::Button(labels[i], ImVec2(widths[i], 0));
    ImGui::PopStyleColor(2);
    note_button(labels[i]);
    if (pressed) launcher_model_wizard_select(m, steps[i]);
  }
}

// One item of the step; a file item asks for its file first.
void step_item(LauncherModel* m, const LauncherWizardItem& item) {
  ImGui::BeginDisabled(!item.usable);
  bool pressed = false;
  if (item.kind == LAUNCHER_WIZ_CHECK) {
    bool checked = item.checked != 0;
    pressed = ImGui::Checkbox(item.label, &checked);
    note_button(item.label);
  } else {
    pressed = ImGui::Button(item.label);
    note_button(item.label);
  }
  ImGui::EndDisabled();
  if (!pressed) return;
  if (item.kind != LAUNCHER_WIZ_FILE) {
    launcher_model_wizard_press(m, item.action, nullptr);
    return;
  }
  // The system's dialog, or the in-window browser when none can be shown;
  // the chosen file reaches the wizard's item either way.
  choose_file(m, item.action == LAUNCHER_WIZ_CHOOSE_BIOS  ? FileChoiceKind::kBios
                 : item.action == LAUNCHER_WIZ_CHOOSE_ZIP ? FileChoiceKind::kToolchainZip
                                                          : FileChoiceKind::kDiscImage);
}

}  // namespace

void draw_setup_wizard(LauncherModel* m, const LauncherTheme& theme, UiContext& ui) {
  launcher_model_wizard_track(m);
  // A step that changed places the focus again once the job's window is
  // gone (it holds the focus while it shows).
  if (m->setup.wizard_step_moved && !setup_job_shown(m)) {
    launcher_model_wizard_focus_placed(m);
    ui.last_view = -1;
  }
  const int current = launcher_model_wizard_current(m);
  section_title(theme, "SETUP");
  ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
  text_wrapped(m->setup.wizard_setup_needed ? "The game needs a few things from you before its first start. Work through "
                                        "the steps marked Missing; each runs on its own and shows its progress."
                                      : "Prepare the game's files again or rebuild it. Steps marked Missing are "
                                        "needed before the game can be built.");
  ImGui::PopStyleColor();
  ImGui::Spacing();
  if (current < 0) {
    text_wrapped("This game has nothing to set up.");
    return;
  }
  step_row(m, theme, current);
  ImGui::Spacing();
  ImGui::Spacing();
  section_title(theme, launcher_model_wizard_step_title(current));
  const int state = launcher_model_wizard_step_state(m, current);
  ImGui::PushStyleColor(ImGuiCol_Text, colour(state_colour(theme, state)));
  ImGui::TextUnformatted(launcher_model_wizard_state_label(state));
  ImGui::PopStyleColor();
  text_wrapped(launcher_model_wizard_message(m, current));
  if (current == LAUNCHER_WIZARD_BIOS && m->setup.bios_path[0]) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
    text_wrapped(m->setup.bios_path);
    ImGui::PopStyleColor();
  }
  if (current == LAUNCHER_WIZARD_TOOLS && m->setup.toolchain_zip[0]) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_dim));
    text_wrapped(m->setup.toolchain_zip);
    ImGui::PopStyleColor();
  }
  ImGui::Spacing();
  LauncherWizardItem items[LAUNCHER_WIZARD_ITEMS_MAX];
  const int n = launcher_model_wizard_items(m, current, items, LAUNCHER_WIZARD_ITEMS_MAX);
  const int focus = launcher_model_wizard_first_focus(m, current);
  for (int i = 0; i < n; ++i) {
    step_item(m, items[i]);
    if (i == focus) imgui_compat::answer_default_focus_with_last_item();
  }
}

}  // namespace tesselui
