/* Shared keyboard bindings for two players ("keybinds.ini"), stored as SDL
 * scancodes: the 12 buttons of a Super Nintendo pad plus l2, r2, l3, r3.
 * Process-wide state, no handle. A player argument of 2 means player 2; any
 * other value means player 1.
 *
 * Tests: tesselui_keybinds_reset_for_testing() (input/keybinds_internal.h)
 * restores the defaults and forgets the file path. */
#ifndef TESSELUI_KEYBINDS_H
#define TESSELUI_KEYBINDS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TESSELUI_KEYBINDS_BUTTONS 16

/* Button mask bits of tesselui_keybinds_read_player. */
enum {
  TESSELUI_KEYBIND_R = 0x001,
  TESSELUI_KEYBIND_L = 0x002,
  TESSELUI_KEYBIND_X = 0x004,
  TESSELUI_KEYBIND_A = 0x008,
  TESSELUI_KEYBIND_RIGHT = 0x010,
  TESSELUI_KEYBIND_LEFT = 0x020,
  TESSELUI_KEYBIND_DOWN = 0x040,
  TESSELUI_KEYBIND_UP = 0x080,
  TESSELUI_KEYBIND_START = 0x100,
  TESSELUI_KEYBIND_SELECT = 0x200,
  TESSELUI_KEYBIND_Y = 0x400,
  TESSELUI_KEYBIND_B = 0x800
};

/* The file is "keybinds.ini" in the folder of path (null: current folder).
 * Creates it from the current bindings when missing, else loads it. */
void tesselui_keybinds_init(const char* path);
/* Writes the whole file from the current bindings. */
void tesselui_keybinds_save(void);
/* [player][button] scancodes, player 1 then player 2; 0 means unbound. */
int32_t (*tesselui_keybinds_get(void))[TESSELUI_KEYBINDS_BUTTONS];
int tesselui_keybinds_button_count(void);
/* "a", "b", ... "r3"; "?" for an index out of range. */
const char* tesselui_keybinds_button_name(int index);
int tesselui_keybinds_get_button(int player, int index);
void tesselui_keybinds_set_button(int player, int index, int scancode);
void tesselui_keybinds_reset_player(int player);
/* Button mask from an SDL keyboard state (SDL_GetKeyboardState: one byte per
 * scancode, SDL_NUM_SCANCODES bytes). */
int tesselui_keybinds_read_player(const uint8_t* keyboard_state, int player);

#ifdef __cplusplus
}
#endif

#endif
