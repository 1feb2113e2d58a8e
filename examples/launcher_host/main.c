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
 * ones the user changed are written back after it closes.
 * LAUNCHER_HOST_MOD_FAIL=1 makes the mod preparation fail;
 * LAUNCHER_HOST_MOD_PASSES=N makes the mods ready only after N preparations
 * (a mod manager that found updates); LAUNCHER_HOST_MOD_MS=N makes one
 * preparation take N milliseconds (1000 by default);
 * LAUNCHER_HOST_RESUME=1 opens the launcher as over a running game;
 * LAUNCHER_HOST_ROM_CFG names the file that remembers the ROM (a path puts
 * it there instead of beside the program); LAUNCHER_HOST_PLAYER names the
 * netplay player (LAN / Direct IP lobbies over UDP);
 * LAUNCHER_HOST_NP_TIMEOUT_MS sets how long a silent netplay peer is kept
 * (5000 by default); LAUNCHER_HOST_FRAME_LOG names a file that gets each
 * netplay page frame's monotonic time in milliseconds, one per line;
 * LAUNCHER_HOST_TITLE replaces the game's title on the home page.
 *
 * Setup: the launcher's Setup page offers a BIOS step and a rebuild. The
 * BIOS step checks the chosen file's size and SHA-1 (the demo BIOS's); the
 * rebuild "builds" by writing a stand-in game program, thornvale_game, into
 * the current folder. When the launcher asks for it (result 3, "start
 * another executable") the host starts that program with the ROM path in
 * its place. LAUNCHER_HOST_SETUP=1 makes the host say that setup is needed,
 * so the launcher opens on its Setup page; LAUNCHER_HOST_REBUILD_FAIL=1
 * makes the rebuild fail; LAUNCHER_HOST_JOB_MS=N is the time of one of its
 * ten steps (200 by default); LAUNCHER_HOST_ALL_STEPS=1 adds stand-ins of
 * the other steps (disc image, build tools, FMV optimisations). */
#include <ctype.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <tesselui/digest.h>
#include <tesselui/launcher_settings.h>
#include <tesselui/launcher_window.h>

#include "lan_netplay.h"

#ifndef THV_DEMO_ROM_SHA1
#error "THV_DEMO_ROM_SHA1 must name the demo ROM's SHA-1"
#endif
#ifndef THV_DEMO_BIOS_SHA1
#error "THV_DEMO_BIOS_SHA1 must name the demo BIOS's SHA-1"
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

static void sleep_ms(long ms) {
  struct timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000L;
  nanosleep(&t, NULL);
}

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
  sleep_ms(m->prepare_ms);  /* unpacking the mod pack */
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

/* What the setup steps have done in this run. The launcher calls the jobs
 * on its worker thread and the other callbacks on the main thread, never
 * both at once for the same field: a job's result is read after it ended. */
typedef struct Setup {
  int bios_ready;
  int built;
  int needed; /* LAUNCHER_HOST_SETUP=1: no build yet, as on a first start */
  int rebuild_fail;
  long step_ms;
} Setup;

static int32_t setup_needed(void* user_data) {
  const Setup* s = (const Setup*)user_data;
  return s->needed && !(s->bios_ready && s->built);
}

static int32_t bios_ready(void* user_data) { return ((const Setup*)user_data)->bios_ready; }

static const char kGameProgram[] = "thornvale_game";

/* The demo BIOS is 16 KiB; its SHA-1 is the one this build accepts. */
static int32_t prepare_bios(void* user_data, const char* path, char* err, int32_t err_size,
                            RecompLauncherCProgressFn progress, void* job) {
  Setup* s = (Setup*)user_data;
  if (progress) progress(job, 0.2f, "Reading the BIOS file");
  sleep_ms(s->step_ms);
  FILE* f = fopen(path, "rb");
  if (!f) {
    snprintf(err, (size_t)err_size, "Cannot read the BIOS file %s.", path);
    return 0;
  }
  static unsigned char data[16384 + 1];
  const size_t n = fread(data, 1, sizeof data, f);
  fclose(f);
  if (n != 16384) {
    snprintf(err, (size_t)err_size, "This is not a Game Boy Advance BIOS: a BIOS file holds exactly 16384 bytes.");
    return 0;
  }
  if (progress) progress(job, 0.6f, "Checking its SHA-1");
  sleep_ms(s->step_ms);
  uint8_t digest[20];
  char hex[41];
  tesselui_sha1_compute(data, n, digest);
  tesselui_sha1_hex(digest, hex);
  if (strcmp(hex, THV_DEMO_BIOS_SHA1) != 0) {
    snprintf(err, (size_t)err_size, "This BIOS is not the one this build needs (its SHA-1 is %s).", hex);
    return 0;
  }
  if (progress) progress(job, 1.0f, "BIOS checked");
  s->bios_ready = 1;
  return 1;
}

/* A rebuild that reports ten steps of LAUNCHER_HOST_JOB_MS each, then
 * "links" the game: a small program in the current folder that records
 * that it ran and with what. The launcher runs it on its setup job worker. */
static int32_t rebuild(void* user_data, const char* rom, char* out, int32_t out_size, char* err, int32_t err_size,
                       RecompLauncherCProgressFn progress, void* job) {
  Setup* s = (Setup*)user_data;
  (void)rom;
  for (int i = 0; i < 10; ++i) {
    char text[64];
    sleep_ms(s->step_ms);
    if (s->rebuild_fail && i == 3) {
      snprintf(err, (size_t)err_size, "%s", "The stand-in compiler stopped at part 4 of 10: no space left in the build folder.");
      return 0;
    }
    snprintf(text, sizeof text, "Compiling part %d of 10", i + 1);
    if (progress) progress(job, (float)(i + 1) / 10.0f, text);
  }
  char folder[768];
  if (!getcwd(folder, sizeof folder)) {
    snprintf(err, (size_t)err_size, "%s", "The build folder has no name that fits.");
    return 0;
  }
  char path[1024];
  snprintf(path, sizeof path, "%s/%s", folder, kGameProgram);
  FILE* f = fopen(path, "w");
  if (!f) {
    snprintf(err, (size_t)err_size, "Cannot write %s.", path);
    return 0;
  }
  fputs("#!/bin/sh\n# The rebuilt game (a stand-in): it says that it ran, and with what.\n"
        "printf 'rebuilt game ran with: %s\\n' \"$*\" > rebuilt_game_ran.txt\n",
        f);
  const int written = fclose(f) == 0;
  if (!written || chmod(path, 0755) != 0) {
    snprintf(err, (size_t)err_size, "Cannot write %s.", path);
    return 0;
  }
  s->built = 1;
  snprintf(out, (size_t)out_size, "%s", path);
  return 1;
}

/* LAUNCHER_HOST_ALL_STEPS=1 offers every setup step, for pictures of the
 * Setup page: a disc step that takes the chosen image as it is, build
 * tools that install in a moment, and FMV rebuilds that build as the
 * rebuild does. */
static int32_t prepare_disc(void* user_data, const char* in, char* out, int32_t out_size, char* err, int32_t err_size,
                            RecompLauncherCProgressFn progress, void* job) {
  (void)err;
  (void)err_size;
  sleep_ms(((const Setup*)user_data)->step_ms);
  if (progress) progress(job, 1.0f, "Disc image read");
  snprintf(out, (size_t)out_size, "%s", in);
  return 1;
}

static int32_t ensure_toolchain(void* user_data, int32_t mode, const char* zip, char* err, int32_t err_size,
                                RecompLauncherCProgressFn progress, void* job) {
  (void)mode;
  (void)zip;
  (void)err;
  (void)err_size;
  sleep_ms(((const Setup*)user_data)->step_ms);
  if (progress) progress(job, 1.0f, "Build tools unpacked");
  return 1;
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

/* The settings this host keeps between starts, as "key = value" lines under
 * sections like the launcher's own settings file. The launcher keeps that
 * file only for Super Nintendo games, so a GBA host loads and saves its own. */
static const char kSettingsFile[] = "launcher_host.ini";

typedef struct StoredSetting {
  const char* section;
  const char* key;
  size_t offset;
  size_t text_size; /* 0 for a number */
  int32_t min, max;
} StoredSetting;

#define STORED_INT(section, key, field, min, max) {section, key, offsetof(RecompLauncherCSettings, field), 0, min, max}
#define STORED_TEXT(section, key, field) \
  {section, key, offsetof(RecompLauncherCSettings, field), sizeof(((RecompLauncherCSettings*)0)->field), 0, 0}

static const StoredSetting kStored[] = {
    STORED_INT("Graphics", "WindowScale", window_scale, 1, 8),
    STORED_INT("Graphics", "Fullscreen", fullscreen, 0, 2),
    STORED_INT("Graphics", "IgnoreAspectRatio", ignore_aspect_ratio, 0, 1),
    STORED_INT("Graphics", "LinearFiltering", linear_filtering, 0, 1),
    STORED_INT("Graphics", "DisplayAspect", display_aspect, 0, 2),
    STORED_INT("Graphics", "FrameBlend", frame_blend, 0, 1),
    STORED_INT("Graphics", "VSync", vsync_mode, 1, 3),
    STORED_TEXT("Graphics", "Renderer", renderer),
    STORED_INT("Graphics", "RendererIndex", renderer_index, 0, 2),
    STORED_TEXT("Graphics", "Shader", shader_path),
    STORED_INT("Graphics", "SharpScaling", sharp_scaling, 0, 1),
    STORED_INT("Graphics", "AffineFilter", affine_filter, 0, 1),
    STORED_INT("Graphics", "Widescreen", widescreen, 0, 1),
    STORED_INT("Graphics", "AdaptiveView", adaptive_view, 0, 1),
    STORED_INT("Graphics", "WindowWidth", window_width, 960, 1920),
    STORED_INT("Graphics", "Supersampling", supersampling, 1, 4),
    STORED_INT("Graphics", "AntiAliasing", anti_aliasing, 0, 8),
    STORED_INT("Graphics", "TextureFilter", texture_filter, 0, 2),
    STORED_INT("Graphics", "InternalResolution", internal_resolution, 1, 4),
    STORED_INT("Graphics", "FmvFilter", fmv_filter, 1, 4),
    STORED_INT("Graphics", "Scanlines", scanlines, 0, 1),
    STORED_INT("Graphics", "ScanlineStrength", scanline_strength, 1, 100),
    STORED_INT("Graphics", "DisplayLayout", display_layout, 0, 1),
    STORED_INT("Sound", "EnableAudio", audio_enabled, 0, 1),
    STORED_INT("Sound", "AudioFreq", audio_frequency, 8000, 96000),
    STORED_INT("Sound", "Volume", volume, 0, 100),
    STORED_INT("Sound", "HighQuality", spu_hq, 0, 1),
    STORED_INT("General", "SkipLauncher", skip_launcher, 0, 1),
    STORED_INT("General", "RunAhead", run_ahead, 0, 4),
    STORED_INT("General", "Language", language, 0, 3),
    STORED_INT("Rewind", "Enabled", rewind_enabled, 0, 1),
    STORED_INT("Rewind", "Depth", rewind_depth, 1, 600),
    STORED_INT("Rewind", "Interval", rewind_interval, 1, 60),
    STORED_INT("Controller", "SourceP1", input_source_p1, 0, 2),
    STORED_INT("Controller", "SourceP2", input_source_p2, 0, 2),
    STORED_INT("GamepadMap", "Deadzone", deadzone_p1, 0, 100),
    STORED_INT("GamepadMap", "DeadzoneP2", deadzone_p2, 0, 100),
};

static char* trim(char* s) {
  while (isspace((unsigned char)*s)) ++s;
  size_t n = strlen(s);
  while (n > 0 && isspace((unsigned char)s[n - 1])) s[--n] = '\0';
  return s;
}

/* Takes one "key = value" of a section; a value that is malformed or out of
 * range leaves the setting as it was. */
static void take_setting(RecompLauncherCSettings* s, const char* section, const char* key, const char* value) {
  for (size_t i = 0; i < sizeof kStored / sizeof kStored[0]; ++i) {
    const StoredSetting* d = &kStored[i];
    if (strcasecmp(d->section, section) != 0 || strcasecmp(d->key, key) != 0) continue;
    char* field = (char*)s + d->offset;
    if (d->text_size) {
      if (strlen(value) < d->text_size) memcpy(field, value, strlen(value) + 1);
      return;
    }
    char* end = NULL;
    const long v = strtol(value, &end, 10);
    if (end == value || *end != '\0' || v < d->min || v > d->max) return;
    const int32_t n = (int32_t)v;
    memcpy(field, &n, sizeof n);
    return;
  }
}

static void load_settings(RecompLauncherCSettings* s) {
  FILE* f = fopen(kSettingsFile, "r");
  if (!f) return; /* first start: the defaults */
  char line[1024], section[64] = "";
  while (fgets(line, sizeof line, f)) {
    char* t = trim(line);
    if (*t == '#' || *t == ';' || !*t) continue;
    if (*t == '[') {
      char* close = strchr(t, ']');
      if (close) {
        *close = '\0';
        snprintf(section, sizeof section, "%s", trim(t + 1));
      }
      continue;
    }
    char* eq = strchr(t, '=');
    if (!eq) continue;
    *eq = '\0';
    take_setting(s, section, trim(t), trim(eq + 1));
  }
  fclose(f);
}

/* Writes the settings that differ from those loaded, one key at a time;
 * every other line of the file stays. */
static void save_settings(const RecompLauncherCSettings* now, const RecompLauncherCSettings* loaded) {
  for (size_t i = 0; i < sizeof kStored / sizeof kStored[0]; ++i) {
    const StoredSetting* d = &kStored[i];
    const char* a = (const char*)now + d->offset;
    const char* b = (const char*)loaded + d->offset;
    if (d->text_size ? strcmp(a, b) == 0 : memcmp(a, b, sizeof(int32_t)) == 0) continue;
    char number[16];
    const char* value = a;
    if (!d->text_size) {
      int32_t n;
      memcpy(&n, a, sizeof n);
      snprintf(number, sizeof number, "%d", (int)n);
      value = number;
    }
    launcher_ini_kv_write(kSettingsFile, d->section, d->key, value);
  }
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
  game.settings_path = kSettingsFile;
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
  game.game_title = getenv("LAUNCHER_HOST_TITLE") ? getenv("LAUNCHER_HOST_TITLE") : "Thornvale";
  game.credits =
      "Thornvale - a native build of a Game Boy Advance adventure.\n\n"
      "Recompilation, launcher and tools: the Thornvale team.\n"
      "Thanks to everyone who tested the early builds.";
  game.resume_mode = getenv("LAUNCHER_HOST_RESUME") && strcmp(getenv("LAUNCHER_HOST_RESUME"), "1") == 0;
  game.assist_tool_names = kAssistTools;
  game.assist_tool_count = 2;
  game.assist_tool_run = assist_run;
  Setup setup;
  memset(&setup, 0, sizeof setup);
  setup.needed = getenv("LAUNCHER_HOST_SETUP") && strcmp(getenv("LAUNCHER_HOST_SETUP"), "1") == 0;
  setup.rebuild_fail = getenv("LAUNCHER_HOST_REBUILD_FAIL") && strcmp(getenv("LAUNCHER_HOST_REBUILD_FAIL"), "1") == 0;
  setup.step_ms = getenv("LAUNCHER_HOST_JOB_MS") ? atol(getenv("LAUNCHER_HOST_JOB_MS")) : 200;
  game.callback_user_data = &setup;
  game.rebuild = rebuild;
  game.prepare_bios = prepare_bios;
  game.bios_ready = bios_ready;
  game.setup_needed = setup_needed;
  if (getenv("LAUNCHER_HOST_ALL_STEPS") && strcmp(getenv("LAUNCHER_HOST_ALL_STEPS"), "1") == 0) {
    game.prepare_disc = prepare_disc;
    game.uses_portable_toolchain = 1;
    game.ensure_toolchain = ensure_toolchain;
    game.pgo_optimize = rebuild;
    game.fmv_timing = rebuild;
  }

  LanNetplay* lan = lan_netplay_create(getenv("LAUNCHER_HOST_PLAYER") ? getenv("LAUNCHER_HOST_PLAYER") : "Player");
  if (!lan) return 1;
  lan_netplay_set_ready_fn(lan, netplay_ready, &mods);
  if (getenv("LAUNCHER_HOST_NP_TIMEOUT_MS"))
    lan_netplay_set_peer_timeout(lan, atol(getenv("LAUNCHER_HOST_NP_TIMEOUT_MS")));
  lan_netplay_log_frames(lan, getenv("LAUNCHER_HOST_FRAME_LOG"));
  RecompLauncherCNetplayCallbacks netplay;
  lan_netplay_callbacks(lan, &netplay);
  game.netplay = &netplay;

  RecompLauncherCSettings settings = factory;
  /* A stale match from an earlier run: quitting must clear it. */
  settings.netplay_session.valid = 1;
  settings.netplay_session.session = 99;
  load_settings(&settings);
  const RecompLauncherCSettings loaded = settings;

  char chosen[1024] = "";
  const int result =
      recomp_launcher_run_window("Thornvale", &settings, &game, NULL, rom, chosen, sizeof chosen);
  save_settings(&settings, &loaded);
  printf("launcher result: %d\n", result);
  printf("rom: %s\n", chosen);
  printf("mods prepared: %d\n", mods.prepare_calls);
  printf("netplay session: %d\n", (int)settings.netplay_session.valid);
  if (settings.netplay_session.valid)
    printf("netplay match: session %u slot %d players %d delay %d\n", settings.netplay_session.session,
           (int)settings.netplay_session.local_slot, (int)settings.netplay_session.player_count,
           (int)settings.netplay_session.input_delay);
  unsigned long received = 0, refused = 0;
  lan_netplay_counts(lan, &received, &refused);
  printf("netplay datagrams: %lu received, %lu refused\n", received, refused);
  lan_netplay_destroy(lan);
  printf("volume: %d\n", (int)settings.volume);
  if (result == RECOMP_LAUNCHER_RELAUNCH) {
    /* The launcher built a new game program: this process becomes it. */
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
  return result;
}
