// Result buffers of the patcher. A ROM image of tens of MiB is written once
// from start to end, so on Linux the buffer is offered transparent huge
// pages: one fault per 2 MiB instead of one per 4 KiB page, which on some
// virtual machines costs more than the patching itself.
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdlib>

#include "patch/patch_internal.h"

namespace tesselui {
namespace {

constexpr uint64_t kHugeAdviceFrom = uint64_t{4} << 20;

void advise_huge(void* p, uint64_t size) {
#if defined(MADV_HUGEPAGE)
  if (!p || size < kHugeAdviceFrom) return;
  // Only whole pages inside the block; the advice is a hint and may fail.
  const uintptr_t page = 4096;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + size) & ~(page - 1);
  if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)p;
  (void)size;
#endif
}

}  // namespace

uint8_t* image_alloc(uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  void* p = std::malloc(size ? static_cast<size_t>(size) : 1);
  advise_huge(p, size);
  return static_cast<uint8_t*>(p);
}

uint8_t* image_realloc(uint8_t* old, uint64_t size) {
  if (size > SIZE_MAX) return nullptr;
  void* p = std::realloc(old, size ? static_cast<size_t>(size) : 1);
  advise_huge(p, size);
  return static_cast<uint8_t*>(p);
}

}  // namespace tesselui
