// Alpha blending of pixel runs for the software renderer: per channel
// out = (alpha * colour + (255 - alpha) * old) / 255, truncated, and alpha
// byte 0xFF. One run can pass through two such layers in turn (the backdrop,
// then the panel over it) while memory is touched once.
#pragma once

#include <cstdint>

namespace tesselui::runtime_ui {

// A layer with its products precomputed once per rectangle.
struct Blend {
  uint16_t inv;     // 255 - alpha
  uint16_t add[3];  // alpha * channel: blue, green, red
};

Blend make_blend(uint32_t colour, int alpha);

// Blends n pixels through first, then through second when it is not null.
// Uses the widest vector unit the CPU has. p need not be 4-byte aligned.
void blend_span(uint32_t* p, int n, const Blend& first, const Blend* second);

// The individual paths, so that tests can hold each against the formula.
// The vector ones finish a run that is not a multiple of their width with
// the scalar path. Each is null when this build or CPU lacks it.
using BlendSpanFn = void (*)(uint32_t* p, int n, const Blend& first, const Blend* second);
struct BlendKernels {
  BlendSpanFn scalar;
  BlendSpanFn sse2;
  BlendSpanFn avx2;
  BlendSpanFn avx512;  // AVX-512 BW
};
BlendKernels blend_kernels();

}  // namespace tesselui::runtime_ui
