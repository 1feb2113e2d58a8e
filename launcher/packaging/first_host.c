/* The smallest host game: describe the game, show the launcher, act on the
 * user's choice. README.md quotes this file. */
#include <stdio.h>
#include <string.h>
#include <tesselui/launcher_window.h>

int main(int argc, char** argv) {
  RecompLauncherCSettings settings; /* the game's settings: the launcher edits them in place */
  RecompLauncherCGame game;         /* what the game offers; 0 or null: not offered */
  memset(&settings, 0, sizeof settings);
  memset(&game, 0, sizeof game);
  game.system_name = "GAME BOY ADVANCE";
  game.platform_code = "GBA";          /* the window's colours */
  game.settings_path = "my_game.ini";  /* its folder keeps launcher-window.ini */
  game.game_title = "My Game";
  char rom[1024] = "";
  const int result = recomp_launcher_run_window("My Game", &settings, &game, NULL, argc > 1 ? argv[1] : NULL, rom, sizeof rom);
  if (result == RECOMP_LAUNCHER_PLAY) printf("play %s\n", rom);       /* start the game with this ROM */
  if (result == RECOMP_LAUNCHER_NO_WINDOW) fprintf(stderr, "no launcher window\n");
  return result == RECOMP_LAUNCHER_PLAY ? 0 : result;                  /* 1 quit, 2 no window, 3 relaunch */
}
