// The bindings loader's C entry points on the launcher model: the model
// hands its bindings record and what the game says about its console.
#include "input/bindings.h"
#include "model/launcher_model_c.h"
#include "tesselui/launcher_binds.h"

namespace {

const char* console_code(const LauncherModel* m) {
  return (m && m->console && m->console->code) ? m->console->code : "";
}

}  // namespace

extern "C" {

void launcher_binds_load(LauncherModel* model, const char* settings_path, const char* input_path) {
  tesselui::ZapperInSettings zapper;
  if (model && model->game && model->game->nes_zapper_in_settings)
    zapper = {true, model->settings.nes_zapper_mouse, model->settings.nes_zapper_crosshair};
  tesselui::bindings_load(model ? &model->binds : nullptr, console_code(model), zapper, settings_path, input_path);
}

void launcher_binds_hydrate_psx_pad_names(LauncherModel* model) {
  if (model) tesselui::bindings_name_psx_pads(&model->binds, console_code(model));
}

void launcher_binds_set_hotkey(LauncherModel* model, int index, int key, int modifiers) {
  if (model) tesselui::bindings_set_hotkey(&model->binds, index, key, modifiers);
}

}  // extern "C"
