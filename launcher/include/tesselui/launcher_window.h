/* The launcher window: the entry through which a host game shows the
 * launcher before it starts, the callback tables it calls back through, and
 * the start-up timing marks.
 *
 * A host fills a RecompLauncherCGame (launcher_settings.h), calls
 * recomp_launcher_run_window, and starts the game on 0, quits on 1 or 2, or
 * starts recomp_launcher_relaunch_exe() on 3. */
#ifndef TESSELUI_LAUNCHER_WINDOW_H
#define TESSELUI_LAUNCHER_WINDOW_H

#include <stddef.h>
#include <stdint.h>

#include "tesselui/launcher_settings.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Results of recomp_launcher_run_window. */
enum {
  RECOMP_LAUNCHER_PLAY = 0,       /* start the game with the returned ROM path */
  RECOMP_LAUNCHER_QUIT = 1,       /* the user closed the launcher */
  RECOMP_LAUNCHER_NO_WINDOW = 2,  /* no display or OpenGL */
  RECOMP_LAUNCHER_RELAUNCH = 3    /* start recomp_launcher_relaunch_exe() */
};

/* The game's netplay interface. Every callback takes user_data first; a
 * missing callback switches its feature off. */
typedef struct RecompLauncherCNetplayCallbacks {
  void* user_data;
  void (*accepted)(void* user_data);
  int (*query_match)(void* user_data, RecompLauncherCNetplayMatch* out); /* non-zero on success */
  const char* (*last_error)(void* user_data);                            /* or null */
  /* 0 when the game accepts the launch record; otherwise the reason may be
   * written into err (err_size is 512). */
  int (*ingest_launch_record)(void* user_data, const char* record, char* err, size_t err_size);
} RecompLauncherCNetplayCallbacks;

/* The game's mods. Every callback takes user_data first. */
typedef struct RecompLauncherCModCallbacks {
  void* user_data;
  /* Prepares the mods for a match (rom_path may be ""); non-zero on success. */
  int (*clear_for_match)(void* user_data, const char* rom_path);
  int32_t offer_status_check; /* non-zero: status and revision may be asked */
  /* 1 when the mods are ready for rom_path, 0 when they must be prepared
   * first, anything else on error (see last_error). */
  int (*status)(void* user_data, const char* rom_path);
  /* A number that changes whenever the mod selection changes. */
  int64_t (*revision)(void* user_data, int reserved);
  /* Prepares the mods for rom_path; non-zero on success. May run on a
   * worker thread of the launcher. */
  int (*prepare)(void* user_data, const char* rom_path);
  const char* (*last_error)(void* user_data); /* or null */
} RecompLauncherCModCallbacks;

/* Shows the launcher window until the user acts. title null means
 * "Launcher"; settings is edited in place and saved; game may be null;
 * reserved is not used; rom_path (may be null) is the host's ROM. For 0 and
 * 3 the chosen ROM path is written to out_rom_path (when out_size > 0). */
int recomp_launcher_run_window(const char* title, RecompLauncherCSettings* settings,
                               const RecompLauncherCGame* game, void* reserved, const char* rom_path,
                               char* out_rom_path, size_t out_size);

/* Non-zero keeps SDL initialised after the launcher closes. */
void recomp_launcher_set_preserve_sdl(int preserve);

/* Copies the executable chosen for a relaunch; 1 when there is one. */
int recomp_launcher_relaunch_exe(char* out, size_t out_size);

/* Prints "[boot-timing] ..." on standard error when PSX_LAUNCHER_BOOT_TIMING
 * (else LNG_BOOT_TIMING) is set and does not begin with "0". */
void launcher_boot_timing_mark(const char* label);

/* The number in text when it lies in 200..16384 and only white space
 * follows it; else 0. */
int launcher_window_dimension(const char* text);

#ifdef __cplusplus
}
#endif

#endif
