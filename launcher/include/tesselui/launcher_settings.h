/* The host game's description record, its settings record, and the launcher
 * settings file of Super Nintendo games (an INI file that keeps every line
 * it does not own).
 *
 * Both records are plain C structs that grow: new members are appended by
 * later versions of the library, so a host zero-initialises the record
 * ("RecompLauncherCGame game = {0};") and then fills the members it knows.
 * The settings file operations only touch the members documented here. */
#ifndef TESSELUI_LAUNCHER_SETTINGS_H
#define TESSELUI_LAUNCHER_SETTINGS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct RecompLauncherCNetplayCallbacks;
struct RecompLauncherCModCallbacks;

/* Read by the launcher, never written. Texts are UTF-8 and may be null. */
typedef struct RecompLauncherCGame {
  int32_t offer_msu1;           /* MSU-1 audio supported */
  const char* system_name;      /* "SUPER NINTENDO", ... */
  const char* platform_code;    /* chooses the launcher's colour theme */
  const char* settings_path;    /* settings file; null or "" = "config.ini" */
  const char* input_config_path; /* the console's own bindings file */
  int32_t offer_renderer;       /* renderer choice */
  const struct RecompLauncherCNetplayCallbacks* netplay; /* or null */
  const struct RecompLauncherCModCallbacks* mods;        /* or null */
  int32_t offer_rewind;
  int32_t offer_vsync;          /* vsync choice */
  int32_t offer_shader;
  const char* icon_path;        /* window icon, or null */
  int32_t offer_frame_blend;
  int32_t offer_run_ahead;
  int32_t offer_display_aspect; /* display aspect choice */
  int32_t settings_preloaded;   /* host loaded its settings itself */
  /* Non-zero when the NES Zapper flags live in the settings record
   * (nes_zapper_mouse / nes_zapper_crosshair) instead of the NES bindings
   * file. */
  int32_t nes_zapper_in_settings;
} RecompLauncherCGame;

/* Values of the input source fields. */
enum {
  RECOMP_LAUNCHER_INPUT_NONE = 0,
  RECOMP_LAUNCHER_INPUT_KEYBOARD = 1,
  RECOMP_LAUNCHER_INPUT_GAMEPAD = 2
};

/* One negotiated netplay match, filled by the game's match query. The
 * settings record's netplay_session holds a copy of it. */
typedef struct RecompLauncherCNetplayMatch {
  int32_t valid;        /* non-zero for a valid match */
  int32_t local_slot;   /* this machine's player slot */
  int32_t input_delay;  /* frames */
  int32_t rollback;     /* frames */
  int32_t player_count;
  uint32_t session;     /* the session number */
  char peer[64];        /* the other side's endpoint text */
} RecompLauncherCNetplayMatch;

/* The host's settings, edited in place by the launcher. */
typedef struct RecompLauncherCSettings {
  int32_t output_method;        /* 0 "SDL", 1 "SDL-Software", 2 "OpenGL" */
  int32_t window_scale;         /* 1..8 */
  int32_t fullscreen;           /* 0 off, 1 borderless, 2 exclusive */
  int32_t ignore_aspect_ratio;
  int32_t linear_filtering;
  int32_t audio_enabled;
  int32_t audio_frequency;      /* 8000..96000 Hz */
  int32_t volume;               /* 0..100 */
  int32_t input_source_p1;      /* RECOMP_LAUNCHER_INPUT_* */
  int32_t input_source_p2;
  int32_t deadzone_p1;          /* 0..100 */
  int32_t deadzone_p2;
  int32_t skip_launcher;
  int32_t msu1_enabled;
  char msu1_dir[512];
  int32_t display_aspect;       /* 0 4:3, 1 8:7, 2 1:1 */
  char gamepad_guid_p1[40];     /* SDL joystick GUID text */
  char gamepad_guid_p2[40];
  int32_t rewind_depth;         /* 1..600 */
  int32_t rewind_interval;      /* 1..60 */
  char shader_path[512];
  int32_t vsync_mode;           /* 1 on, 2 off, 3 adaptive */
  int32_t rewind_enabled;
  int32_t frame_blend;
  int32_t run_ahead;            /* 0..4 frames */
  char renderer[64];
  /* NES Zapper, when the game record's nes_zapper_in_settings is set:
   * a negative value switches the feature off. Not stored in the file. */
  int32_t nes_zapper_mouse;
  int32_t nes_zapper_crosshair;
  /* The match handed over by a netplay launch record (recomp_launcher_
   * run_window); zeroed when the user quits the launcher. */
  RecompLauncherCNetplayMatch netplay_session;
} RecompLauncherCSettings;

/* 1 when game is present and its system name is "SUPER NINTENDO" (any
 * ASCII case); else 0. */
int launcher_settings_supported(const RecompLauncherCGame* game);

/* Reads the settings file into settings. A missing file, or a key that is
 * missing, malformed or out of range, leaves the host's values. */
void launcher_settings_load(RecompLauncherCSettings* settings, const RecompLauncherCGame* game);

/* Writes every setting whose value differs between current and old (the
 * copy taken after loading), one key at a time, keeping all other lines. */
void launcher_settings_save(const RecompLauncherCSettings* current, const RecompLauncherCSettings* old,
                            const RecompLauncherCGame* game);

/* Sets key = value in [section] of the INI file at path, keeping every other
 * line; a commented-out "# key = ..." line comes back in place. A null value
 * counts as "". The file is replaced atomically; an existing file that
 * cannot be read is left untouched. */
void launcher_ini_kv_write(const char* path, const char* section, const char* key, const char* value);

#ifdef __cplusplus
}
#endif

#endif
