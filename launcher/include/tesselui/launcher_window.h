/* The launcher window: the entry through which a host game shows the
 * launcher before it starts, the callback tables it calls back through, and
 * the start-up timing marks.
 *
 * A host fills a RecompLauncherCGame (launcher_settings.h), calls
 * recomp_launcher_run_window, and starts the game on 0, quits on 1 or 2, or
 * starts recomp_launcher_relaunch_exe() on 3.
 *
 * Dear ImGui: the window is drawn with Dear ImGui 1.86 (IMGUI_VERSION
 * "1.86", the default imconfig.h: 16-bit ImWchar and ImDrawIdx). The
 * library carries ImGui's SDL2 and OpenGL 3 back ends but not ImGui itself:
 * its ImGui calls resolve against the one Dear ImGui the program links. A
 * host that uses ImGui itself links that same release once (no second
 * copy); the launcher makes its own context current for the window and
 * gives the host's back when it closes. recomp_launcher_run_window checks
 * the linked ImGui's version and layout first and returns
 * RECOMP_LAUNCHER_NO_WINDOW with a message on standard error when they
 * differ. */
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
  RECOMP_LAUNCHER_NO_WINDOW = 2,  /* no display or OpenGL, or another Dear ImGui */
  RECOMP_LAUNCHER_RELAUNCH = 3    /* start recomp_launcher_relaunch_exe() */
};

/* A lobby of the server's list. */
typedef struct RecompLauncherCNetplayLobby {
  char id[64];
  char name[96];
  char endpoint[96];   /* "lan:ip:port" for a LAN/Direct IP lobby */
  int32_t players;
  int32_t max_players;
} RecompLauncherCNetplayLobby;

/* One member of the joined lobby (424 bytes). */
typedef struct RecompLauncherCNetplayMember {
  char name[128];
  char endpoint[96];
  int32_t slot;
  int32_t spectator;
  int32_t ping_ms;
  int32_t ready;          /* their copy of the game (and the lobby's mods) is selected */
  int32_t missing_files;  /* they miss files that the lobby's mods need */
  int32_t is_self;
  char reserved[176];
} RecompLauncherCNetplayMember;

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

  /* ---- Lobby (appended; zero-initialise the table) ---- */
  const char* (*lobby_url)(void* user_data);                 /* current server URL, or null */
  void (*set_lobby_url)(void* user_data, const char* url);
  void (*connect_server)(void* user_data);                   /* connect and refresh the lobby list */
  int (*server_connected)(void* user_data);                  /* non-zero while signed in */
  /* Players a room seats: configured is the game's own size (0 when none). */
  int (*room_size)(void* user_data, int lan_only, int configured);
  int (*lobby_types_supported)(void* user_data);
  int (*lobby_type)(void* user_data);
  void (*set_lobby_type)(void* user_data, int type);
  int (*spectators_offered)(void* user_data);
  int (*spectators_allowed)(void* user_data);
  void (*set_spectators_allowed)(void* user_data, int allowed);
  int (*lobby_name_rejected)(void* user_data, const char* name); /* non-zero: unusable */
  void (*set_room_options)(void* user_data, int max_players, int spectators);
  /* 0, -4 for a busy port, anything else for another failure. */
  int (*create_lobby)(void* user_data, const char* name, const char* endpoint, const char* password,
                      const RecompLauncherCSettings* settings, int max_players, int lan_only);
  int (*find_lobby)(void* user_data, const char* lobby_id, RecompLauncherCNetplayLobby* out); /* non-zero: found */
  /* Joins a listed lobby (lobby non-null) or the endpoint "lan:ip:port":
   * 0, -2 wrong password, -3 no answer, anything else another failure. */
  int (*join)(void* user_data, const char* endpoint, const RecompLauncherCNetplayLobby* lobby, const char* password,
              const char* bind_endpoint);
  void (*leave_lobby)(void* user_data);
  void (*frame)(void* user_data);                            /* per-frame netplay work */
  const char* (*last_error_code)(void* user_data);           /* or null / "" */
  void (*clear_error)(void* user_data);
  const char* (*cooldown_text)(void* user_data);
  int (*relay_query)(void* user_data, int reserved);
  int (*member_count)(void* user_data);
  int (*member)(void* user_data, int index, RecompLauncherCNetplayMember* out); /* non-zero: filled */
  int (*is_host)(void* user_data);
  void (*set_rollback)(void* user_data, int enabled);
  void (*set_input_delay)(void* user_data, int frames);
  void (*set_rollback_window)(void* user_data, int frames);
  int (*start_lobby)(void* user_data, const RecompLauncherCSettings* settings); /* 0 on success */
  int (*match_ready)(void* user_data);
  /* The server's lobby list as the game last fetched it. */
  int (*lobby_count)(void* user_data);
  int (*lobby_at)(void* user_data, int index, RecompLauncherCNetplayLobby* out); /* non-zero: filled */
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

/* The launcher's fonts and pictures ("fonts/...", "img/..." inside one
 * folder). By default each file is looked up in the "assets" folder beside
 * the program, then in "../share/tesselui/assets" from the program's
 * folder, then in the data folder installed with the library
 * (PREFIX/share/tesselui/assets). A host that ships them elsewhere names
 * that folder here, before recomp_launcher_run_window; it is tried first.
 * null or "" forgets it. The path is copied. */
void recomp_launcher_set_asset_dir(const char* folder);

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
