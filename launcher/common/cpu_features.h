// Instruction set extensions the digests can use, asked of the CPU once.
#pragma once

namespace tesselui {

struct CpuFeatures {
  bool sha = false;     // SHA-1 / SHA-256 round instructions
  bool pclmul = false;  // carry-less multiply
  bool sse41 = false;
  bool ssse3 = false;
};

const CpuFeatures& cpu_features();

}  // namespace tesselui
