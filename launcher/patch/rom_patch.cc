/*
 * Applies a patch to a source image. Patches detected as BPS go to bps_apply and succeed only when
 * it returns 1; every other patch goes to ips_apply.
 */
#include "tesselui/patch.h"

extern "C" bool rom_patch_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                                uint64_t patch_size, uint8_t** out, uint64_t* out_size) {
  if (ips_detect_format(patch, patch_size) == IPS_FORMAT_BPS)
    return bps_apply(source, source_size, patch, patch_size, out, out_size) == 1;
  // IPS, IPS32, and anything unknown, which ips_apply refuses.
  return ips_apply(source, source_size, patch, patch_size, out, out_size);
}
