/* Frame blending: each video frame averaged with the previous one, in place,
 * byte by byte (rounding down), so that objects drawn on every other frame
 * appear steadily half-transparent. */
#ifndef TESSELUI_FRAME_BLEND_H
#define TESSELUI_FRAME_BLEND_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RecompFrameBlend RecompFrameBlend;

/* Null when memory runs out. */
RecompFrameBlend* recomp_frame_blend_create(void);
void recomp_frame_blend_destroy(RecompFrameBlend* blend);

/* The next new frame passes unblended. */
void recomp_frame_blend_reset(RecompFrameBlend* blend);

/* Blends a new frame with the remembered one and remembers the new frame as
 * it came: 1 when blended, 0 when it passed unchanged. */
int recomp_frame_blend_apply(RecompFrameBlend* blend, uint32_t* pixels, int width, int height, size_t stride);

/* Blends a repeated frame without advancing the history: 1 when blended. */
int recomp_frame_blend_apply_holding(RecompFrameBlend* blend, uint32_t* pixels, int width, int height,
                                     size_t stride);

#ifdef __cplusplus
}
#endif

#endif
