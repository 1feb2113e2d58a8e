/* Photosensitivity flash guard: damps large jumps in a frame's average colour
 * toward the frame last shown, and holds the damping while the picture
 * flickers. Frames are 32-bit pixels changed in place; the fourth byte of a
 * pixel is never measured and is carried through. */
#ifndef TESSELUI_FLASH_GUARD_H
#define TESSELUI_FLASH_GUARD_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RecompFlashGuard RecompFlashGuard;

typedef struct RecompFlashGuardStats {
  uint64_t frames;        /* frames measured */
  uint64_t damped_frames; /* frames damped */
  uint64_t flashes;       /* flicker episodes */
  uint32_t peak_delta;    /* largest change of a channel mean seen */
  uint32_t active;        /* 1 while a flicker hold is running */
} RecompFlashGuardStats;

/* A guard with limit 12, or null when memory runs out. */
RecompFlashGuard* recomp_flash_guard_create(void);
void recomp_flash_guard_destroy(RecompFlashGuard* guard);

/* Largest allowed change of a channel mean per frame, clamped to 0..255;
 * 0 turns the guard off. */
void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int limit);
int recomp_flash_guard_get_limit(const RecompFlashGuard* guard);

/* Forgets the reference frame and the hold; keeps statistics and limit. */
void recomp_flash_guard_reset(RecompFlashGuard* guard);

/* Damps the frame in place when needed: 1 when it was changed, else 0. */
int recomp_flash_guard_apply(RecompFlashGuard* guard, uint8_t* pixels, int width, int height, size_t stride);

/* Does nothing for a null out; otherwise zero-fills it and, for a guard,
 * copies the statistics. */
void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out);

#ifdef __cplusplus
}
#endif

#endif
