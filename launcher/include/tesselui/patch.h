/* ROM patching: IPS ("PATCH", 24-bit offsets), IPS32 ("IPS32", 32-bit
 * offsets) and BPS ("BPS1") patches applied to an image held in memory.
 *
 * Every apply call takes the source image (may be null when its size is 0),
 * its size, the patch bytes and size, and the addresses of the result pointer
 * and result size. On success the result comes from malloc and belongs to the
 * caller, who releases it with free(); the buffer may be larger than the
 * reported size. On failure nothing is allocated and both result slots are
 * left as they were. */
#ifndef TESSELUI_PATCH_H
#define TESSELUI_PATCH_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  IPS_FORMAT_UNKNOWN = 0,
  IPS_FORMAT_IPS = 1,
  IPS_FORMAT_IPS32 = 2,
  IPS_FORMAT_BPS = 3
};

/* 0 unknown, 1 IPS, 2 IPS32, 3 BPS. */
int ips_detect_format(const uint8_t* patch, uint64_t patch_size);

/* Applies an IPS or IPS32 patch. */
bool ips_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
               uint8_t** out, uint64_t* out_size);

/* Applies a BPS patch, checking all three CRC-32s: 1 on success, 0 on failure. */
int bps_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
              uint8_t** out, uint64_t* out_size);

/* Detects the format and applies the patch; an unknown format fails. */
bool rom_patch_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                     uint8_t** out, uint64_t* out_size);

#ifdef __cplusplus
}
#endif

#endif
