/* The launcher window's platform layer: an SDL2 window with an OpenGL 3.3
 * core context, sized in logical UI units, and the scripted input driver
 * (LNG_SCRIPT) that can drive it. Call everything on the thread that owns
 * SDL. */
#ifndef TESSELUI_LAUNCHER_PLATFORM_H
#define TESSELUI_LAUNCHER_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct SDL_Window;
struct LauncherModel;

typedef struct LauncherPlatform {
  struct SDL_Window* window; /* or null */
  void* gl_context;          /* SDL_GLContext, or null */
  int32_t logical_width;     /* the window in logical UI units */
  int32_t logical_height;
  int32_t drawable_width;    /* the OpenGL drawable in pixels */
  int32_t drawable_height;
  float ui_scale;            /* pixels per logical unit */
  float window_ratio;        /* window coordinates per logical unit */
  int32_t quit;              /* the user asked to close the window */
} LauncherPlatform;

/* Zeroes p, creates the window and its context sized for a request of
 * width by height logical units (fitted to the display). 1 on success. */
int launcher_platform_open(LauncherPlatform* p, const char* title, int32_t width, int32_t height);
void launcher_platform_refresh_metrics(LauncherPlatform* p);
void launcher_platform_present(LauncherPlatform* p);
/* Sets the window icon from an image file; an undecodable one is ignored. */
void launcher_platform_set_icon(LauncherPlatform* p, const char* image_path);
/* Destroys context and window; shuts SDL down unless SDL is preserved. */
void launcher_platform_close(LauncherPlatform* p);
void launcher_platform_set_quit_sdl(int quit_sdl);

/* Scripted input driver. LNG_SCRIPT holds up to 64 commands separated by
 * ";": view:NAME, player:N, capbtn:N, caphk:N, size:WxH, click:X,Y,
 * key:NAME, text:TEXT, wait:N, shot:PATH, quit. One runs per frame.
 * cappad:N waits for a pad button for input N; pad:add plugs in a virtual
 * game controller and pad:press:NAME holds its button NAME ("a",
 * "leftshoulder") until the next command runs. */
void launcher_debug_init(void);
int launcher_debug_active(void);
/* After a frame is drawn, before it is shown; model must not be null. */
void launcher_debug_step(LauncherPlatform* platform, struct LauncherModel* model);
/* For frames without pages (a job runs): non-zero when the script is done
 * or asks to quit. */
int launcher_debug_step_pending(LauncherPlatform* platform);

#ifdef __cplusplus
}
#endif

#endif
