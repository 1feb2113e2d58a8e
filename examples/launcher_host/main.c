/* A host game in plain C that shows the launcher window before it starts:
 * it describes a Game Boy Advance game (the demo ROM's SHA-1 is its
 * identity), offers every settings choice, a ROM patch with a cache folder,
 * mods that take about a second to prepare, assist tools and credits, then
 * prints what the user chose.
 *
 *   launcher_host [ROM_PATH]
 *
 * Files (settings, window size, patch cache) live in the current folder.
 * LAUNCHER_HOST_MOD_FAIL=1 makes the mod preparation fail;
 * LAUNCHER_HOST_MOD_PASSES=N makes the mods ready only after N preparations
 * (a mod manager that found updates); LAUNCHER_HOST_MOD_MS=N makes one
 * preparation take N milliseconds (1000 by default);
 * LAUNCHER_HOST_RESUME=1 opens the launcher as over a running game;
 * LAUNCHER_HOST_ROM_CFG names the file that remembers the ROM (a path puts
 * it there instead of beside the program). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <tesselui/launcher_settings.h>
#include <tesselui/launcher_window.h>

#ifndef THV_DEMO_ROM_SHA1
#error "THV_DEMO_ROM_SHA1 must name the demo ROM's SHA-1"
#endif

typedef struct Mods {
  char prepared_for[1024]; /* the ROM the mods were last prepared for */
  int fail;
  int prepare_calls;
  int passes; /* preparations needed before the mods are ready */
  long prepare_ms;
} Mods;

static const char* const kRomSha1[] = {THV_DEMO_ROM_SHA1};
static const char* const kRendererIds[] = {"software", "opengl", "vulkan"};
static const char* const kRendererLabels[] = {"Software", "OpenGL", "Vulkan"};
static const int32_t kTextureFilters[] = {0, 1, 2};
static const char* const kTextureFilterLabels[] = {"Nearest", "Bilinear", "xBRZ"};
static const int32_t kResolutions[] = {1, 2, 3, 4};
static const char* const kResolutionLabels[] = {"Native (240p)", "2x (480p)", "3x (720p)", "4x (960p)"};
static const char* const kLanguages[] = {"English", "Deutsch", "Fran\xc3\xa7" "ais", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"};
static const char* const kLayouts[] = {"Single screen", "Picture in picture"};
static const char* const kAssistTools[] = {"Check save files", "Clear the shader cache"};

static void sleep_ms(long ms) {
  struct timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000L;
  nanosleep(&t, NULL);
}

static int mods_status(void* user_data, const char* rom_path) {
  const Mods* m = (const Mods*)user_data;
  return strcmp(m->prepared_for, rom_path) == 0 && m->prepare_calls >= m->passes ? 1 : 0;
}

static int64_t mods_revision(void* user_data, int reserved) {
  (void)user_data;
  (void)reserved;
  return 1;
}

static int mods_prepare(void* user_data, const char* rom_path) {
  Mods* m = (Mods*)user_data;
  m->prepare_calls++;
  sleep_ms(m->prepare_ms);  /* unpacking the mod pack */
  if (m->fail) return 0;
  snprintf(m->prepared_for, sizeof m->prepared_for, "%s", rom_path);
  return 1;
}

static const char* mods_last_error(void* user_data) {
  const Mods* m = (const Mods*)user_data;
  return m->fail ? "The demo mod pack could not be unpacked." : NULL;
}

static void quality_apply(void* user_data, int32_t preset, RecompLauncherCSettings* s) {
  (void)user_data;
  s->internal_resolution = preset;
  s->supersampling = preset > 2 ? 2 : 1;
  s->anti_aliasing = preset >= 3 ? 4 : 0;
  s->texture_filter = preset >= 2 ? 1 : 0;
}

static int32_t quality_detect(void* user_data) {
  (void)user_data;
  return 3;
}

static int32_t assist_run(void* user_data, int32_t index, char* message, int32_t size) {
  (void)user_data;
  snprintf(message, (size_t)size, "%s", index == 0 ? "All save files are readable." : "The shader cache is empty.");
  return 1;
}

static void defaults(RecompLauncherCSettings* s) {
  memset(s, 0, sizeof *s);
  s->output_method = 2;
  s->window_scale = 3;
  s->audio_enabled = 1;
  s->audio_frequency = 48000;
  s->volume = 80;
  s->input_source_p1 = RECOMP_LAUNCHER_INPUT_KEYBOARD;
  s->deadzone_p1 = s->deadzone_p2 = 15;
  s->rewind_depth = 100;
  s->rewind_interval = 4;
  s->vsync_mode = 1;
  s->window_width = 1280;
  s->supersampling = 1;
  s->internal_resolution = 2;
  s->fmv_filter = 2;
  s->scanline_strength = 50;
  s->renderer_index = 1;
  snprintf(s->renderer, sizeof s->renderer, "%s", "opengl");
}

int main(int argc, char** argv) {
  const char* rom = argc > 1 ? argv[1] : NULL;
  mkdir("patch_cache", 0755);

  Mods mods;
  memset(&mods, 0, sizeof mods);
  mods.fail = getenv("LAUNCHER_HOST_MOD_FAIL") && strcmp(getenv("LAUNCHER_HOST_MOD_FAIL"), "1") == 0;
  mods.passes = getenv("LAUNCHER_HOST_MOD_PASSES") ? atoi(getenv("LAUNCHER_HOST_MOD_PASSES")) : 1;
  mods.prepare_ms = getenv("LAUNCHER_HOST_MOD_MS") ? atol(getenv("LAUNCHER_HOST_MOD_MS")) : 1000;
  RecompLauncherCModCallbacks mod_table;
  memset(&mod_table, 0, sizeof mod_table);
  mod_table.user_data = &mods;
  mod_table.offer_status_check = 1;
  mod_table.status = mods_status;
  mod_table.revision = mods_revision;
  mod_table.prepare = mods_prepare;
  mod_table.last_error = mods_last_error;

  RecompLauncherCSettings factory;
  defaults(&factory);

  RecompLauncherCGame game;
  memset(&game, 0, sizeof game);
  game.system_name = "GAME BOY ADVANCE";
  game.platform_code = "GBA";
  game.settings_path = "launcher_host.ini";
  game.mods = &mod_table;
  game.offer_renderer = game.offer_rewind = game.offer_vsync = game.offer_shader = 1;
  game.offer_frame_blend = game.offer_run_ahead = game.offer_display_aspect = 1;
  game.offer_scaling_filter = game.offer_affine_filter = game.offer_widescreen = 1;
  game.offer_adaptive_view = game.offer_fmv_filter = game.offer_scanlines = 1;
  game.renderer_ids = kRendererIds;
  game.renderer_labels = kRendererLabels;
  game.renderer_count = 3;
  game.texture_filter_values = kTextureFilters;
  game.texture_filter_labels = kTextureFilterLabels;
  game.texture_filter_count = 3;
  game.internal_resolution_values = kResolutions;
  game.internal_resolution_labels = kResolutionLabels;
  game.internal_resolution_count = 4;
  game.internal_resolution_note = "Higher resolutions need a faster graphics card.";
  game.language_names = kLanguages;
  game.language_count = 4;
  game.display_layout_names = kLayouts;
  game.display_layout_count = 2;
  game.quality_presets = 0x1E; /* Low to Ultra */
  game.quality_apply = quality_apply;
  game.quality_detect = quality_detect;
  game.default_settings = &factory;
  game.rom_sha1 = kRomSha1;
  game.rom_sha1_count = 1;
  game.offer_rom_patch = 1;
  game.patch_cache_dir = "patch_cache";
  game.rom_cache_name = getenv("LAUNCHER_HOST_ROM_CFG") ? getenv("LAUNCHER_HOST_ROM_CFG") : "launcher_host_rom.cfg";
  game.game_title = "Thornvale";
  game.credits =
      "Thornvale - a native build of a Game Boy Advance adventure.\n\n"
      "Recompilation, launcher and tools: the Thornvale team.\n"
      "Thanks to everyone who tested the early builds.";
  game.resume_mode = getenv("LAUNCHER_HOST_RESUME") && strcmp(getenv("LAUNCHER_HOST_RESUME"), "1") == 0;
  game.assist_tool_names = kAssistTools;
  game.assist_tool_count = 2;
  game.assist_tool_run = assist_run;

  RecompLauncherCSettings settings = factory;
  /* A stale match from an earlier run: quitting must clear it. */
  settings.netplay_session.valid = 1;
  settings.netplay_session.session = 99;

  char chosen[1024] = "";
  const int result =
      recomp_launcher_run_window("Thornvale", &settings, &game, NULL, rom, chosen, sizeof chosen);
  printf("launcher result: %d\n", result);
  printf("rom: %s\n", chosen);
  printf("mods prepared: %d\n", mods.prepare_calls);
  printf("netplay session: %d\n", (int)settings.netplay_session.valid);
  printf("volume: %d\n", (int)settings.volume);
  return result;
}
