/* The stand-in setup steps of the example host. The launcher's Setup page
 * offers a BIOS step and a rebuild: the BIOS step checks the chosen file's
 * size and SHA-1 (the demo BIOS's); the rebuild "builds" by writing a
 * stand-in game program, thornvale_game, into the current folder. When the
 * launcher asks for it (result 3, "start another executable") the host
 * starts that program with the ROM path in its place. */
#ifndef LAUNCHER_HOST_SETUP_H
#define LAUNCHER_HOST_SETUP_H

#include <tesselui/launcher_settings.h>

#include "host_switches.h"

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

void host_setup_init(Setup* setup, const HostSwitches* switches);

/* Hands the steps to the game, every one of them with all_steps. */
void host_setup_offer(RecompLauncherCGame* game, Setup* setup, int all_steps);

/* Stand-in work takes its time with this. */
void host_sleep_ms(long ms);

#endif
