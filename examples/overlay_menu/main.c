/* overlay_menu: a tiny host game for the overlay menu.
 *
 * It builds the standard menu (plus one item of its own in a folder), keeps
 * the settings' values itself, feeds the menu a scripted list of key presses
 * as a game would from its keyboard handler, and after each press draws its
 * "game picture" with the menu over it into a PNG file.
 *
 *   overlay_menu OUTPUT_FOLDER [WIDTH HEIGHT]
 *
 * overlay_menu_imgui shows the same menu live, drawn with Dear ImGui.
 */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <stb_image_write.h>

#include "game.h"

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
      {RECOMP_RUNTIME_UI_INPUT_UP, "select Player name"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select Quit game"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "first press: the menu asks again"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select Save state"},
      {RECOMP_RUNTIME_UI_INPUT_UP, "select State slot"},
      {RECOMP_RUNTIME_UI_INPUT_RIGHT, "state slot 2"},
      {RECOMP_RUNTIME_UI_INPUT_DOWN, "select Save state"},
      {RECOMP_RUNTIME_UI_INPUT_ACCEPT, "save: the game shows a toast"},
      {RECOMP_RUNTIME_UI_INPUT_MENU, "close the menu; the toast stays"},
  };
  const char* out = argc > 1 ? argv[1] : "overlay_frames";
  const int width = argc > 3 ? atoi(argv[2]) : 256, height = argc > 3 ? atoi(argv[3]) : 224;
  Game game;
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

  game.verbose = 1;
  if (!game_init(&game, "GBA", 0)) {
    fprintf(stderr, "overlay_menu: out of memory\n");
    return 1;
  }
  frame = malloc((size_t)width * height * sizeof *frame);
  rgba = malloc((size_t)width * height * 4);
  if (!frame || !rgba) {
    fprintf(stderr, "overlay_menu: out of memory\n");
    status = 1;
    goto done;
  }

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
  game_destroy(&game);
  free(frame);
  free(rgba);
  return status;
}
