/* Reading the environment switches; unset ones take their defaults. */
#include "host_switches.h"

#include <stdlib.h>
#include <string.h>

/* Only the exact value 1 switches on. */
static int switched_on(const char* name) {
  /* Any other text counts as off, including "true", "01" and an empty value. */
  const char* v = getenv(name);
  return v && strcmp(v, "1") == 0;
}

static const char* text_or(const char* name, const char* fallback) {
  const char* v = getenv(name);
  return v ? v : fallback;
}

/* atol does no checking, so a set but non-numeric value gives 0 rather than the fallback. */
static long number_or(const char* name, long fallback) {
  const char* v = getenv(name);
  return v ? atol(v) : fallback;
}

void host_switches_read(HostSwitches* out) {
  memset(out, 0, sizeof *out);
  out->mod_fail = switched_on("LAUNCHER_HOST_MOD_FAIL");
  /* Read with atoi; the default of 1 applies only when the variable is unset. */
  out->mod_passes = getenv("LAUNCHER_HOST_MOD_PASSES") ? atoi(getenv("LAUNCHER_HOST_MOD_PASSES")) : 1;
  out->mod_ms = number_or("LAUNCHER_HOST_MOD_MS", 1000);
  out->resume = switched_on("LAUNCHER_HOST_RESUME");
  /* The text switches keep getenv's pointers into the environment rather than copies. */
  out->rom_cfg = text_or("LAUNCHER_HOST_ROM_CFG", "launcher_host_rom.cfg");
  out->title = text_or("LAUNCHER_HOST_TITLE", "Thornvale");
  out->player = text_or("LAUNCHER_HOST_PLAYER", "Player");
  /* True whenever the variable exists, even when empty. In that case peer_timeout_ms becomes 0
     through atol. */
  out->has_peer_timeout = getenv("LAUNCHER_HOST_NP_TIMEOUT_MS") != NULL;
  out->peer_timeout_ms = number_or("LAUNCHER_HOST_NP_TIMEOUT_MS", 0);
  out->frame_log = getenv("LAUNCHER_HOST_FRAME_LOG");
  out->setup_needed = switched_on("LAUNCHER_HOST_SETUP");
  out->rebuild_fail = switched_on("LAUNCHER_HOST_REBUILD_FAIL");
  out->job_ms = number_or("LAUNCHER_HOST_JOB_MS", 200);
  out->all_steps = switched_on("LAUNCHER_HOST_ALL_STEPS");
}

void host_plant_stale_match(RecompLauncherCSettings* settings) {
  /* Only valid and session are changed; every other netplay_session field keeps its value. */
  settings->netplay_session.valid = 1;
  settings->netplay_session.session = 99;
}
