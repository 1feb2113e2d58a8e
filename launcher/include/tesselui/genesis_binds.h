/* Genesis / Mega Drive bindings inside the game's own settings file
 * ("settings.ini" by default): sections [input.p1]..[input.p4] with one
 * keyboard scancode and one controller source per button. Only the binding
 * lines of the changed player's section are rewritten; every other line of
 * the file is kept. Process-wide state, initialised on first use.
 *
 * Tests: tui_genesis_binds_reset_for_testing()
 * (input/console_binds_internal.h) returns it to its initial state. */
#ifndef TESSELUI_GENESIS_BINDS_H
#define TESSELUI_GENESIS_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_GENESIS_PLAYERS 4
#define TUI_GENESIS_BUTTONS 12

/* Controller source kinds. */
enum { TUI_GENESIS_PAD_NONE = 0, TUI_GENESIS_PAD_BUTTON = 1, TUI_GENESIS_PAD_AXIS = 2 };

void tui_genesis_binds_init(const char* path);
int tui_genesis_binds_get_key(const char* path, int player, int button);
/* Stores the source into the non-null addresses; returns the direction. */
int tui_genesis_binds_get_pad(const char* path, int player, int button, int* kind, int* index, int* direction);
void tui_genesis_binds_set_key(const char* path, int player, int button, int scancode);
void tui_genesis_binds_set_pad(const char* path, int player, int button, int kind, int index, int direction);
void tui_genesis_binds_reset(const char* path, int player);

#ifdef __cplusplus
}
#endif

#endif
