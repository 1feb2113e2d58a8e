/* NES keyboard bindings ("keybinds.ini" by default): four players of eight
 * buttons, the Zapper (mouse) flags and twelve optional camera keys, as SDL
 * scancodes. Process-wide tables, loaded on first use from the given path
 * (null or "" means "keybinds.ini"); every change updates single keys in
 * place with launcher_ini_kv_write and keeps all other lines.
 *
 * Tests: tui_nes_binds_reset_for_testing() (input/console_binds_internal.h)
 * returns the module to its never-initialised state. */
#ifndef TESSELUI_NES_BINDS_H
#define TESSELUI_NES_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_NES_PLAYERS 4
#define TUI_NES_INPUTS 8
#define TUI_NES_CAMERA_KEYS 12

void tui_nes_binds_init(const char* path);
int tui_nes_binds_get(const char* path, int player, int input);
void tui_nes_binds_set(const char* path, int player, int input, int code);
void tui_nes_binds_reset(const char* path, int player);
void tui_nes_zapper_get(const char* path, int* mouse, int* crosshair);
void tui_nes_zapper_set(const char* path, int mouse, int crosshair);
int tui_nes_camera_bind_get(const char* path, int index);
void tui_nes_camera_bind_set(const char* path, int index, int code);
void tui_nes_camera_bind_reset(const char* path);
/* Reads the file into the tables (no defaults, no writes). */
void nes_kb_load_ini(const char* path);
int nes_kb_name_to_scancode(const char* name);

#ifdef __cplusplus
}
#endif

#endif
