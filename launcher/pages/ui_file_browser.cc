// The launcher's file choices: the system's open-file dialog when one can be
// shown, else the in-window browser drawn over the whole window until the
// player picks a file or cancels. The rules are in model/rom/file_choice.h and
// common/file_browser.h; the browser's page is the one the builder shows.
#include <SDL.h>
#include <imgui.h>

#include "model/rom/file_choice.h"
#include "pages/ui.h"
#include "window/file_browser_view.h"

namespace tesselui {
namespace {

// One launcher window at a time, on the main thread.
PendingFileChoice g_choice;

// A system dialog would open behind a fullscreen window, out of reach of a
// player with a pad (a Steam Deck in Game Mode).
bool window_fullscreen() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

void choose_file(LauncherModel* m, FileChoiceKind kind) {
  const FileChoice choice = file_choice_for(m, kind);
  std::vector<BrowserPlace> places = default_browser_places(choice.emulation_folders);
  if (window_fullscreen()) {
    g_choice.open_browser(m, choice, std::move(places));
    return;
  }
  // Blocks this frame until the dialog closes.
  g_choice.answer(m, choice, run_file_dialog(choice.request), std::move(places));
}

bool file_browser_shown(const LauncherModel* m) { return g_choice.browser(m) != nullptr; }

void file_browser_window_closed() { g_choice.drop(); }

bool draw_file_browser_page(LauncherModel* m, const LauncherTheme& theme, float width, float height) {
  FileBrowser* browser = g_choice.browser(m);
  if (!browser) return false;
  draw_background(theme, width, height);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleColor(ImGuiCol_WindowBg, colour(theme.surface, 0.92f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(theme.space_l, theme.space_l));
  ImGui::Begin("##file_browser", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  fit_set_view(-1);
  const std::string title = g_choice.title();  // a copy: finishing forgets it
  const BrowserResult result = draw_file_browser(*browser, title.c_str(), note_button);
  ImGui::End();
  g_choice.finish(result);
  return true;
}

}  // namespace tesselui
