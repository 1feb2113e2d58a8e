/* Game Boy / Game Boy Color keyboard bindings inside the game's own
 * preferences file ("runtime_prefs.ini" by default): two SDL scancodes per
 * button in lines "keyboard.<button>.<slot>=key:<n>" anywhere in the file,
 * every key unique across the buttons. Only those lines are rewritten.
 * A null path keeps the bindings in memory only.
 *
 * Tests: tui_gb_binds_reset_for_testing() (input/console_binds_internal.h)
 * returns the module to its initial state. */
#ifndef TESSELUI_GB_BINDS_H
#define TESSELUI_GB_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_GB_BUTTONS 8 /* up down left right a b start select */
#define TUI_GB_SLOTS 2

void tui_gb_binds_init(const char* path);
int tui_gb_binds_get(const char* path, int button);
int tui_gb_binds_get_slot(const char* path, int button, int slot);
/* Refused unless button < 8, slot < 2 and 0 <= scancode < 512. A non-zero
 * scancode is first removed from every other button and slot. */
void tui_gb_binds_set_slot(const char* path, int button, int slot, int scancode);
void tui_gb_binds_set(const char* path, int button, int scancode);
void tui_gb_binds_reset(const char* path);

#ifdef __cplusplus
}
#endif

#endif
