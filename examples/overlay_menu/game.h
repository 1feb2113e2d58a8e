/* The example game's settings and its overlay menu, shared by the two hosts
 * (software frames into PNG files, and an SDL2 + OpenGL window with ImGui). */
#ifndef OVERLAY_MENU_GAME_H
#define OVERLAY_MENU_GAME_H

#include <stdint.h>

#include "tesselui/runtime_ui.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The game's own settings; the menu only ever sees them through callbacks. */
typedef struct Game {
  RecompRuntimeUi* menu;
  int fullscreen, window_scale, view_mode, menu_dim, menu_opacity;
  int integer_scale, audio, volume, state_slot, show_fps;
  char player_name[64];
  int quit_requested;
  int verbose; /* print what the game does with each callback */
} Game;

/* Default settings and the standard menu (plus two items of the game's own)
 * in the given look; flags go to the menu (bit 0: touch layout). Returns 0
 * when the menu cannot be created. */
int game_init(Game* game, const char* theme, uint32_t flags);
void game_destroy(Game* game);

#ifdef __cplusplus
}
#endif

#endif
