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
struct RecompLauncherCSettings;

/* Progress of a setup job: fraction 0..1 or negative when unknown; text may
 * be null or "". job is the value the launcher handed to the callback. */
typedef void (*RecompLauncherCProgressFn)(void* job, float fraction, const char* text);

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

  /* ---- Launcher model: settings choices, shader presets, ROM identity.
   * Every member below is 0 or null for "not offered" / "not given". ---- */
  /* Offer flags of the video, audio and system panels. */
  int32_t offer_scaling_filter;  /* sharp fractional scaling */
  int32_t offer_affine_filter;   /* affine texture filter */
  int32_t offer_widescreen;
  int32_t offer_adaptive_view;
  int32_t offer_fmv_filter;
  int32_t offer_scanlines;
  /* Display aspects the game accepts, as bits (bit k = aspect k); 0 with
   * offer_display_aspect set means aspects 0 to 2. A list of aspect names
   * (display_aspect_names, display_aspect_count) replaces the bits. */
  int32_t display_aspect_bits;
  const char* const* display_aspect_names;
  int32_t display_aspect_count;
  /* Renderers: identifiers (stored in the settings' renderer name) and
   * their labels (either list may be null; labels win for display). */
  const char* const* renderer_ids;
  const char* const* renderer_labels;
  int32_t renderer_count;
  /* Texture filter values and their labels (texture_filter_count of each);
   * without a list the filter is 0 "Nearest" or 1 "Bilinear". */
  const int32_t* texture_filter_values;
  const char* const* texture_filter_labels;
  int32_t texture_filter_count;
  /* Internal resolutions: values, labels and an explanatory note. */
  const int32_t* internal_resolution_values;
  const char* const* internal_resolution_labels;
  int32_t internal_resolution_count;
  const char* internal_resolution_note;
  /* Languages and display layouts, by name. */
  const char* const* language_names;
  int32_t language_count;
  const char* const* display_layout_names;
  int32_t display_layout_count;
  /* Quality presets: bit p (1 to 4: Low, Medium, High, Ultra) offers preset
   * p. apply writes the preset's values into the settings; detect returns
   * the preset that suits this machine (1 to 4, other values ignored). Both
   * take callback_user_data first. */
  int32_t quality_presets;
  void (*quality_apply)(void* user_data, int32_t preset, struct RecompLauncherCSettings* settings);
  int32_t (*quality_detect)(void* user_data);
  void* callback_user_data;
  /* Settings that "Restore defaults" copies in; null hides the choice. */
  const struct RecompLauncherCSettings* default_settings;
  /* ROM identity: the expected CRC-32 (when has_rom_crc32), accepted
   * SHA-256 digests (rom_sha256_count * 32 bytes) and accepted SHA-1 texts
   * (40 hexadecimal digits, either case). */
  int32_t has_rom_crc32;
  uint32_t rom_crc32;
  const uint8_t* rom_sha256;
  int32_t rom_sha256_count;
  const char* const* rom_sha1;
  int32_t rom_sha1_count;
  /* ROM patch (IPS, IPS32, BPS) applied into patch_cache_dir at PLAY; when
   * patched_rom_sha1 is given the patched image must have that SHA-1. */
  int32_t offer_rom_patch;
  const char* patch_cache_dir;
  const char* patched_rom_sha1;
  /* File that remembers the ROM between starts ("rom.cfg" when null). */
  const char* rom_cache_name;
  /* What the game panel calls the user's file ("ROM" when null). */
  const char* media_noun;
  /* One-time MSU-1 patch (an IPS file) offered for the recognised ROM; the
   * prompt replaces the panel's default question. */
  int32_t offer_msu1_patch;
  const char* msu1_patch_path;
  const char* msu1_patch_prompt;
  /* Turns a disc image plus an SBI file into a playable image: writes its
   * path into out (out_size bytes) and returns non-zero, or fills message.
   * Takes callback_user_data first. */
  int32_t (*sbi_convert)(void* user_data, const char* rom_path, const char* sbi_path, char* out, int32_t out_size,
                         char* message, int32_t message_size);

  /* ---- Launcher window pages ---- */
  const char* game_title;       /* shown on the home page; null: the window title */
  const char* box_art_path;     /* null: the launcher's own "assets/img/boxart.tga" */
  const char* credits;          /* the credits page's text (line feeds kept); null hides it */
  /* Non-zero when the launcher opens over a game that already runs: PLAY
   * reads RESUME and closing the window resumes the game. */
  int32_t resume_mode;
  /* Assist tools: named actions the game offers on their own page; run
   * takes callback_user_data first and may write a message to show.
   * Returns non-zero on success. */
  const char* const* assist_tool_names;
  int32_t assist_tool_count;
  int32_t (*assist_tool_run)(void* user_data, int32_t index, char* message, int32_t message_size);

  /* ---- Setup jobs, run on a worker thread of the launcher. Each takes
   * callback_user_data first and returns non-zero on success, leaving a
   * reason in err on failure; progress(job, fraction, text) may be called
   * from the worker with a fraction of 0..1 (negative: unknown). ---- */
  int32_t (*prepare_disc)(void* user_data, const char* in, char* out, int32_t out_size, char* err,
                          int32_t err_size, RecompLauncherCProgressFn progress, void* job);
  int32_t (*prepare_disc_plain)(void* user_data, const char* in, char* out, int32_t out_size, char* err,
                                int32_t err_size); /* the variant without progress */
  int32_t (*rebuild)(void* user_data, const char* rom, char* out, int32_t out_size, char* err, int32_t err_size,
                     RecompLauncherCProgressFn progress, void* job);
  /* mode 1 install, 2 update; zip is the chosen toolchain zip or null. */
  int32_t (*ensure_toolchain)(void* user_data, int32_t mode, const char* zip, char* err, int32_t err_size,
                              RecompLauncherCProgressFn progress, void* job);
  int32_t (*pgo_optimize)(void* user_data, const char* rom, char* out, int32_t out_size, char* err,
                          int32_t err_size, RecompLauncherCProgressFn progress, void* job);
  int32_t (*fmv_timing)(void* user_data, const char* rom, char* out, int32_t out_size, char* err,
                        int32_t err_size, RecompLauncherCProgressFn progress, void* job);
  int32_t (*prepare_bios)(void* user_data, const char* bios, char* err, int32_t err_size,
                          RecompLauncherCProgressFn progress, void* job);
  /* The game's wording per job kind (0..5), null for the default. */
  const char* job_titles[6];
  const char* job_busy_texts[6];
  const char* job_success_texts[6];
  const char* auto_build_text;  /* busy text when a rebuild follows a disc */
  /* Portable build tools: used at all, present, update pending. */
  int32_t uses_portable_toolchain;
  int32_t (*toolchain_present)(void* user_data);
  int32_t (*toolchain_update_pending)(void* user_data);
  /* Keeps the setup's side files (chosen disc, BIOS, tools) after a change. */
  void (*save_setup_files)(void* user_data);
  /* 1 when the chosen BIOS is ready for this build. */
  int32_t (*bios_ready)(void* user_data);

  /* ---- Netplay lobby ---- */
  int32_t netplay_room_size;    /* players a room seats, 0 = ask room_size */
  /* Whether the selected media can be used for netplay (null: always);
   * may write the reason into msg. */
  int32_t (*netplay_disc_ok)(void* user_data, const char* rom_path, char* msg, int32_t msg_size);

  /* ---- Setup wizard ---- */
  /* Non-zero when the game cannot start yet (no build, no prepared BIOS,
   * ...): the launcher then opens on its setup wizard. Null: never. */
  int32_t (*setup_needed)(void* user_data);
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

  /* ---- Launcher model: settings choices and ROM patch. Not stored in the
   * settings file; the host keeps them as it likes. ---- */
  int32_t renderer_index;        /* position in the renderer list */
  int32_t sharp_scaling;         /* sharp fractional scaling, 0 or 1 */
  int32_t affine_filter;         /* 0 or 1 */
  int32_t widescreen;            /* 0 or 1 */
  int32_t adaptive_view;         /* 0 or 1 */
  int32_t ws_cells;              /* widescreen cells 1..16, 0 = 8 */
  int32_t window_width;          /* 960, 1280, 1600 or 1920 */
  int32_t supersampling;         /* 1..4 */
  int32_t anti_aliasing;         /* 0, 2, 4 or 8 */
  int32_t texture_filter;        /* a value of the game's list, or 0/1 */
  int32_t internal_resolution;   /* a value of the game's list */
  int32_t fmv_filter;            /* 1..4 */
  int32_t screen_kind;           /* index into the console's screen kinds */
  int32_t scanlines;             /* 0 or 1 */
  int32_t scanline_strength;     /* percent 1..100 */
  int32_t frame_interp;          /* 0 or 1 */
  int32_t interp_fps;            /* 0 display refresh, else frames per second */
  int32_t spu_hq;                /* high-quality sound processing */
  int32_t skip_fmv;
  int32_t turbo_loads;           /* fast loading */
  int32_t geometry_correction;
  int32_t perspective_texturing;
  int32_t language;              /* index into the game's language list */
  int32_t display_layout;        /* index into the game's layout list */
  float mouse_sensitivity;       /* 0.01..0.5; default 0.06 */
  int32_t mouse_invert_y;
  float gyro_sensitivity;        /* 0.25..4 */
  int32_t preset_extra[5];       /* further fields a quality preset sets */
  /* ROM patch: wanted (0/1), the patch file, and what the last prepared
   * copy was made from and is (SHA-1 text, CRC-32 as 8 lowercase digits). */
  int32_t rom_patch_enabled;
  char rom_patch_path[512];
  char rom_patch_source[512];
  char patched_rom_sha1[41];
  char patched_rom_crc32[9];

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
