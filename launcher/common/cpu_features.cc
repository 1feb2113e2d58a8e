/*
 * Asks the CPU once, via CPUID leaves 1 and 7, for carry-less multiply, SSSE3, SSE4.1 and SHA
 * support; on other architectures every flag stays false.
 */
#include "common/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tesselui {
namespace {

CpuFeatures detect() {
  CpuFeatures f;
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    f.pclmul = (c & (1u << 1)) != 0;
    f.ssse3 = (c & (1u << 9)) != 0;
    f.sse41 = (c & (1u << 19)) != 0;
  }
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) f.sha = (b & (1u << 29)) != 0;
#endif
  return f;
}

}  // namespace

const CpuFeatures& cpu_features() {
  // A function-local static, so detect runs once, even under concurrent first calls.
  static const CpuFeatures features = detect();
  return features;
}

}  // namespace tesselui
