// The setup job's window: a modal over the pages with the job's title, its
// busy text, a progress or endless bar, and its result until dismissed.
// Only draws: the frame loop polls the job before the pages are drawn.
#include <imgui.h>

#include <cstdio>

#include "model/record.h"
#include "model/setup/setup_jobs.h"
#include "pages/ui.h"
#include "window/imgui_compat.h"

namespace tesselui {
namespace {

constexpr float kDialogWidth = 520.0f;
bool g_ok_shown = false;  // the result's OK was shown (and given the focus)

}  // namespace

bool setup_job_shown(const LauncherModel* m) { return m->setup.job_running || m->setup.job_result[0]; }

void draw_setup_job(LauncherModel* m, const LauncherTheme& theme, float width, float height) {
  if (!setup_job_shown(m)) return;
  // A modal: the pages below stay untouchable while the job runs.
  char title[160];
  std::snprintf(title, sizeof title, "%s###setup_job", m->setup.job_title[0] ? m->setup.job_title : "Setup");
  if (!ImGui::IsPopupOpen("###setup_job")) ImGui::OpenPopup("###setup_job");
  ImGui::SetNextWindowPos(ImVec2(width * 0.5f, height * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(kDialogWidth, 0));
  ImGui::PushStyleColor(ImGuiCol_PopupBg, colour(theme.surface));
  ImGui::PushStyleColor(ImGuiCol_TitleBg, colour(theme.control));
  ImGui::PushStyleColor(ImGuiCol_TitleBgActive, colour(theme.control_hover));
  if (!ImGui::BeginPopupModal(title, nullptr,
                              ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::PopStyleColor(3);
    return;
  }
  if (m->setup.job_running) {
    ImGui::TextWrapped("%s", m->setup.job_busy_text);
    ImGui::Spacing();
    if (m->setup.job_progress >= 0.0f) {
      ImGui::PushStyleColor(ImGuiCol_PlotHistogram, colour(theme.primary));
      ImGui::ProgressBar(m->setup.job_progress, ImVec2(-1, 0));
      ImGui::PopStyleColor();
    } else {
      // Endless bar: a block that the spinner moves across.
      const ImVec2 p = ImGui::GetCursorScreenPos();
      const float w = ImGui::GetContentRegionAvail().x, h = ImGui::GetFrameHeight();
      ImDrawList* dl = ImGui::GetWindowDrawList();
      dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), ImGui::GetColorU32(colour(theme.control)), 4.0f);
      const float block = w * 0.25f;
      const float x0 = p.x + (w - block) * m->setup.job_spinner;
      dl->AddRectFilled(ImVec2(x0, p.y), ImVec2(x0 + block, p.y + h), ImGui::GetColorU32(colour(theme.primary)), 4.0f);
      ImGui::Dummy(ImVec2(w, h));
    }
  }
  if (m->setup.job_running || !m->setup.job_result[0]) g_ok_shown = false;
  if (m->setup.job_result[0]) {
    ImGui::Spacing();
    ImGui::TextWrapped("%s", m->setup.job_result);
    if (!m->setup.job_running) {
      // The result's OK takes the keyboard and pad focus when it appears, so
      // Enter or A dismisses it.
      if (!g_ok_shown) imgui_compat::focus_default_item(false);
      g_ok_shown = true;
      const bool ok = ImGui::Button("OK", ImVec2(120, 0));
      note_button("OK");
      if (ok) launcher_model_dismiss_job_result(m);
    }
  }
  if (!setup_job_shown(m)) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  ImGui::PopStyleColor(3);
}

}  // namespace tesselui
