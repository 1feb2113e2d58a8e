/* Saving what the current OpenGL framebuffer shows as a PNG file. */
#ifndef TESSELUI_CAPTURE_H
#define TESSELUI_CAPTURE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Reads the rectangle (0, 0, width, height) of the current read buffer and
   writes it to path as an RGB PNG, top row first. Call on the thread that
   owns the context, after drawing and before the swap. Returns 1 when the
   whole file was written, 0 otherwise. */
int launcher_capture_png(const char* path, int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif

#endif
