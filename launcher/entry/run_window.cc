// recomp_launcher_run_window: the launcher window from opening to the
// user's choice, and the hand-back to the host.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/imgui_check.h"
#include "entry/script_internal.h"
#include "entry/window_internal.h"
#include "hooks/hooks.h"
#include "model/navigation/page_layout.h"
#include "model/record.h"
#include "pages/backend.h"
#include "tesselui/file_dialog.h"
#include "tesselui/launcher_binds.h"
#include "tesselui/launcher_model.h"
#include "tesselui/launcher_platform.h"
#include "tesselui/launcher_theme.h"
#include "tesselui/launcher_window.h"

namespace tesselui {
namespace {

// The executable chosen by the last RELAUNCH, read back by recomp_launcher_relaunch_exe; each run
// clears it on entry.
char g_last_relaunch_exe[512];

const char* open_game_file_dialog() {
  return tesselui_open_file_dialog("Select game file", nullptr, 0, nullptr, nullptr);
}

void put_text(char* out, size_t size, const char* text) {
  if (out && size) std::snprintf(out, size, "%s", text ? text : "");
}

// A window size is saved only when both axes lie between 200 and 16384.
bool in_window_range(int v) { return v >= 200 && v <= 16384; }

}  // namespace
}  // namespace tesselui

extern "C" int recomp_launcher_run_window(const char* title, RecompLauncherCSettings* settings,
                                          const RecompLauncherCGame* game, void* reserved, const char* rom_path,
                                          char* out_rom_path, size_t out_size) {
  using namespace tesselui;
  (void)reserved;
  g_last_relaunch_exe[0] = '\0';
  // The picker self-test opens only the file dialog and returns without a window.
  if (hooks::enabled(hooks::Switch::picker_selftest)) {
    hooks::picker_selftest(open_game_file_dialog);
    return RECOMP_LAUNCHER_NO_WINDOW;
  }

  const char* launch = SDL_getenv("RECOMP_NETPLAY_LAUNCH");
  if (launch && *launch) {
    const std::string record = std::string(launch).substr(0, 1023);
    SDL_setenv("RECOMP_NETPLAY_LAUNCH", "", 1);  // a later start must not repeat the hand-off
    // The result of netplay_hand_off (0 on success, 1 on failure) is returned as is.
    return netplay_hand_off(record.c_str(), settings, game, rom_path, out_rom_path, out_size);
  }

  launcher_boot_timing_mark("tui:run_window:enter");
  int width = 1100, height = 880;
  // The saved size is kept by the game's settings path. Without a game, or without a readable
  // saved size, the window opens at 1100x880.
  const std::string size_file = game ? window_size_path(game->settings_path) : std::string();
  if (!size_file.empty()) {
    int w = 0, h = 0;
    if (read_window_size(size_file, &w, &h)) {
      // A size kept from before the window had its minimum opens at that minimum.
      width = std::max(w, kPageMinWidth);
      height = std::max(h, kPageMinHeight);
    }
  }

  // Another Dear ImGui than the library's would be read with the wrong
  // layout: refuse before any window opens.
  std::string imgui_problem;
  if (!linked_imgui_matches(built_imgui_layout(), &imgui_problem)) {
    std::fprintf(stderr, "[launcher] %s\n", imgui_problem.c_str());
    return RECOMP_LAUNCHER_NO_WINDOW;
  }

  LauncherPlatform platform;
  if (!launcher_platform_open(&platform, title, width, height)) return RECOMP_LAUNCHER_NO_WINDOW;

  LauncherModel* model = launcher_model_create();
  if (!model) {
    launcher_platform_close(&platform);
    return RECOMP_LAUNCHER_NO_WINDOW;
  }
  if (game) {
    launcher_platform_set_icon(&platform, game->icon_path);
    // Settings are loaded here only when the game has not preloaded them.
    if (settings && !game->settings_preloaded) launcher_settings_load(settings, game);
  }
  launcher_model_init(model, settings, game, rom_path);
  model->is_snes = launcher_settings_supported(game);
  model->resume = game && game->resume_mode;
  model->mods_ready_to_check = game && game->mods;
  launcher_binds_load(model, game ? game->settings_path : nullptr, game ? game->input_config_path : nullptr);
  // The settings as they were before the window, so launcher_settings_save can compare them with
  // what the user left.
  const RecompLauncherCSettings snapshot = model->settings;
  launcher_boot_timing_mark("tui:model+binds_ready");

  LauncherTheme theme;
  launcher_theme_by_name(&theme, game ? game->platform_code : nullptr);
  LauncherScriptHooks script;
  script.init = launcher_debug_init;
  script.step = launcher_debug_step_with_job;
  // While a setup job runs, the script advances without a model through
  // launcher_debug_step_pending, which reports whether the script reached its end.
  script.ended_during_job = [](LauncherPlatform* p) { return launcher_debug_step_pending(p) != 0; };
  script.active = launcher_debug_active;
  const int action = launcher_backend_run(&platform, model, &theme, &script);

  // The last measured logical size is saved before the platform is closed.
  if (!size_file.empty() && in_window_range(platform.logical_width) && in_window_range(platform.logical_height))
    write_window_size(size_file, platform.logical_width, platform.logical_height);
  launcher_platform_close(&platform);
  launcher_boot_timing_mark("tui:platform_closed");

  // Settings are committed and saved whatever the action, quit included.
  launcher_model_commit(model, settings);
  if (game) launcher_settings_save(&model->settings, &snapshot, game);

  int result = RECOMP_LAUNCHER_QUIT;
  if (action == LAUNCHER_ACTION_PLAY || action == LAUNCHER_ACTION_RELAUNCH) {
    const char* effective = launcher_model_effective_rom_path(model);
    // The out path is the model's effective ROM path, falling back to the rom_path passed in.
    put_text(out_rom_path, out_size, (effective && *effective) ? effective : (rom_path ? rom_path : ""));
    if (action == LAUNCHER_ACTION_RELAUNCH) {
      if (model->relaunch_exe[0]) std::snprintf(g_last_relaunch_exe, sizeof g_last_relaunch_exe, "%s", model->relaunch_exe);
      result = RECOMP_LAUNCHER_RELAUNCH;
    } else {
      result = RECOMP_LAUNCHER_PLAY;
    }
  } else if (settings) {
    // Any action other than PLAY or RELAUNCH clears the netplay session, so a quit hands no
    // session back to the host.
    std::memset(&settings->netplay_session, 0, sizeof settings->netplay_session);
  }
  launcher_model_destroy(model);
  return result;
}

// out always receives the stored text, which is empty when there is none. The return is 1 only
// when the last run chose RELAUNCH with an executable.
extern "C" int recomp_launcher_relaunch_exe(char* out, size_t out_size) {
  if (!out || out_size == 0) return 0;
  std::snprintf(out, out_size, "%s", tesselui::g_last_relaunch_exe);
  return tesselui::g_last_relaunch_exe[0] ? 1 : 0;
}
