/* The in-game overlay menu: a paged settings menu that a running game draws
 * over its own picture.
 *
 * The host describes its settings as a flat array of items and answers for
 * their values through callbacks; the menu object keeps only navigation
 * state, a status line, a pending two-press confirmation, a text buffer and
 * a toast. Feed input with recomp_runtime_ui_handle_input, draw with a
 * renderer (recomp_runtime_ui_render_argb8888 draws into a 32-bit frame,
 * recomp_runtime_ui_render_imgui into a Dear ImGui frame).
 *
 * Every entry point accepts a null object and then does nothing or
 * returns 0. */
#ifndef TESSELUI_RUNTIME_UI_H
#define TESSELUI_RUNTIME_UI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Item kinds. Any other value is adjusted like a range. */
enum {
  RECOMP_RUNTIME_UI_TOGGLE = 0, /* 0 is off, anything else on */
  RECOMP_RUNTIME_UI_RANGE = 1,  /* min..max in steps of step */
  RECOMP_RUNTIME_UI_CHOICE = 2, /* one of a cyclic list of options */
  RECOMP_RUNTIME_UI_ACTION = 3, /* accepting it runs the host's action */
  RECOMP_RUNTIME_UI_TEXT = 4    /* a text the host reads and stores */
};

/* Input codes of recomp_runtime_ui_handle_input. */
enum {
  RECOMP_RUNTIME_UI_INPUT_MENU = 0,
  RECOMP_RUNTIME_UI_INPUT_BACK = 1,
  RECOMP_RUNTIME_UI_INPUT_UP = 2,
  RECOMP_RUNTIME_UI_INPUT_DOWN = 3,
  RECOMP_RUNTIME_UI_INPUT_LEFT = 4,
  RECOMP_RUNTIME_UI_INPUT_RIGHT = 5,
  RECOMP_RUNTIME_UI_INPUT_ACCEPT = 6
};

/* One setting. The host owns the array and every string in it for the
 * menu's whole life. */
typedef struct RecompRuntimeUiItem {
  const char* key;   /* stable identifier, e.g. "display.menu_opacity"; may be null */
  const char* path;  /* "Section" or "Section/Folder/..."; null or "" is "Settings" */
  const char* label; /* text of the item's row */
  const char* help;  /* one-line description; may be null */
  int32_t kind;      /* RECOMP_RUNTIME_UI_TOGGLE ... */
  int32_t min;       /* lowest value (range), first value (choice) */
  int32_t max;       /* highest value (range), last value (choice) */
  int32_t step;      /* amount per adjustment of a range; <= 0 counts as 1 */
  const char* const* choices;   /* option labels of a choice */
  size_t choice_count;          /* 0 means max - min + 1 */
  const int32_t* choice_values; /* value of each option; null: consecutive from min */
} RecompRuntimeUiItem;

/* The creation record, copied whole into the object. Every callback may be
 * null, which switches the matching feature off. */
typedef struct RecompRuntimeUiConfig {
  const char* title;    /* menu title */
  const char* subtitle; /* secondary text at the right of the title */
  const RecompRuntimeUiItem* items;
  size_t item_count;
  void* user_data; /* first argument of every callback */
  /* Stores the item's value; returns 0 when it has none. */
  int (*get_value)(void* user_data, const RecompRuntimeUiItem* item, int* value);
  /* Applies a new value; non-zero when it was applied. */
  int (*set_value)(void* user_data, const RecompRuntimeUiItem* item, int value);
  /* Runs an action item; non-zero when it ran. */
  int (*activate)(void* user_data, const RecompRuntimeUiItem* item);
  /* 0 greys the item out and blocks every change. */
  int (*is_enabled)(void* user_data, const RecompRuntimeUiItem* item);
  /* After each value or text that the host accepted (for saving). */
  void (*on_changed)(void* user_data);
  /* 1 when the menu opens, 0 when it closes. */
  void (*on_open_changed)(void* user_data, int open);
  /* Fills the text of a text item; 0 means none. */
  int (*get_text)(void* user_data, const RecompRuntimeUiItem* item, char* buffer, size_t capacity);
  /* Stores an edited text; non-zero when accepted. */
  int (*set_text)(void* user_data, const RecompRuntimeUiItem* item, const char* text);
  const char* theme;        /* name of the look, e.g. "GBA", "PS", "N64" */
  const char* accept_label; /* accept button of the ImGui footer */
  const char* back_label;   /* back button of the ImGui footer */
  uint32_t flags;           /* bit 0: touch layout of the ImGui renderer */
} RecompRuntimeUiConfig;

typedef struct RecompRuntimeUi RecompRuntimeUi;

/* Life. create returns null for a null config, no items, or out of memory. */
RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiConfig* config);
void recomp_runtime_ui_destroy(RecompRuntimeUi* ui);
int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui);
void recomp_runtime_ui_open(RecompRuntimeUi* ui);
void recomp_runtime_ui_close(RecompRuntimeUi* ui);
/* 1 when the menu consumed the event, 0 when the game should have it.
 * pressed is 0 for a release; repeat is non-zero for an auto-repeat. */
int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, int code, int pressed, int repeat);

/* Navigation and pages. */
void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t section);
void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui);
size_t recomp_runtime_ui_page_entry_count(const RecompRuntimeUi* ui);
/* The item of entry index, or null for a folder entry (whose name goes into
 * folder_name when given) or an index out of range. */
const RecompRuntimeUiItem* recomp_runtime_ui_page_entry(const RecompRuntimeUi* ui, size_t index,
                                                        char* folder_name, size_t capacity);
int recomp_runtime_ui_enter_folder(RecompRuntimeUi* ui, size_t index);
int recomp_runtime_ui_leave_folder(RecompRuntimeUi* ui);
/* "Section > Folder > ..." of the page that has the focus. */
void recomp_runtime_ui_page_title(const RecompRuntimeUi* ui, char* out, size_t capacity);
size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section);
const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui, size_t section,
                                                          size_t n);

/* Values, actions and text. */
int recomp_runtime_ui_item_enabled(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item);
int recomp_runtime_ui_current_value(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int* value);
/* Changes or runs the entry under the cursor; only the sign of delta counts. */
void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int delta, int activate, int repeat);
void recomp_runtime_ui_current_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buffer,
                                    size_t capacity);
int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text);
int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui);

/* Status line, two-press confirmation, backdrop and toast. */
void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text);
/* 1 when this is the second press on item while its prompt still shows. */
int recomp_runtime_ui_confirm(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* prompt);
void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float dim, float panel_opacity);
/* The toast stays until the host clears both texts. */
void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body);
int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui);

/* Software renderer: draws the open menu and/or the toast into a frame of
 * 0xAARRGGBB pixels, rows stride bytes apart (at least width * 4; any such
 * stride, also one that is no multiple of 4). Counts the status line down by
 * one frame per call while the menu is open. */
void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int width, int height,
                                       int stride);

/* Dear ImGui renderer: draws the open menu and the toast into the current
 * ImGui frame; call it between the host's new-frame and render calls. The
 * status line counts down by the frame time, so it lasts as long at any
 * frame rate. While recomp_runtime_ui_wants_text_input is 1 the selected
 * text row is edited in place (Enter commits, Escape keeps the old text):
 * pass key events to ImGui instead of turning them into input codes. Does
 * nothing without an ImGui context. */
void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui);

/* The standard menu: bits of standard_items select ready-made settings. */
enum {
  RECOMP_RUNTIME_UI_STD_FULLSCREEN = 0,        /* "display.fullscreen" */
  RECOMP_RUNTIME_UI_STD_WINDOW_SCALE = 1,      /* "display.window_scale" */
  RECOMP_RUNTIME_UI_STD_VIEW_MODE = 2,         /* "display.view_mode" */
  RECOMP_RUNTIME_UI_STD_WIDESCREEN_HUD = 3,    /* "display.widescreen_hud" */
  RECOMP_RUNTIME_UI_STD_INTEGER_SCALE = 4,     /* "graphics.integer_scale" */
  RECOMP_RUNTIME_UI_STD_LINEAR_FILTER = 5,     /* "graphics.linear_filter" */
  RECOMP_RUNTIME_UI_STD_TEXTURE_FILTER = 6,    /* "graphics.texture_filter" */
  RECOMP_RUNTIME_UI_STD_RESOLUTION_SCALE = 7,  /* "graphics.resolution_scale" */
  RECOMP_RUNTIME_UI_STD_COLOR_CORRECTION = 8,  /* "graphics.color_correction" */
  RECOMP_RUNTIME_UI_STD_LCD_GHOSTING = 9,      /* "graphics.lcd_ghosting" */
  RECOMP_RUNTIME_UI_STD_AUDIO_ENABLED = 10,    /* "audio.enabled" */
  RECOMP_RUNTIME_UI_STD_VOLUME = 11,           /* "audio.volume" */
  RECOMP_RUNTIME_UI_STD_RESUME = 12,           /* "system.resume" */
  RECOMP_RUNTIME_UI_STD_SAVE_STATE = 13,       /* "system.save_state" */
  RECOMP_RUNTIME_UI_STD_LOAD_STATE = 14,       /* "system.load_state" */
  RECOMP_RUNTIME_UI_STD_RESET = 15,            /* "system.reset" */
  RECOMP_RUNTIME_UI_STD_FMV_FILTER = 16,       /* "graphics.fmv_filter" */
  RECOMP_RUNTIME_UI_STD_RETURN_TO_LAUNCHER = 17, /* "system.return_to_launcher", press twice */
  RECOMP_RUNTIME_UI_STD_QUIT = 18,             /* "system.quit", press twice */
  RECOMP_RUNTIME_UI_STD_MENU_BACKDROP = 19,    /* "display.menu_dim" and "display.menu_opacity" */
  RECOMP_RUNTIME_UI_STD_PAUSE_IN_MENU = 20,    /* "system.pause_in_menu" */
  RECOMP_RUNTIME_UI_STD_STATE_SLOT = 21        /* "system.state_slot" */
};
#define RECOMP_RUNTIME_UI_STD_BIT(bit) (((uint64_t)1) << (bit))

/* view_modes bits: the native mode is always offered. */
#define RECOMP_RUNTIME_UI_VIEW_WIDESCREEN ((uint32_t)1 << 1)
#define RECOMP_RUNTIME_UI_VIEW_ADAPTIVE ((uint32_t)1 << 2)

typedef struct RecompRuntimeUiStandardConfig {
  RecompRuntimeUiConfig base; /* everything but items and item_count */
  uint64_t standard_items;    /* RECOMP_RUNTIME_UI_STD_BIT(...) | ... */
  uint32_t view_modes;        /* RECOMP_RUNTIME_UI_VIEW_* */
  const char* view_mode_labels[3]; /* null: "Native", "16:9 fixed", "Adaptive" */
  int32_t max_window_scale;        /* <= 0 means 8 */
  int32_t max_resolution_scale;    /* <= 0 means 8 */
  const RecompRuntimeUiItem* extra_items; /* appended after the standard items */
  size_t extra_item_count;
  int32_t state_slots; /* <= 0 means 10 */
} RecompRuntimeUiStandardConfig;

/* Null when config is null, nothing is selected or memory runs out. Destroy
 * with recomp_runtime_ui_destroy, which frees the arrays built here. */
RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardConfig* config);

#ifdef __cplusplus
}
#endif

#endif
