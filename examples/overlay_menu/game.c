/* The example game: its settings, the callbacks through which the overlay
 * menu reads and changes them, and the menu itself. */
#include "game.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* Maps an item's key to the game's field. */
static int* setting(Game* game, const RecompRuntimeUiItem* item) {
  /* Each menu key is matched to the byte offset of one int field of Game; keys missing here, such
     as "player.name" or the action keys, map to no field, and the result is cast to int*, so every
     entry must name an int member. */
  static const struct {
    const char* key;
    size_t offset;
  } fields[] = {
      {"display.fullscreen", offsetof(Game, fullscreen)},
      {"display.window_scale", offsetof(Game, window_scale)},
      {"display.view_mode", offsetof(Game, view_mode)},
      {"display.menu_dim", offsetof(Game, menu_dim)},
      {"display.menu_opacity", offsetof(Game, menu_opacity)},
      {"graphics.integer_scale", offsetof(Game, integer_scale)},
      {"audio.enabled", offsetof(Game, audio)},
      {"audio.volume", offsetof(Game, volume)},
      {"system.state_slot", offsetof(Game, state_slot)},
      {"debug.show_fps", offsetof(Game, show_fps)},
  };
  size_t i;
  /* A NULL key skips the search and yields NULL; otherwise the ten entries are checked in order
     and the first equal key wins, e.g. "audio.volume" returns &game->volume. */
  for (i = 0; item->key && i < sizeof fields / sizeof fields[0]; ++i)
    if (strcmp(item->key, fields[i].key) == 0) return (int*)((char*)game + fields[i].offset);
  return NULL;
}

/* A return of 0 leaves *value untouched and tells the menu the item has no stored value. */
static int get_value(void* user_data, const RecompRuntimeUiItem* item, int* value) {
  int* field = setting(user_data, item);
  if (!field) return 0;
  *value = *field;
  return 1;
}

/* The value is stored as given, with no range check in this function. */
static int set_value(void* user_data, const RecompRuntimeUiItem* item, int value) {
  Game* game = user_data;
  int* field = setting(game, item);
  if (!field) return 0;
  *field = value;
  /* The two backdrop settings take effect on the menu itself at once. */
  if (field == &game->menu_dim || field == &game->menu_opacity)
    recomp_runtime_ui_set_backdrop(game->menu, game->menu_dim / 100.0f, game->menu_opacity / 100.0f);
  return 1;
}

/* Action items come here by key; any other key returns 0, meaning the game did not handle it. */
static int activate(void* user_data, const RecompRuntimeUiItem* item) {
  Game* game = user_data;
  if (strcmp(item->key, "system.resume") == 0) {
    /* Closing the menu here is what lets "Resume" end the pause. */
    recomp_runtime_ui_close(game->menu);
  } else if (strcmp(item->key, "system.save_state") == 0) {
    char text[64];
    /* The toast names the slot currently stored in state_slot, the value the state-slot item last
       set. */
    snprintf(text, sizeof text, "Saved to slot %d", game->state_slot);
    recomp_runtime_ui_set_toast(game->menu, "Save state", text);
  } else if (strcmp(item->key, "system.quit") == 0) {
    /* The host loops read quit_requested after each round of events and stop running. */
    game->quit_requested = 1; /* only after the second press */
  } else {
    return 0;
  }
  return 1;
}

static int get_text(void* user_data, const RecompRuntimeUiItem* item, char* buffer, size_t capacity) {
  Game* game = user_data;
  /* Only the player name is text; snprintf cuts a longer name to capacity - 1 bytes. */
  if (strcmp(item->key, "player.name") != 0) return 0;
  snprintf(buffer, capacity, "%s", game->player_name);
  return 1;
}

static int set_text(void* user_data, const RecompRuntimeUiItem* item, const char* text) {
  Game* game = user_data;
  /* Any other key, or an empty text, returns 0 and leaves the stored name unchanged. */
  if (strcmp(item->key, "player.name") != 0 || !text[0]) return 0; /* a name cannot be empty */
  /* Names longer than 63 bytes are truncated to fit player_name. */
  snprintf(game->player_name, sizeof game->player_name, "%s", text);
  return 1;
}

static void on_changed(void* user_data) {
  Game* game = user_data;
  /* Only prints a note; nothing here writes a file. */
  if (game->verbose) printf("  (game writes its settings file)\n");
}

static void on_open_changed(void* user_data, int open) {
  Game* game = user_data;
  if (game->verbose) printf("  (game %s)\n", open ? "pauses" : "resumes");
}

/* The caller must set verbose before this call, since it is the one field that survives the reset. */
int game_init(Game* game, const char* theme, uint32_t flags) {
  static const RecompRuntimeUiItem extra[] = {
      {"player.name", "System", "Player name", "Shown to other players.", RECOMP_RUNTIME_UI_TEXT, 0, 0, 1, NULL, 0,
       NULL},
      {"debug.show_fps", "System/Debug", "Show FPS", "Draw the frame rate in a corner.", RECOMP_RUNTIME_UI_TOGGLE,
       0, 1, 1, NULL, 0, NULL},
  };
  RecompRuntimeUiStandardConfig config;
  /* Saved because the memset below clears the whole Game, verbose included. */
  const int verbose = game->verbose;

  memset(game, 0, sizeof *game);
  game->verbose = verbose;
  /* Defaults; menu_dim 60 and menu_opacity 100 become a backdrop of 0.6 and 1.0 below. */
  game->window_scale = 2;
  game->menu_dim = 60;
  game->menu_opacity = 100;
  game->integer_scale = 1;
  game->audio = 1;
  game->volume = 80;
  game->state_slot = 1;
  snprintf(game->player_name, sizeof game->player_name, "%s", "Player 1");

  /* Zeroing leaves every unset field and callback at 0 or NULL. */
  memset(&config, 0, sizeof config);
  config.base.title = "Overlay demo";
  config.base.subtitle = "Game Boy Advance";
  config.base.theme = theme;
  config.base.accept_label = "Enter";
  config.base.back_label = "Esc";
  config.base.flags = flags;
  /* Every callback gets this Game back, so it must stay at the same address while the menu exists. */
  config.base.user_data = game;
  config.base.get_value = get_value;
  config.base.set_value = set_value;
  config.base.activate = activate;
  config.base.get_text = get_text;
  config.base.set_text = set_text;
  config.base.on_changed = on_changed;
  config.base.on_open_changed = on_open_changed;
  config.standard_items =
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_FULLSCREEN) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_WINDOW_SCALE) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_VIEW_MODE) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_MENU_BACKDROP) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_INTEGER_SCALE) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_AUDIO_ENABLED) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_VOLUME) | RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_RESUME) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_STATE_SLOT) |
      RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_SAVE_STATE) | RECOMP_RUNTIME_UI_STD_BIT(RECOMP_RUNTIME_UI_STD_QUIT);
  config.view_modes = RECOMP_RUNTIME_UI_VIEW_WIDESCREEN;
  config.max_window_scale = 6;
  config.state_slots = 4;
  config.extra_items = extra;
  /* Two extra items, computed from the array size. */
  config.extra_item_count = sizeof extra / sizeof extra[0];

  game->menu = recomp_runtime_ui_create_standard(&config);
  /* On failure the settings are already filled in but menu is NULL. */
  if (!game->menu) return 0;
  /* Applies the default backdrop once; set_value keeps it in step after later changes. */
  recomp_runtime_ui_set_backdrop(game->menu, game->menu_dim / 100.0f, game->menu_opacity / 100.0f);
  return 1;
}

void game_destroy(Game* game) {
  recomp_runtime_ui_destroy(game->menu);
  /* Clears the pointer so the Game no longer refers to the destroyed menu. */
  game->menu = NULL;
}
