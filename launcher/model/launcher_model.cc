// The launcher model's life cycle, view and action.
#include "model/record.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/ini_text.h"
#include "model/navigation/page_flow.h"
#include "model/parts_internal.h"
#include "model/netplay/netplay_lobby.h"
#include "model/setup/setup_wizard.h"

namespace tesselui {
namespace {

// Known consoles, looked up by code without regard to case. Pointers returned from this static
// table stay valid for the whole run.
const LauncherConsole kConsoles[] = {
    {"psx", "PlayStation", 1, 0, nullptr, 0, {nullptr, nullptr}},
    {"n64", "Nintendo 64", 0, 0, nullptr, 0, {nullptr, nullptr}},
    {"snes", "Super Nintendo", 0, 1, nullptr, 0, {nullptr, nullptr}},
    {"nes", "Nintendo Entertainment System", 0, 0, nullptr, 0, {nullptr, nullptr}},
    {"genesis", "Genesis", 0, 0, nullptr, 0, {nullptr, nullptr}},
    {"gb", "Game Boy", 0, 0, nullptr, 0, {nullptr, nullptr}},
    {"gbc", "Game Boy Color", 0, 0, nullptr, 0, {nullptr, nullptr}},
    {"gba", "Game Boy Advance", 0, 0, nullptr, 0, {nullptr, nullptr}},
};

const LauncherConsole* console_by_code(const char* code) {
  // A null or empty code matches no console.
  if (!code || !*code) return nullptr;
  for (const LauncherConsole& c : kConsoles)
    if (ini::iequals(c.code, code)) return &c;
  return nullptr;
}

}  // namespace

// Tries three things in order: the game's platform code, then a game that
// launcher_settings_supported accepts maps to "snes", then a system name of "PLAYSTATION" in any
// case maps to "psx". Anything else, or a null game, gives null.
const LauncherConsole* console_for_game(const RecompLauncherCGame* game) {
  if (!game) return nullptr;
  if (const LauncherConsole* c = console_by_code(game->platform_code)) return c;
  if (launcher_settings_supported(game)) return console_by_code("snes");
  if (game->system_name && ini::iequals(game->system_name, "PLAYSTATION")) return console_by_code("psx");
  return nullptr;
}

// Does nothing when dst is null or size is 0; a null src is copied as empty text.
void copy_text(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return;
  ini::copy_cut(dst, size, src ? std::string_view(src) : std::string_view());
}

}  // namespace tesselui

using namespace tesselui;

extern "C" {

LauncherModel* launcher_model_create(void) {
  // calloc zeroes every field. automap_index is the one field that starts at -1, set the same way
  // in init.
  auto* m = static_cast<LauncherModel*>(std::calloc(1, sizeof(LauncherModel)));
  if (m) m->automap_index = -1;
  return m;
}

void launcher_model_destroy(LauncherModel* model) {
  setup_jobs_detach(model);
  std::free(model);
}

void launcher_model_init(LauncherModel* model, const RecompLauncherCSettings* settings,
                         const RecompLauncherCGame* game, const char* rom_path) {
  if (!model) return;
  // The jobs are detached before the memset, which would otherwise erase the model's record of
  // them.
  setup_jobs_detach(model);  // a fresh state owns no job
  std::memset(model, 0, sizeof *model);
  model->automap_index = -1;
  // The settings are copied by value; with null settings they stay zeroed. The game is kept only
  // as a pointer, so later changes to it show through the model.
  if (settings) model->settings = *settings;
  model->game = game;
  model->console = console_for_game(game);
  model->is_snes = launcher_settings_supported(game);
  model->netplay_available = game && game->netplay;
  model->mods_ready_to_check = game && game->mods;
  repair_settings(model);
  select_initial_rom(model, rom_path);
  launcher_model_netplay_init(model);
  launcher_model_wizard_open_if_needed(model);
}

void launcher_model_commit(LauncherModel* model, RecompLauncherCSettings* settings_out) {
  if (!model) return;
  // The settings are handed back first, then the ROM is remembered; the test shows the
  // remembered-ROM file appearing in the program folder.
  if (settings_out) *settings_out = model->settings;
  remember_rom(model);
}

RecompLauncherCSettings* launcher_model_settings(LauncherModel* model) { return model ? &model->settings : nullptr; }

void launcher_model_set_view(LauncherModel* model, int view) {
  // A view outside 0 to LAUNCHER_VIEW_SETUP is ignored and the current view stays.
  if (!model || view < 0 || view > LAUNCHER_VIEW_SETUP) return;
  const bool netplay_view = launcher_model_is_netplay_view(view);
  // Netplay turns on only when entering a netplay view while it is available and not yet active,
  // and it turns off only on returning home. Moving between views in any other way calls no hook.
  if (netplay_view && model->netplay_available && !model->netplay_active) {
    model->netplay_active = 1;
    if (model->netplay_activity_hook) model->netplay_activity_hook(model, 1);
  } else if (view == LAUNCHER_VIEW_HOME && model->netplay_active) {
    // The hook is called with 0 while netplay_active is still 1; the flag is cleared afterwards.
    if (model->netplay_activity_hook) model->netplay_activity_hook(model, 0);
    model->netplay_active = 0;
  }
  // The status line is emptied only when leaving the netplay view itself, not when moving between
  // other views.
  if (model->view == LAUNCHER_VIEW_NETPLAY && view != LAUNCHER_VIEW_NETPLAY) model->netplay_status[0] = '\0';
  model->view = view;
  model->setup_wizard = view == LAUNCHER_VIEW_SETUP;  // nothing is remembered while it runs
}

int launcher_model_view(const LauncherModel* model) { return model ? model->view : 0; }
void launcher_model_set_action(LauncherModel* model, int action) {
  if (model) model->action = action;
}
int launcher_model_action(const LauncherModel* model) { return model ? model->action : 0; }
int launcher_model_can_launch(const LauncherModel* model) {
  // A ROM must be both selected and openable.
  return model && model->rom.rom_selected && !model->rom.rom_unopenable;
}

}  // extern "C"
