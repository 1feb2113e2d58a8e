// Compiled once per builder flavour: the digests, the ROM's size and its
// cartridge title and game code come from the build (the release values, or
// those of the synthetic demo files).
#include "core/game_spec.h"

#ifndef THV_ROM_SHA1
#error "THV_ROM_SHA1 must be defined by the build"
#endif
#ifndef THV_BIOS_SHA1
#error "THV_BIOS_SHA1 must be defined by the build"
#endif
#if !defined(THV_ROM_SIZE) || !defined(THV_ROM_TITLE) || !defined(THV_ROM_GAME_CODE)
#error "THV_ROM_SIZE, THV_ROM_TITLE and THV_ROM_GAME_CODE must be defined by the build"
#endif

namespace thv::builder {
namespace {

constexpr GameSpec kSpec = {
    "Thornvale", "ThornvaleRecomp", "Thornvale", THV_ROM_SHA1, THV_BIOS_SHA1,
    "game.toml", "thornvale.sav", "7", THV_ROM_SIZE, THV_ROM_TITLE, THV_ROM_GAME_CODE,
};

static_assert(sizeof(THV_ROM_SHA1) == 41 && sizeof(THV_BIOS_SHA1) == 41,
              "digests are 40 hexadecimal digits");
static_assert(sizeof(THV_ROM_TITLE) <= 13 && sizeof(THV_ROM_GAME_CODE) == 5,
              "a cartridge title holds at most 12 characters, a game code 4");

}  // namespace

const GameSpec& game_spec() { return kSpec; }

}  // namespace thv::builder
