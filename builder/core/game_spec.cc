// Compiled once per builder flavour: THV_ROM_SHA1 and THV_BIOS_SHA1 come from
// the build (release digests, or those of the synthetic demo files).
#include "core/game_spec.h"

#ifndef THV_ROM_SHA1
#error "THV_ROM_SHA1 must be defined by the build"
#endif
#ifndef THV_BIOS_SHA1
#error "THV_BIOS_SHA1 must be defined by the build"
#endif

namespace thv::builder {
namespace {

constexpr GameSpec kSpec = {
    "Thornvale", "ThornvaleRecomp", "Thornvale", THV_ROM_SHA1, THV_BIOS_SHA1,
    "game.toml", "thornvale.sav", "7",
};

static_assert(sizeof(THV_ROM_SHA1) == 41 && sizeof(THV_BIOS_SHA1) == 41,
              "digests are 40 hexadecimal digits");

}  // namespace

const GameSpec& game_spec() { return kSpec; }

}  // namespace thv::builder
