// The bindings loader's C entry points on the launcher model: the model
// hands its bindings record and what the game says about its console.
#include "input/bindings.h"
#include "model/record.h"
#include "tesselui/launcher_binds.h"

namespace {

// Gives an empty string when the model, its console or the console's code is missing, so the
// loaders never receive a null code.
const char* console_code(const LauncherModel* m) {
  return (m && m->console && m->console->code) ? m->console->code : "";
}

}  // namespace

extern "C" {

void launcher_binds_load(LauncherModel* model, const char* settings_path, const char* input_path) {
  // The default-constructed value stands unless the game keeps its Zapper options in the settings
  // record. In that case it carries true plus the settings' mouse and crosshair values.
  tesselui::ZapperInSettings zapper;
  if (model && model->game && model->game->nes_zapper_in_settings)
    zapper = {true, model->settings.nes_zapper_mouse, model->settings.nes_zapper_crosshair};
  // A null model still reaches the loader with a null record and an empty console code.
  tesselui::bindings_load(model ? &model->binds : nullptr, console_code(model), zapper, settings_path, input_path);
}

void launcher_binds_hydrate_psx_pad_names(LauncherModel* model) {
  if (model) tesselui::bindings_name_psx_pads(&model->binds, console_code(model));
}

void launcher_binds_set_hotkey(LauncherModel* model, int index, int key, int modifiers) {
  if (model) tesselui::bindings_set_hotkey(&model->binds, index, key, modifiers);
}

}  // extern "C"

extern "C" {

void launcher_binds_sync_psx_pad_sources(LauncherModel* model, const LauncherPolledPad* pads, int count) {
  if (!model) return;
  tesselui::bindings_sync_psx_ports(&model->binds, &model->settings, console_code(model), pads, count);
  // Names are filled in again after the ports are synced, so they match the sources just chosen.
  launcher_binds_hydrate_psx_pad_names(model);
}

void launcher_binds_hydrate_snes_pad_names(LauncherModel* model, const LauncherPolledPad* pads, int count) {
  if (model) tesselui::bindings_follow_snes_pads(&model->binds, &model->settings, console_code(model), pads, count);
}

void launcher_binds_prepare_psx_launch(LauncherModel* model, const LauncherPolledPad* pads, int count) {
  if (!model) return;
  tesselui::bindings_prepare_psx_launch(&model->binds, &model->settings, console_code(model), pads, count);
  // The PSX pad names are refilled here too, for the ports the launch preparation settled.
  launcher_binds_hydrate_psx_pad_names(model);
}

int launcher_binds_capture_pad_button(LauncherModel* model, int player, int input, const LauncherPolledPad* pad,
                                      int sdl_button) {
  // A null model reports 0 without calling the capture.
  if (!model) return 0;
  return tesselui::bindings_capture_pad(&model->binds, &model->settings, console_code(model), player, input, pad,
                                        sdl_button);
}

void launcher_binds_pad_text(const LauncherModel* model, int player, int input, char* out, int size) {
  // Out is emptied first, so a null model still leaves an empty string there.
  if (out && size > 0) out[0] = '\0';
  if (model) tesselui::bindings_pad_text(&model->binds, console_code(model), player, input, out, size);
}

}  // extern "C"
