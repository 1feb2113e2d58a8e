/* N64 binding file ("input.cfg" by default): each of the 18 N64 inputs maps
 * to two keyboard sources and two controller sources. Process-wide state,
 * loaded on first use; every change rewrites the whole file atomically.
 *
 * Tests: tui_n64_binds_reset_for_testing() (input/console_binds_internal.h)
 * returns the module to its unloaded state. */
#ifndef TESSELUI_N64_BINDS_H
#define TESSELUI_N64_BINDS_H

#ifdef __cplusplus
extern "C" {
#endif

#define TUI_N64_DEVICES 2 /* 0 keyboard "kb", 1 controller "pad" */
#define TUI_N64_INPUTS 18
#define TUI_N64_SLOTS 2

/* Source types. */
enum {
  TUI_N64_SRC_NONE = 0,
  TUI_N64_SRC_KEY = 1,      /* SDL scancode */
  TUI_N64_SRC_BUTTON = 2,   /* SDL game-controller button */
  TUI_N64_SRC_AXIS_POS = 3, /* SDL game-controller axis, + */
  TUI_N64_SRC_AXIS_NEG = 4,
  TUI_N64_SRC_JOYBTN = 5,   /* raw joystick button */
  TUI_N64_SRC_JOYAXIS_POS = 6,
  TUI_N64_SRC_JOYAXIS_NEG = 7
};

/* Loads the file (null or "" = "input.cfg"). 0 when it was read or does not
 * exist (defaults), -1 when it exists but cannot be read. */
int tui_n64_binds_init(const char* path);
void tui_n64_binds_get(const char* path, int device, int input, int slot, int* type, int* value);
/* 0 when the file was written, -1 when it could not be (or an argument is
 * out of range). An unbound first slot is written "none". */
int tui_n64_binds_set(const char* path, int device, int input, int slot, int type, int value);
void tui_n64_binds_reset_device(const char* path, int device);
/* Short display name of a source ("LT", "D-Pad Up", "Btn 3", ...). */
void tui_n64_binds_label(int type, int value, char* out, int size);

#ifdef __cplusplus
}
#endif

#endif
