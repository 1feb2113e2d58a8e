// Limits of the patcher and the apply routines with an explicit size cap, so
// that the fuzz targets can explore with a small one.
#pragma once

#include <cstdint>

namespace tesselui {

// Largest image a patch may produce (a grown IPS image or a BPS target). Far
// above any cartridge or disc image, far below what a hostile 20-byte patch
// could otherwise ask for (a BPS target of 2^46 bytes, an IPS32 record at 4 GiB).
inline constexpr uint64_t kMaxPatchedImage = uint64_t{1} << 30;

// malloc and realloc for result images (released by callers with free).
uint8_t* image_alloc(uint64_t size);
uint8_t* image_realloc(uint8_t* old, uint64_t size);

bool ips_apply_capped(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                      uint8_t** out, uint64_t* out_size, uint64_t max_image);
int bps_apply_capped(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                     uint8_t** out, uint64_t* out_size, uint64_t max_image);

}  // namespace tesselui
