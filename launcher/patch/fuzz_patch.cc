// Fuzz input: one flag byte, one source-length byte, the source, then the
// patch. For BPS the flags can make the harness repair the footer CRCs, so
// that mutations reach the number and action parsers instead of stopping at
// the checksum.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "patch/patch_internal.h"
#include "tesselui/digest.h"
#include "tesselui/patch.h"

namespace {

// Small cap: hostile sizes are refused the same way, the runs stay fast.
constexpr uint64_t kFuzzCap = uint64_t{1} << 20;

void put_le32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t flags = data[0];
  size_t source_size = data[1];
  if (source_size > size - 2) source_size = size - 2;
  // Copies so that ASan sees exact bounds on both buffers.
  std::vector<uint8_t> source(data + 2, data + 2 + source_size);
  std::vector<uint8_t> patch(data + 2 + source_size, data + size);
  uint8_t* out = nullptr;
  uint64_t out_size = 0;
#if defined(FUZZ_BPS)
  if (patch.size() >= 19) {
    const size_t footer = patch.size() - 12;
    if (flags & 1) put_le32(&patch[footer], tesselui_crc32_compute(source.data(), source.size()));
    if (flags & 2) put_le32(&patch[footer + 8], tesselui_crc32_compute(patch.data(), patch.size() - 4));
  }
  const bool ok = tesselui::bps_apply_capped(source.empty() ? nullptr : source.data(), source.size(),
                                             patch.data(), patch.size(), &out, &out_size, kFuzzCap) == 1;
#else
  (void)flags;
  (void)put_le32;
  const bool ok = tesselui::ips_apply_capped(source.empty() ? nullptr : source.data(), source.size(),
                                             patch.data(), patch.size(), &out, &out_size, kFuzzCap);
  if (ok && out_size < source.size()) std::abort();  // an IPS image never shrinks
#endif
  if (ok) {
    if (!out) std::abort();
    // Read both ends of the result so ASan checks its extent.
    if (out_size) {
      volatile uint8_t sink = static_cast<uint8_t>(out[0] ^ out[out_size - 1]);
      (void)sink;
    }
    std::free(out);
  }
  return 0;
}
