/* The example host's LAUNCHER_HOST_* environment switches, through which
 * tests and the pictures of the docs drive it, and the one piece of state a
 * test run plants before the window opens. Read once, at the start. */
#ifndef LAUNCHER_HOST_SWITCHES_H
#define LAUNCHER_HOST_SWITCHES_H

#include <tesselui/launcher_settings.h>

typedef struct HostSwitches {
  int mod_fail;          /* LAUNCHER_HOST_MOD_FAIL=1: the mod preparation fails */
  int mod_passes;        /* LAUNCHER_HOST_MOD_PASSES=N: the mods are ready only after N preparations (a
                            mod manager that found updates); 1 */
  long mod_ms;           /* LAUNCHER_HOST_MOD_MS=N: one preparation takes N ms; 1000 */
  int resume;            /* LAUNCHER_HOST_RESUME=1: the launcher opens as over a running game */
  const char* rom_cfg;   /* LAUNCHER_HOST_ROM_CFG: the file that remembers the ROM (a path puts it there
                            instead of beside the program); launcher_host_rom.cfg */
  const char* title;     /* LAUNCHER_HOST_TITLE: the game's title on the home page; Thornvale */
  const char* player;    /* LAUNCHER_HOST_PLAYER: the netplay player (LAN / Direct IP lobbies over UDP) */
  int has_peer_timeout;  /* LAUNCHER_HOST_NP_TIMEOUT_MS is set: */
  long peer_timeout_ms;  /*   how long a silent netplay peer is kept (the layer's 5000 otherwise) */
  const char* frame_log; /* LAUNCHER_HOST_FRAME_LOG: a file that gets each netplay page frame's monotonic
                            time in milliseconds, one per line; NULL for none */
  int setup_needed;      /* LAUNCHER_HOST_SETUP=1: setup is needed, the launcher opens on its Setup page */
  int rebuild_fail;      /* LAUNCHER_HOST_REBUILD_FAIL=1: the rebuild fails */
  long job_ms;           /* LAUNCHER_HOST_JOB_MS=N: one of the rebuild's ten steps takes N ms; 200 */
  int all_steps;         /* LAUNCHER_HOST_ALL_STEPS=1: stand-ins of the other setup steps too (disc image,
                            build tools, FMV optimisations) */
} HostSwitches;

void host_switches_read(HostSwitches* out);

/* A stale match from an earlier run, which quitting the launcher must clear. */
void host_plant_stale_match(RecompLauncherCSettings* settings);

#endif
