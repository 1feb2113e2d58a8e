/* The setup steps' stand-ins: real file checks and a real program written,
 * with waits where a real build would work. */
/* nanosleep is POSIX; a consumer may build the example as strict C11. */
#define _POSIX_C_SOURCE 200809L

#include "host_setup.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <tesselui/digest.h>

#ifndef THV_DEMO_BIOS_SHA1
#error "THV_DEMO_BIOS_SHA1 must name the demo BIOS's SHA-1"
#endif

void host_sleep_ms(long ms) {
  struct timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000L;
  nanosleep(&t, NULL);
}

void host_setup_init(Setup* setup, const HostSwitches* switches) {
  memset(setup, 0, sizeof *setup);
  setup->needed = switches->setup_needed;
  setup->rebuild_fail = switches->rebuild_fail;
  setup->step_ms = switches->job_ms;
}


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
  host_sleep_ms(s->step_ms);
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
  host_sleep_ms(s->step_ms);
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
    host_sleep_ms(s->step_ms);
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
  host_sleep_ms(((const Setup*)user_data)->step_ms);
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
  host_sleep_ms(((const Setup*)user_data)->step_ms);
  if (progress) progress(job, 1.0f, "Build tools unpacked");
  return 1;
}

void host_setup_offer(RecompLauncherCGame* game, Setup* setup, int all_steps) {
  game->callback_user_data = setup;
  game->rebuild = rebuild;
  game->prepare_bios = prepare_bios;
  game->bios_ready = bios_ready;
  game->setup_needed = setup_needed;
  if (all_steps) {
    game->prepare_disc = prepare_disc;
    game->uses_portable_toolchain = 1;
    game->ensure_toolchain = ensure_toolchain;
    game->pgo_optimize = rebuild;
    game->fmv_timing = rebuild;
  }
}
