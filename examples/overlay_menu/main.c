/* overlay_menu: a tiny host game for the overlay menu.
 *
 * It builds the standard menu (plus one item of its own in a folder), keeps
 * the settings' values itself, feeds the menu a scripted list of key presses
 * as a game would from its keyboard handler, and after each press draws its
 * "game picture" with the menu over it into a PNG file.
 *
 *   overlay_menu OUTPUT_FOLDER [WIDTH HEIGHT]
 */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <stb_image_write.h>

#include "tesselui/runtime_ui.h"

/* The game's own settings; the menu only ever sees them through callbacks. */
typedef struct Game {
  RecompRuntimeUi* menu;
  int fullscreen, window_scale, view_mode, menu_dim, menu_opacity;
  int integer_scale, audio, volume, state_slot, show_fps;
  int quit_requested;
} Game;

/* Maps an item's key to the game's field. */
static int* setting(Game* game, const RecompRuntimeUiItem* item) {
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
  for (i = 0; item->key && i < sizeof fields / sizeof fields[0]; ++i)
    if (strcmp(item->key, fields[i].key) == 0) return (int*)((char*)game + fields[i].offset);
  return NULL;
}

static int get_value(void* user_data, const RecompRuntimeUiItem* item, int* value) {
  int* field = setting(user_data, item);
  if (!field) return 0;
  *value = *field;
  return 1;
}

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

static int activate(void* user_data, const RecompRuntimeUiItem* item) {
  Game* game = user_data;
  if (strcmp(item->key, "system.resume") == 0) {
    recomp_runtime_ui_close(game->menu);
  } else if (strcmp(item->key, "system.save_state") == 0) {
    char text[64];
    snprintf(text, sizeof text, "Saved to slot %d", game->state_slot);
    recomp_runtime_ui_set_toast(game->menu, "Save state", text);
  } else if (strcmp(item->key, "system.quit") == 0) {
    game->quit_requested = 1; /* only after the second press */
  } else {
    return 0;
  }
  return 1;
}

static void on_changed(void* user_data) {
  (void)user_data;
  printf("  (game writes its settings file)\n");
}

static void on_open_changed(void* user_data, int open) {
  (void)user_data;
  printf("  (game %s)\n", open ? "pauses" : "resumes");
}

/* The game's picture: a few colour bands. */
static void draw_game(uint32_t* pixels, int width, int height) {
  int x, y;
  for (y = 0; y < height; ++y)
    for (x = 0; x < width; ++x)
      pixels[(size_t)y * width + x] =
          0xFF000000u | (uint32_t)(x * 255 / width) << 16 | (uint32_t)(y * 255 / height) << 8 | 0x60u;
}

static int write_png(const char* path, const uint32_t* pixels, int width, int height, unsigned char* rgba) {
  size_t i, n = (size_t)width * height;
  for (i = 0; i < n; ++i) {
    rgba[4 * i] = (unsigned char)(pixels[i] >> 16);
    rgba[4 * i + 1] = (unsigned char)(pixels[i] >> 8);
    rgba[4 * i + 2] = (unsigned char)pixels[i];
    rgba[4 * i + 3] = 0xFF;
  }
  return stbi_write_png(path, width, height, 4, rgba, width * 4);
}

int main(int argc, char** argv) {
  /* The host's keyboard handler would produce these; a real game maps Escape
   * to MENU and BACK, arrows to UP/DOWN/LEFT/RIGHT and Enter to ACCEPT. */
  static const struct {
    int code;
    const char* what;
  } script[] = {
      {RECOMP_RUNTIME_UI_INPUT_MENU, "open the menu"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "enter Display"},
      {RECOMP_RUNTIME_UI_INPUT_RIGHT, "fullscreen: next option"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select window scale"},
      {RECOMP_RUNTIME_UI_INPUT_RIGHT, "window scale up"},
      {RECOMP_RUNTIME_UI_INPUT_BACK, "back to the sections"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select Graphics"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select Audio"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select System"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "enter System"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "wrap to the Debug folder"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "open the folder"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "toggle Show FPS"},
      {RECOMP_RUNTIME_UI_INPUT_BACK, "leave the folder"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select Quit game"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "first press: the menu asks again"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select Save state"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select State slot"},
      {RECOMP_RUNTIME_UI_INPUT_RIGHT, "state slot 2"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select Save state"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "save: the game shows a toast"},
      {RECOMP_RUNTIME_UI_INPUT_MENU, "close the menu; the toast stays"},
  };
  static const RecompRuntimeUiItem extra[] = {
      {"debug.show_fps", "System/Debug", "Show FPS", "Draw the frame rate in a corner.", RECOMP_RUNTIME_UI_TOGGLE,
       0, 1, 1, NULL, 0, NULL},
  };
  const char* out = argc > 1 ? argv[1] : "overlay_frames";
  const int width = argc > 3 ? atoi(argv[2]) : 256, height = argc > 3 ? atoi(argv[3]) : 224;
  Game game = {NULL, 0, 2, 0, 60, 100, 1, 1, 80, 1, 0, 0};
  RecompRuntimeUiStandardConfig config;
  uint32_t* frame;
  unsigned char* rgba;
  size_t i;
  int status = 0;

  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    fprintf(stderr, "usage: overlay_menu OUTPUT_FOLDER [WIDTH HEIGHT]\n");
    return 2;
  }
  if (mkdir(out, 0755) != 0 && errno != EEXIST) {
    perror(out);
    return 1;
  }

  memset(&config, 0, sizeof config);
  config.base.title = "Overlay demo";
  config.base.subtitle = "Game Boy Advance";
  config.base.theme = "GBA";
  config.base.user_data = &game;
  config.base.get_value = get_value;
  config.base.set_value = set_value;
  config.base.activate = activate;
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
  config.extra_item_count = 1;

  game.menu = recomp_runtime_ui_create_standard(&config);
  frame = malloc((size_t)width * height * sizeof *frame);
  rgba = malloc((size_t)width * height * 4);
  if (!game.menu || !frame || !rgba) {
    fprintf(stderr, "overlay_menu: out of memory\n");
    status = 1;
    goto done;
  }
  recomp_runtime_ui_set_backdrop(game.menu, game.menu_dim / 100.0f, game.menu_opacity / 100.0f);

  for (i = 0; i < sizeof script / sizeof script[0]; ++i) {
    char path[4096];
    int consumed;
    printf("step %02u: %s\n", (unsigned)i, script[i].what);
    /* Events the menu consumes never reach the game. */
    consumed = recomp_runtime_ui_handle_input(game.menu, script[i].code, 1, 0);
    recomp_runtime_ui_handle_input(game.menu, script[i].code, 0, 0); /* key release */
    draw_game(frame, width, height);
    recomp_runtime_ui_render_argb8888(game.menu, frame, width, height, width * 4);
    snprintf(path, sizeof path, "%s/step_%02u.png", out, (unsigned)i);
    if (!write_png(path, frame, width, height, rgba)) {
      fprintf(stderr, "overlay_menu: cannot write %s\n", path);
      status = 1;
      break;
    }
    printf("  -> %s%s\n", path, consumed ? "" : " (the key went to the game)");
  }
  printf("fullscreen %d, window scale %d, show fps %d, state slot %d, quit requested %d\n", game.fullscreen,
         game.window_scale, game.show_fps, game.state_slot, game.quit_requested);

done:
  recomp_runtime_ui_destroy(game.menu);
  free(frame);
  free(rgba);
  return status;
}
