// What translated code hands to the game runtime. agb_xlate writes one
// manifest per image ("agbx_rom_manifest", "agbx_bios_manifest") that lists
// every translated unit.
#pragma once

#include <cstdint>

namespace agbx {

struct Unit {
  std::uint32_t offset;                 // where the unit's bytes lie in the image
  std::uint32_t length;                 // how many bytes it was translated from
  std::uint64_t (*checksum)();          // checksum of those bytes, baked at translation
  std::uint32_t (*run)(std::uint32_t);  // the unit's translated functions, in address order
};

struct Manifest {
  const char* kind;               // "rom" or "bios"
  std::uint64_t image_size;       // bytes of the whole image
  std::uint64_t image_checksum;   // agbx::checksum of the whole image
  std::uint32_t unit_count;
  const Unit* units;
};

}  // namespace agbx
