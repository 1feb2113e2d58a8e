// Ties the running game to the ROM it was translated from: the recompiler
// baked checksums of the whole image and of every unit's bytes into the
// generated code, and the game recomputes them from the ROM it is given.
#pragma once

#include <cstdint>

#include "agbx/runtime.h"

namespace thv::game {

enum class RomVerdict { kMatch, kMismatch, kUnreadable };

struct RomCheck {
  RomVerdict verdict = RomVerdict::kUnreadable;
  const char* reason = "";  // for kUnreadable: the system's text
  std::uint32_t trace = 0;  // result of running every translated unit (kMatch only)
};

RomCheck check_rom(const char* path, const agbx::Manifest& manifest);

}  // namespace thv::game
