// Internals of the gamepad profile engine, for the bindings loader and tests.
#pragma once

#include "tesselui/pad_binds.h"

namespace tesselui {

extern const PadSpec kPsxPadSpec;
extern const PadSpec kSnesPadSpec;
extern const PadSpec kN64PadSpec;
extern const PadSpec kGbaPadSpec;

}  // namespace tesselui

extern "C" {
// Releases all stores (test isolation only).
void tui_pad_binds_reset_for_testing(void);
}
