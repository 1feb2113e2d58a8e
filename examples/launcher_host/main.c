/* A host game in plain C that shows the launcher window before it starts:
 * it describes a Game Boy Advance game (the demo ROM's SHA-1 is its
 * identity), offers every settings choice, a ROM patch with a cache folder,
 * mods that take about a second to prepare, assist tools and credits, then
 * prints what the user chose.
 *
 *   launcher_host [ROM_PATH]
 *
 * Files (settings, window size, patch cache) live in the current folder; the
 * settings are read from launcher_host.ini before the window opens and the
 * ones the user changed are written back after it closes (host_settings.c).
 * The launcher's Setup page runs stand-in setup steps (host_setup.c).
 * LAUNCHER_HOST_* environment switches change the host for tests and
 * pictures (host_switches.h). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tesselui/digest.h>
#include <tesselui/launcher_settings.h>
#include <tesselui/launcher_window.h>

#include "host_settings.h"
#include "host_setup.h"
#include "host_switches.h"
#include "lan_netplay.h"

#ifndef THV_DEMO_ROM_SHA1
#error "THV_DEMO_ROM_SHA1 must name the demo ROM's SHA-1"
#endif

typedef struct Mods {
  char asked_for[1024];    /* the ROM the launcher last asked about */
  char prepared_for[1024]; /* the ROM the mods were last prepared for */
  char verified_path[1024]; /* the ROM last checked against the game's identity */
  int verified;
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

static int mods_status(void* user_data, const char* rom_path) {
  Mods* m = (Mods*)user_data;
  snprintf(m->asked_for, sizeof m->asked_for, "%s", rom_path);
  return strcmp(m->prepared_for, rom_path) == 0 && m->prepare_calls >= m->passes ? 1 : 0;
}

static int64_t mods_revision(void* user_data, int reserved) {
  (void)user_data;
  (void)reserved;
  return 1;
}

/* Runs on the launcher's mod worker; the launcher draws no netplay page
 * (which asks the readiness below) while it runs. */
static int mods_prepare(void* user_data, const char* rom_path) {
  Mods* m = (Mods*)user_data;
  m->prepare_calls++;
  host_sleep_ms(m->prepare_ms);  /* unpacking the mod pack */
  if (m->fail) return 0;
  snprintf(m->prepared_for, sizeof m->prepared_for, "%s", rom_path);
  return 1;
}

static const char* mods_last_error(void* user_data) {
  const Mods* m = (const Mods*)user_data;
  return m->fail ? "The demo mod pack could not be unpacked." : NULL;
}

/* 1 when the file's SHA-1 is the game's identity. */
static int rom_is_the_game(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  char* data = NULL;
  size_t size = 0, cap = 0;
  for (;;) {
    if (size == cap) {
      cap = cap ? cap * 2 : 1 << 20;
      if (cap > (64u << 20)) break; /* far beyond any GBA ROM */
      char* grown = (char*)realloc(data, cap);
      if (!grown) break;
      data = grown;
    }
    const size_t n = fread(data + size, 1, cap - size, f);
    size += n;
    if (n == 0) break;
  }
  const int whole = feof(f) && !ferror(f);
  fclose(f);
  uint8_t digest[20];
  char hex[41];
  tesselui_sha1_compute(data, size, digest);
  tesselui_sha1_hex(digest, hex);
  free(data);
  if (!whole) return 0;
  for (size_t i = 0; i < sizeof kRomSha1 / sizeof kRomSha1[0]; ++i)
    if (strcmp(hex, kRomSha1[i]) == 0) return 1;
  return 0;
}

/* This machine's netplay readiness: the ROM the launcher last asked the
 * mods about is the game's own, and the mods are prepared for it. */
static int netplay_ready(void* user_data) {
  Mods* m = (Mods*)user_data;
  if (!m->asked_for[0] || strcmp(m->asked_for, m->prepared_for) != 0 || m->prepare_calls < m->passes) return 0;
  if (strcmp(m->verified_path, m->asked_for) != 0) {
    snprintf(m->verified_path, sizeof m->verified_path, "%s", m->asked_for);
    m->verified = rom_is_the_game(m->asked_for);
  }
  return m->verified;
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

static void mods_init(Mods* mods, const HostSwitches* sw) {
  memset(mods, 0, sizeof *mods);
  mods->fail = sw->mod_fail;
  mods->passes = sw->mod_passes;
  mods->prepare_ms = sw->mod_ms;
}

static void mod_callbacks(RecompLauncherCModCallbacks* table, Mods* mods) {
  memset(table, 0, sizeof *table);
  table->user_data = mods;
  table->offer_status_check = 1;
  table->status = mods_status;
  table->revision = mods_revision;
  table->prepare = mods_prepare;
  table->last_error = mods_last_error;
}

/* The game as the launcher shows it: identity, every settings choice, the
 * ROM patch, quality presets, assist tools and credits. */
static void describe_game(RecompLauncherCGame* game, const HostSwitches* sw, RecompLauncherCModCallbacks* mods,
                          const RecompLauncherCSettings* factory) {
  memset(game, 0, sizeof *game);
  game->system_name = "GAME BOY ADVANCE";
  game->platform_code = "GBA";
  game->settings_path = kHostSettingsFile;
  game->mods = mods;
  game->offer_renderer = game->offer_rewind = game->offer_vsync = game->offer_shader = 1;
  game->offer_frame_blend = game->offer_run_ahead = game->offer_display_aspect = 1;
  game->offer_scaling_filter = game->offer_affine_filter = game->offer_widescreen = 1;
  game->offer_adaptive_view = game->offer_fmv_filter = game->offer_scanlines = 1;
  game->renderer_ids = kRendererIds;
  game->renderer_labels = kRendererLabels;
  game->renderer_count = 3;
  game->texture_filter_values = kTextureFilters;
  game->texture_filter_labels = kTextureFilterLabels;
  game->texture_filter_count = 3;
  game->internal_resolution_values = kResolutions;
  game->internal_resolution_labels = kResolutionLabels;
  game->internal_resolution_count = 4;
  game->internal_resolution_note = "Higher resolutions need a faster graphics card.";
  game->language_names = kLanguages;
  game->language_count = 4;
  game->display_layout_names = kLayouts;
  game->display_layout_count = 2;
  game->quality_presets = 0x1E; /* Low to Ultra */
  game->quality_apply = quality_apply;
  game->quality_detect = quality_detect;
  game->default_settings = factory;
  game->rom_sha1 = kRomSha1;
  game->rom_sha1_count = 1;
  game->offer_rom_patch = 1;
  game->patch_cache_dir = "patch_cache";
  game->rom_cache_name = sw->rom_cfg;
  game->game_title = sw->title;
  game->credits =
      "Thornvale - a native build of a Game Boy Advance adventure.\n\n"
      "Recompilation, launcher and tools: the Thornvale team.\n"
      "Thanks to everyone who tested the early builds.";
  game->resume_mode = sw->resume;
  game->assist_tool_names = kAssistTools;
  game->assist_tool_count = 2;
  game->assist_tool_run = assist_run;
}

/* The LAN lobby layer, ready when this machine is (netplay_ready). */
static LanNetplay* open_lan(const HostSwitches* sw, Mods* mods) {
  LanNetplay* lan = lan_netplay_create(sw->player);
  if (!lan) return NULL;
  lan_netplay_set_ready_fn(lan, netplay_ready, mods);
  if (sw->has_peer_timeout) lan_netplay_set_peer_timeout(lan, sw->peer_timeout_ms);
  lan_netplay_log_frames(lan, sw->frame_log);
  return lan;
}

/* What the user chose, one "name: value" line each, for the tests and the
 * demo scripts. */
static void print_outcome(int result, const char* chosen, const Mods* mods, const RecompLauncherCSettings* settings,
                          LanNetplay* lan) {
  printf("launcher result: %d\n", result);
  printf("rom: %s\n", chosen);
  printf("mods prepared: %d\n", mods->prepare_calls);
  printf("netplay session: %d\n", (int)settings->netplay_session.valid);
  if (settings->netplay_session.valid)
    printf("netplay match: session %u slot %d players %d delay %d\n", settings->netplay_session.session,
           (int)settings->netplay_session.local_slot, (int)settings->netplay_session.player_count,
           (int)settings->netplay_session.input_delay);
  unsigned long received = 0, refused = 0;
  lan_netplay_counts(lan, &received, &refused);
  printf("netplay datagrams: %lu received, %lu refused\n", received, refused);
}

/* The launcher built a new game program: this process becomes it, with the
 * chosen ROM. Returns only when it cannot. */
static int become_rebuilt_game(char* chosen) {
  char exe[512];
  if (!recomp_launcher_relaunch_exe(exe, sizeof exe)) {
    printf("relaunch: no program was built\n");
    return 1;
  }
  printf("relaunch: %s\n", exe);
  fflush(stdout);
  char* const args[] = {exe, chosen, NULL};
  execv(exe, args);
  fprintf(stderr, "cannot start %s\n", exe);
  return 1;
}

int main(int argc, char** argv) {
  const char* rom = argc > 1 ? argv[1] : NULL;
  HostSwitches sw;
  host_switches_read(&sw);
  mkdir("patch_cache", 0755);

  Mods mods;
  mods_init(&mods, &sw);
  RecompLauncherCModCallbacks mod_table;
  mod_callbacks(&mod_table, &mods);
  RecompLauncherCSettings factory;
  host_settings_defaults(&factory);
  RecompLauncherCGame game;
  describe_game(&game, &sw, &mod_table, &factory);
  Setup setup;
  host_setup_init(&setup, &sw);
  host_setup_offer(&game, &setup, sw.all_steps);
  LanNetplay* lan = open_lan(&sw, &mods);
  if (!lan) return 1;
  RecompLauncherCNetplayCallbacks netplay;
  lan_netplay_callbacks(lan, &netplay);
  game.netplay = &netplay;

  RecompLauncherCSettings settings = factory;
  host_plant_stale_match(&settings);
  host_settings_load(&settings);
  const RecompLauncherCSettings loaded = settings;

  char chosen[1024] = "";
  const int result = recomp_launcher_run_window("Thornvale", &settings, &game, NULL, rom, chosen, sizeof chosen);
  host_settings_save(&settings, &loaded);
  print_outcome(result, chosen, &mods, &settings, lan);
  lan_netplay_destroy(lan);
  printf("volume: %d\n", (int)settings.volume);
  if (result == RECOMP_LAUNCHER_RELAUNCH) return become_rebuilt_game(chosen);
  return result;
}
