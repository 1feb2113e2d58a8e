/* The launcher's look: colours and sizes in nine variants, chosen by the
 * first letters of a platform code ("GBA", "NES", "PS", ...). The launcher
 * window and the overlay menu's ImGui renderer draw with it. */
#ifndef TESSELUI_LAUNCHER_THEME_H
#define TESSELUI_LAUNCHER_THEME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Red, green, blue, alpha, each 0 to 1. */
typedef struct LauncherThemeColor {
  float r, g, b, a;
} LauncherThemeColor;

typedef struct LauncherTheme {
  LauncherThemeColor bg;            /* window background; top of the background gradient */
  LauncherThemeColor bg_alt;        /* bottom of the background gradient */
  LauncherThemeColor surface;       /* child panels, popups, scrollbar track, toast */
  LauncherThemeColor surface_hover; /* hovered list row */
  LauncherThemeColor control;       /* frames and buttons */
  LauncherThemeColor control_hover; /* hovered frames and buttons; row of the current section */
  LauncherThemeColor border;        /* borders, scrollbar grab, separators */
  LauncherThemeColor primary;       /* check marks, pressed buttons, selected tabs, glow */
  LauncherThemeColor primary_dim;   /* pressed buttons and rows */
  LauncherThemeColor on_primary;    /* text drawn on primary */
  LauncherThemeColor accent;        /* links, titles, status line, selected value, toast */
  LauncherThemeColor text;          /* normal text */
  LauncherThemeColor text_dim;      /* secondary and disabled text, help lines */
  LauncherThemeColor ok;            /* success marks */
  LauncherThemeColor warn;          /* failure marks */
  LauncherThemeColor focus;         /* keyboard and gamepad focus ring */
  LauncherThemeColor shadow;        /* scanlines and shadows */
  /* Sizes in pixels, the same in every variant. */
  float space_xs;        /* 4 */
  float space_s;         /* 8: small gap; vertical inset of rows; extra height of a help line */
  float space_m;         /* 16: horizontal inset of rows; frame padding */
  float space_l;         /* 24: window padding; top offset of the toast */
  float frame_rounding;  /* 6: frames, child panels, grabs */
  float window_rounding; /* 14: windows */
  float row_height;      /* 44: one list row */
  float font_size;       /* 18: pixel size of the launcher font */
  float aux_size_large;  /* 34 */
  float aux_size_small;  /* 13 */
  float focus_thickness; /* 2.5: line width of the focus ring */
  int32_t scanlines;     /* 1: scanlines over the launcher background */
} LauncherTheme;

/* Fills all of out with the variant that name chooses and returns out.
 * Letters compare without regard to case, digits exactly: a name beginning
 * with PS, GBA, GBC, GB (then anything else), GE, NDS, N64 or NES picks that
 * variant; anything else, including "" and null, the default one. */
LauncherTheme* launcher_theme_by_name(LauncherTheme* out, const char* name);

#ifdef __cplusplus
}
#endif

#endif
