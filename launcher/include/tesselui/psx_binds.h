/* PlayStation keyboard bindings ("keybinds.ini" by default): five players,
 * 24 DualShock inputs each, a primary and an optional second SDL scancode
 * (or mouse button 513..517, "Mouse1".."Mouse5") per input. Process-wide
 * tables, loaded on first use from the given path (null or "" means
 * "keybinds.ini"); every change rewrites the whole file atomically.
 *
 * Tests: tui_psx_binds_reset_for_testing() (input/console_binds_internal.h)
 * returns the module to its never-initialised state. */
#ifndef TESSELUI_PSX_BINDS_H
#define TESSELUI_PSX_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_PSX_PLAYERS 5
#define TUI_PSX_INPUTS 24

int tui_psx_binds_init(const char* path);
int tui_psx_binds_get(const char* path, int player, int input);
void tui_psx_binds_set(const char* path, int player, int input, int code);
/* slot 1: the second code; any other slot: the primary. */
int tui_psx_binds_get_slot(const char* path, int player, int input, int slot);
void tui_psx_binds_set_slot(const char* path, int player, int input, int slot, int code);
void tui_psx_binds_save(const char* path);
void tui_psx_binds_reset(const char* path, int player);
/* Writes the whole file; 0 when written, -1 when it could not be. */
int psx_kb_write_ini(const char* path);
/* SDL scancode (or mouse code) for a key name; 0 when unknown. */
int psx_kb_name_to_scancode(const char* name);

#ifdef __cplusplus
}
#endif

#endif
