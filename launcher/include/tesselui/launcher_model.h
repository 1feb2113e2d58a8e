/* The launcher window's model: an editable copy of the host's settings, the
 * game record's offers, the user's ROM and patch, and the window's view and
 * chosen action. The window's pages call these operations; every one of
 * them accepts a null model and then does nothing or returns 0 / "".
 *
 * Labels are constant texts or texts in a buffer of this module, valid until
 * the next call of the same label operation. A choice that the game record
 * does not offer makes its operations do nothing. */
#ifndef TESSELUI_LAUNCHER_MODEL_H
#define TESSELUI_LAUNCHER_MODEL_H

#include <stdint.h>

#include "tesselui/launcher_settings.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LauncherModel LauncherModel;

/* Views of the launcher window. */
enum {
  LAUNCHER_VIEW_HOME = 0,
  LAUNCHER_VIEW_SETTINGS = 1,
  LAUNCHER_VIEW_CONTROLLERS = 2,
  LAUNCHER_VIEW_NETPLAY = 3,
  LAUNCHER_VIEW_MODS = 4,
  LAUNCHER_VIEW_ASSIST = 5,
  LAUNCHER_VIEW_CREDITS = 6,
  LAUNCHER_VIEW_LOBBY = 7,
  LAUNCHER_VIEW_NETPLAY_MODE = 8,
  LAUNCHER_VIEW_LOBBY_SERVER = 9,
  LAUNCHER_VIEW_SETUP = 10 /* the setup wizard */
};

/* The user's choice. */
enum {
  LAUNCHER_ACTION_NONE = 0,
  LAUNCHER_ACTION_PLAY = 1,
  LAUNCHER_ACTION_QUIT = 2,
  LAUNCHER_ACTION_RELAUNCH = 3
};

/* ---- Life cycle ---- */

/* A zeroed model (null when memory runs out); free it with _destroy. */
LauncherModel* launcher_model_create(void);
void launcher_model_destroy(LauncherModel* model);

/* Builds the model: copies settings (may be null) and keeps game (may be
 * null; it must outlive the model), repairs out-of-range settings, settles
 * the renderer and selects the ROM (rom_path when it opens, else the
 * remembered one). */
void launcher_model_init(LauncherModel* model, const RecompLauncherCSettings* settings,
                         const RecompLauncherCGame* game, const char* rom_path);

/* Copies the model's settings into settings_out (may be null), then
 * remembers a recognised ROM for the next start. */
void launcher_model_commit(LauncherModel* model, RecompLauncherCSettings* settings_out);

/* The model's settings copy (for the settings file's snapshot and save). */
RecompLauncherCSettings* launcher_model_settings(LauncherModel* model);

/* ---- View and action ---- */
void launcher_model_set_view(LauncherModel* model, int view); /* ignores values above 10 */
int launcher_model_view(const LauncherModel* model);
void launcher_model_set_action(LauncherModel* model, int action);
int launcher_model_action(const LauncherModel* model);
/* 1 when PLAY may start the game: a ROM is selected and opens as a file. */
int launcher_model_can_launch(const LauncherModel* model);

/* ---- Toggles (each returns the new value) ---- */
int launcher_model_toggle_filter(LauncherModel* model);
int launcher_model_toggle_affine_filter(LauncherModel* model);
int launcher_model_toggle_frame_blend(LauncherModel* model);
int launcher_model_toggle_widescreen(LauncherModel* model);
int launcher_model_toggle_adaptive_view(LauncherModel* model);
int launcher_model_toggle_frame_interp(LauncherModel* model);
int launcher_model_toggle_spu_hq(LauncherModel* model);
int launcher_model_toggle_rewind_enabled(LauncherModel* model);
int launcher_model_toggle_skip_fmv(LauncherModel* model);
int launcher_model_toggle_turbo_loads(LauncherModel* model);
int launcher_model_toggle_geometry_correction(LauncherModel* model);
int launcher_model_toggle_perspective_texturing(LauncherModel* model);
int launcher_model_toggle_fullscreen(LauncherModel* model);
int launcher_model_toggle_vsync(LauncherModel* model);
int launcher_model_toggle_scanlines(LauncherModel* model);

/* ---- Cycles and labels ---- */
void launcher_model_cycle_scale(LauncherModel* model);
const char* launcher_model_scale_label(const LauncherModel* model);
void launcher_model_cycle_scaling_filter(LauncherModel* model);
const char* launcher_model_scaling_filter_label(const LauncherModel* model);
void launcher_model_cycle_window_size(LauncherModel* model);
const char* launcher_model_window_size_label(const LauncherModel* model);
void launcher_model_cycle_freq(LauncherModel* model);
const char* launcher_model_freq_label(const LauncherModel* model);
void launcher_model_cycle_supersampling(LauncherModel* model);
const char* launcher_model_supersampling_label(const LauncherModel* model);
void launcher_model_cycle_aa(LauncherModel* model);
const char* launcher_model_aa_label(const LauncherModel* model);
void launcher_model_cycle_fmv_filter(LauncherModel* model);
const char* launcher_model_fmv_filter_label(const LauncherModel* model);
void launcher_model_cycle_screen_kind(LauncherModel* model);
const char* launcher_model_screen_kind_label(const LauncherModel* model);
void launcher_model_cycle_interp_fps(LauncherModel* model);
const char* launcher_model_interp_fps_label(const LauncherModel* model);
void launcher_model_cycle_rewind_depth(LauncherModel* model);
const char* launcher_model_rewind_depth_label(const LauncherModel* model);
void launcher_model_cycle_rewind_interval(LauncherModel* model);
const char* launcher_model_rewind_interval_label(const LauncherModel* model);
void launcher_model_cycle_vsync(LauncherModel* model);
const char* launcher_model_vsync_label(const LauncherModel* model);
void launcher_model_cycle_fullscreen(LauncherModel* model);
const char* launcher_model_fullscreen_label(const LauncherModel* model);
void launcher_model_cycle_language(LauncherModel* model);
const char* launcher_model_language_label(const LauncherModel* model);
void launcher_model_cycle_deadzone_pct(LauncherModel* model);
const char* launcher_model_deadzone_pct_label(const LauncherModel* model);
void launcher_model_cycle_display_layout(LauncherModel* model);
const char* launcher_model_display_layout_label(const LauncherModel* model);

/* ---- Setters ---- */
void launcher_model_set_scale(LauncherModel* model, int scale);             /* held within 1..6 */
void launcher_model_set_fullscreen(LauncherModel* model, int mode);         /* held within 0..2 */
void launcher_model_set_run_ahead(LauncherModel* model, int frames);        /* held within 0..4 */
void launcher_model_set_vsync(LauncherModel* model, int mode);              /* 1..3 only */
void launcher_model_set_scanline_strength_pct(LauncherModel* model, int pct); /* held within 1..100 */
int launcher_model_scanline_strength_pct(const LauncherModel* model);      /* 50 when out of range */
void launcher_model_volume_delta(LauncherModel* model, int delta);          /* held within 0..100 */
int launcher_model_ws_cells_delta(LauncherModel* model, int delta);         /* the new count, 1..16 */
const char* launcher_model_ws_cells_label(const LauncherModel* model);

/* ---- Texture filter ---- */
void launcher_model_toggle_texture_filter(LauncherModel* model);
const char* launcher_model_texture_filter_label(const LauncherModel* model);
int launcher_model_normalize_texture_filter(const LauncherModel* model, int value);

/* ---- Internal resolution ---- */
int launcher_model_internal_resolution_offered(const LauncherModel* model);
int launcher_model_internal_resolution_count(const LauncherModel* model);
const char* launcher_model_internal_resolution_label_at(const LauncherModel* model, int index);
int launcher_model_internal_resolution_index(const LauncherModel* model); /* -1 when not listed */
const char* launcher_model_internal_resolution_label(const LauncherModel* model);
void launcher_model_set_internal_resolution(LauncherModel* model, int index);
void launcher_model_apply_internal_resolution_settings(LauncherModel* model);
const char* launcher_model_internal_resolution_note(const LauncherModel* model);

/* ---- Renderer ---- */
int launcher_model_renderer_count(const LauncherModel* model);
void launcher_model_toggle_renderer(LauncherModel* model);
void launcher_model_set_renderer(LauncherModel* model, int index);
void launcher_model_set_renderer_id(LauncherModel* model, const char* id);
const char* launcher_model_renderer_label(const LauncherModel* model);
const char* launcher_model_renderer_label_at(const LauncherModel* model, int index);
void launcher_model_apply_renderer_settings(LauncherModel* model);

/* ---- Quality presets (1 Low, 2 Medium, 3 High, 4 Ultra, 5 Custom) ---- */
int launcher_model_quality_offered(const LauncherModel* model, int preset);
void launcher_model_quality_select(LauncherModel* model, int preset);
void launcher_model_quality_redetect(LauncherModel* model);
void launcher_model_quality_track(LauncherModel* model); /* once per frame */
int launcher_model_quality_current(const LauncherModel* model);
const char* launcher_model_quality_label(int preset);

/* ---- Restore defaults and skip on boot (confirmation requests) ---- */
int launcher_model_defaults_offered(const LauncherModel* model);
void launcher_model_request_restore_defaults(LauncherModel* model);
void launcher_model_cancel_restore_defaults(LauncherModel* model);
void launcher_model_restore_defaults(LauncherModel* model);
int launcher_model_restore_defaults_requested(const LauncherModel* model);
void launcher_model_request_skip_toggle(LauncherModel* model);
void launcher_model_skip_cancel(LauncherModel* model);
void launcher_model_skip_confirm(LauncherModel* model);
int launcher_model_skip_requested(const LauncherModel* model);

/* ---- Shader ---- */
void launcher_model_set_shader_path(LauncherModel* model, const char* path);
void launcher_model_clear_shader_path(LauncherModel* model);

/* ---- ROM identity and patch ---- */
void launcher_model_set_rom(LauncherModel* model, const char* path); /* null or "" clears */
const char* launcher_model_rom_path(const LauncherModel* model);
/* The prepared patched copy when there is one, else the ROM path. */
const char* launcher_model_effective_rom_path(const LauncherModel* model);
int launcher_model_rom_verified(const LauncherModel* model);
/* The game panel's verdict: "ROM verified", "ROM not recognized", "No ROM
 * loaded" with the game's media noun. */
const char* launcher_model_rom_verdict(const LauncherModel* model);
void launcher_model_set_rom_patch(LauncherModel* model, const char* patch_path);
void launcher_model_clear_rom_patch(LauncherModel* model);
void launcher_model_toggle_rom_patch(LauncherModel* model);
/* 1 when the game may start (no patch wanted, or the patched copy is
 * ready); 0 with the reason in the patch status. */
int launcher_model_prepare_rom_patch(LauncherModel* model);
const char* launcher_model_patch_status(const LauncherModel* model);
/* The question of the MSU-1 offer: the game's prompt or the default. */
const char* launcher_model_msu1_prompt(const LauncherModel* model);
void launcher_model_apply_msu1_patch(LauncherModel* model);
void launcher_model_skip_msu1_patch(LauncherModel* model);

#ifdef __cplusplus
}
#endif

#endif
