// The launcher window on the window kit: SDL hints, its size rules and icon.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "entry/window_internal.h"
#include "hooks/hooks.h"
#include "model/navigation/page_layout.h"
#include "window/imgui_compat.h"
#include "tesselui/launcher_platform.h"
#include "tesselui/launcher_window.h"
#include "window/gl_window.h"

namespace tesselui {
namespace {

// When 0, shut_sdl_down skips SDL_Quit and SDL stays up for the host; set through
// launcher_platform_set_quit_sdl or recomp_launcher_set_preserve_sdl.
int g_quit_sdl = 1;

void shut_sdl_down() {
  if (g_quit_sdl) SDL_Quit();
}

// The usable area for the second fit, in window units.
bool usable_area(SDL_Window* window, SDL_Rect* area) {
  // forced_usable_bounds, when set, replaces the display query with an area of that size at the
  // origin. Otherwise the display holding the window must report non-empty usable bounds.
  int w = 0, h = 0;
  if (forced_usable_bounds(&w, &h)) {
    *area = SDL_Rect{0, 0, w, h};
    return true;
  }
  const int display = SDL_GetWindowDisplayIndex(window);
  return display >= 0 && SDL_GetDisplayUsableBounds(display, area) == 0 && area->w > 0 && area->h > 0;
}

// Centres the outer frame (client size plus borders) in the area. It then keeps the top-left
// border inside the area, so a frame larger than the area is pinned at its top-left corner.
// Example: area 1920x1040 at 0,0, client 1100x880, top border 30 and the others 0 give an outer
// frame of 1100x910, x = 410 and y = 65 + 30 = 95.
void centre_in(SDL_Window* window, const SDL_Rect& area, int top, int left, int bottom, int right) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const int outer_w = w + left + right, outer_h = h + top + bottom;
  int x = area.x + (area.w - outer_w) / 2 + left;
  int y = area.y + (area.h - outer_h) / 2 + top;
  x = std::max(x, area.x + left);
  y = std::max(y, area.y + top);
  SDL_SetWindowPosition(window, x, y);
}

// Second fit: the logical request in window units, within the usable area.
void second_fit(LauncherPlatform* p, int w, int h) {
  // window_ratio turns logical units into window units; a ratio that is zero, negative or NaN is
  // taken as 1.
  float r = p->window_ratio;
  if (!(r > 0.0f)) r = 1.0f;
  const int want_w = static_cast<int>(static_cast<float>(w) * r);
  const int want_h = static_cast<int>(static_cast<float>(h) * r);
  SDL_Rect area;
  if (!usable_area(p->window, &area)) {
    // Without a usable area, only a ratio other than 1 changes the size, and SDL does the
    // centring.
    if (r != 1.0f) {
      SDL_SetWindowSize(p->window, want_w, want_h);
      SDL_SetWindowPosition(p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      launcher_platform_refresh_metrics(p);
    }
    return;
  }
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(p->window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  // A 16-unit margin on each side, scaled by the ratio. At ratio 1.5 the margin is 24, so a
  // 1920-wide area without borders leaves free_w = 1872.
  const int margin = static_cast<int>(std::floor(16.0f * r));
  const int free_w = area.w - left - right - 2 * margin;
  const int free_h = area.h - top - bottom - 2 * margin;
  // A fitting request, or an area with no room left at all, gets the requested size as is.
  // Otherwise the size is clamped to the free space and the window is maximized.
  if (free_w < 1 || free_h < 1 || (want_w <= free_w && want_h <= free_h)) {
    SDL_SetWindowSize(p->window, want_w, want_h);
  } else {
    SDL_SetWindowSize(p->window, std::min(free_w, want_w), std::min(free_h, want_h));
    SDL_MaximizeWindow(p->window);
  }
  centre_in(p->window, area, top, left, bottom, right);
  launcher_platform_refresh_metrics(p);
}

}  // namespace
}  // namespace tesselui

extern "C" {

// Clears *p, starts SDL video, picks a first size and opens a window with a GL context. Once the
// scale is measured, second_fit refines the size. Returns 1 on success, and 0 with the reason on
// stderr.
int launcher_platform_open(LauncherPlatform* p, const char* title, int32_t width, int32_t height) {
  using namespace tesselui;
  if (!p) return 0;
  std::memset(p, 0, sizeof *p);
  launcher_boot_timing_mark("tui:platform_open:begin");
  SDL_SetMainReady();
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
  // These hints use default priority, so an environment variable of the same name still overrides
  // them.
  SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5", "1", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5_RUMBLE", "1", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", SDL_HINT_DEFAULT);
  window::OpenFailure failure;
  if (!window::start_video(SDL_INIT_SENSOR, failure)) {
    std::fprintf(stderr, "[launcher] SDL_Init failed: %s\n", failure.why.c_str());
    // After a failed start, SDL is shut down only when failure.unseen is set, and even then only
    // if g_quit_sdl allows it.
    if (failure.unseen) shut_sdl_down();
    return 0;
  }
  SDL_version v;
  SDL_GetVersion(&v);
  std::fprintf(stderr, "[launcher] SDL runtime %u.%u.%u (%s)\n", v.major, v.minor, v.patch, SDL_GetRevision());

  int w = width, h = height;
  // The first fit needs a positive request. The bounds stay 0x0 when neither forced bounds nor
  // display 0's usable area is available.
  if (width >= 1 && height >= 1) {
    int bw = 0, bh = 0;
    SDL_Rect usable;
    if (!forced_usable_bounds(&bw, &bh) && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      bw = usable.w;
      bh = usable.h;
    }
    first_fit(width, height, bw, bh, &w, &h);
  }
  // A forced scale replaces the fit: the request is multiplied straight by it, so 1100x880 at 2.0
  // opens at 2200x1760.
  const float force = forced_scale();
  if (force > 0.0f) {
    w = static_cast<int>(static_cast<float>(width) * force);
    h = static_cast<int>(static_cast<float>(height) * force);
  }

  // The window is hidden only when a script is set and the test_hidden switch is on.
  const bool hidden = hooks::text(hooks::Switch::script) && hooks::enabled(hooks::Switch::test_hidden);
  window::GlWindow gl;
  if (!window::open_gl_window(title ? title : "Launcher", std::max(w, 1), std::max(h, 1),
                              hidden ? SDL_WINDOW_HIDDEN : 0, gl, failure)) {
    std::fprintf(stderr, "[launcher] %s failed: %s\n", failure.call, failure.why.c_str());
    shut_sdl_down();
    return 0;
  }
  p->window = gl.sdl;
  p->gl_context = gl.gl;
  if (!hidden) SDL_RaiseWindow(p->window);
  launcher_platform_refresh_metrics(p);
  // second_fit reads the window_ratio that refresh_metrics has just set, so the two calls must
  // stay in this order.
  if (width >= 1 && height >= 1) second_fit(p, width, height);
  launcher_boot_timing_mark("tui:platform_open:window+gl_ready");
  return 1;
}

void launcher_platform_refresh_metrics(LauncherPlatform* p) {
  if (!p || !p->window) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(p->window, &w, &h);
  SDL_GL_GetDrawableSize(p->window, &dw, &dh);
  // The scale is drawable pixels per window unit. A 1100-wide window with a 2200-wide drawable
  // gives 2.0.
  float scale = (w >= 1 && dw >= 1) ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
  // Where the two sizes match, the display's horizontal DPI over 96 is used if it is larger; a
  // 144-DPI display gives 1.5.
  if (scale <= 1.001f) {
    float hdpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(p->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) == 0 && hdpi / 96.0f > scale)
      scale = hdpi / 96.0f;
  }
  const float force = tesselui::forced_scale();
  if (force > 0.0f) scale = force;
  p->ui_scale = scale;
  p->window_ratio = 1.0f;
  p->logical_width = w;
  p->logical_height = h;
  p->drawable_width = dw;
  p->drawable_height = dh;
  // When window units are already pixels, or a scale is forced, the logical size is pixels over
  // scale. window_ratio is then window units per logical unit. Example: a 1650x1320 window with an
  // equal drawable at scale 1.5 gives logical 1100x880 and ratio 1.5.
  if (w > 0 && scale > 1.0f && ((w == dw && h == dh) || force > 0.0f)) {
    // Window coordinates are pixels: the pages work in logical units.
    p->logical_width = static_cast<int32_t>(static_cast<float>(dw) / scale);
    p->logical_height = static_cast<int32_t>(static_cast<float>(dh) / scale);
    if (p->logical_width > 0) p->window_ratio = static_cast<float>(w) / static_cast<float>(p->logical_width);
  }
  // The smallest window that every page fits in, in window units at this
  // ratio; SDL enlarges a smaller window at once, so measure again.
  const int min_w = static_cast<int>(std::ceil(static_cast<float>(tesselui::kPageMinWidth) * p->window_ratio));
  const int min_h = static_cast<int>(std::ceil(static_cast<float>(tesselui::kPageMinHeight) * p->window_ratio));
  int cur_w = 0, cur_h = 0;
  SDL_GetWindowMinimumSize(p->window, &cur_w, &cur_h);
  // The minimum is set only on a change. After SDL enlarges a too-small window, the recursive call
  // finds the minimum unchanged and stops there.
  if (cur_w != min_w || cur_h != min_h) {
    SDL_SetWindowMinimumSize(p->window, min_w, min_h);
    if (w < min_w || h < min_h) launcher_platform_refresh_metrics(p);
  }
}

void launcher_platform_present(LauncherPlatform* p) {
  if (p && p->window) tesselui::window::present(p->window);
}

void launcher_platform_set_icon(LauncherPlatform* p, const char* image_path) {
  if (!p || !p->window || !image_path || !*image_path) return;
  int w = 0, h = 0, n = 0;
  // stb_image is asked for 4 channels, so pixels hold RGBA bytes whatever the file stores. The
  // surface borrows them without copying, so it is freed before the pixels are.
  unsigned char* pixels = stbi_load(image_path, &w, &h, &n, 4);
  if (!pixels) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels, w, h, 32, w * 4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u,
                                            0xFF000000u);
  if (s) {
    SDL_SetWindowIcon(p->window, s);
    SDL_FreeSurface(s);
  }
  stbi_image_free(pixels);
}

void launcher_platform_close(LauncherPlatform* p) {
  if (p) {
    tesselui::window::GlWindow gl{p->window, static_cast<SDL_GLContext>(p->gl_context)};
    tesselui::window::close_gl_window(gl);
    p->gl_context = nullptr;
    p->window = nullptr;
  }
  // The GL attributes are reset even when p is null, so the launcher's settings are not left in
  // place for a host that keeps SDL running.
  SDL_GL_ResetAttributes();
  tesselui::shut_sdl_down();
}

void launcher_platform_set_quit_sdl(int quit_sdl) { tesselui::g_quit_sdl = quit_sdl; }

// The inverse of launcher_platform_set_quit_sdl: preserve = 1 skips SDL_Quit on close.
void recomp_launcher_set_preserve_sdl(int preserve) { tesselui::g_quit_sdl = !preserve; }

}  // extern "C"
