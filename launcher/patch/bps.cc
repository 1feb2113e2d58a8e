// BPS ("BPS1"): variable-length numbers, four kinds of actions and three
// CRC-32s in a 12-byte footer. Both input CRCs are checked before anything
// else is parsed, the target CRC after the last action.
#include <cstdlib>
#include <cstring>

#include "common/digest_stream.h"
#include "patch/patch_internal.h"
#include "tesselui/patch.h"

namespace tesselui {
namespace {

constexpr uint64_t kFooter = 12;
constexpr int kMaxNumberBytes = 10;

uint32_t read_le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Reads one number at pos that must end before end; false on a number that
// is unfinished at end, longer than ten bytes or above 2^64 - 1.
bool read_number(const uint8_t* p, uint64_t& pos, uint64_t end, uint64_t& value) {
  uint64_t v = 0, scale = 1;
  for (int n = 0; n < kMaxNumberBytes; ++n) {
    if (pos >= end) return false;
    const uint8_t b = p[pos++];
    uint64_t part;
    if (__builtin_mul_overflow(uint64_t{b & 0x7Fu}, scale, &part) || __builtin_add_overflow(v, part, &v))
      return false;
    if (b & 0x80) {
      value = v;
      return true;
    }
    if (__builtin_mul_overflow(scale, uint64_t{128}, &scale) || __builtin_add_overflow(v, scale, &v)) return false;
  }
  return false;
}

// Target copy whose source overlaps what it writes: the output repeats the
// period bytes from `from` to `dst`. Copies grow by doubling, each one from
// the start of the pattern and never overlapping itself.
void copy_overlapping(uint8_t* base, uint64_t from, uint64_t dst, uint64_t length) {
  const uint64_t period = dst - from;
  if (period == 1) {
    std::memset(base + dst, base[from], length);
    return;
  }
  uint64_t done = 0;  // always a multiple of period until the last chunk
  while (done < length) {
    uint64_t chunk = period + done;
    if (chunk > length - done) chunk = length - done;
    std::memcpy(base + dst + done, base + from, chunk);
    done += chunk;
  }
}

}  // namespace

int bps_apply_capped(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                     uint8_t** out, uint64_t* out_size, uint64_t max_image) {
  if (!out || !out_size) return 0;
  if (!source && source_size != 0) return 0;
  if (!patch || patch_size < 19) return 0;
  if (std::memcmp(patch, "BPS1", 4) != 0) return 0;

  const uint64_t footer = patch_size - kFooter;
  const uint32_t source_crc = read_le32(patch + footer);
  const uint32_t target_crc = read_le32(patch + footer + 4);
  const uint32_t patch_crc = read_le32(patch + footer + 8);
  if (crc32_update(0, patch, patch_size - 4) != patch_crc) return 0;
  if (crc32_update(0, source, source_size) != source_crc) return 0;

  uint64_t pos = 4, declared_source, target_size, metadata_size;
  if (!read_number(patch, pos, footer, declared_source)) return 0;
  if (!read_number(patch, pos, footer, target_size)) return 0;
  if (!read_number(patch, pos, footer, metadata_size)) return 0;
  if (declared_source != source_size) return 0;
  if (metadata_size > footer - pos) return 0;
  if (target_size > max_image) return 0;

  uint8_t* target = image_alloc(target_size);
  if (!target) return 0;
  pos += metadata_size;

  if (target_size == 0) {
    if (pos != footer || target_crc != 0) {
      std::free(target);
      return 0;
    }
    *out = target;
    *out_size = 0;
    return 1;
  }

  uint64_t output = 0;
  int64_t source_rel = 0, target_rel = 0;
  bool ok = true;
  while (ok && output < target_size) {
    uint64_t action;
    if (!read_number(patch, pos, footer, action)) {
      ok = false;
      break;
    }
    const uint64_t length = (action >> 2) + 1;
    const unsigned kind = action & 3;
    if (length > target_size - output) {
      ok = false;
      break;
    }
    switch (kind) {
      case 0:  // source read: the source bytes at the same position
        if (output > source_size || length > source_size - output) {
          ok = false;
          break;
        }
        std::memcpy(target + output, source + output, length);
        break;
      case 1:  // target read: bytes carried in the patch
        if (length > footer - pos) {
          ok = false;
          break;
        }
        std::memcpy(target + output, patch + pos, length);
        pos += length;
        break;
      default: {  // 2 source copy, 3 target copy, from a relative offset
        uint64_t delta;
        if (!read_number(patch, pos, footer, delta)) {
          ok = false;
          break;
        }
        int64_t& rel = kind == 2 ? source_rel : target_rel;
        const int64_t distance = static_cast<int64_t>(delta >> 1);
        int64_t moved;
        if ((delta & 1) ? __builtin_sub_overflow(rel, distance, &moved) : __builtin_add_overflow(rel, distance, &moved)) {
          ok = false;
          break;
        }
        if (moved < 0) {
          ok = false;
          break;
        }
        const uint64_t from = static_cast<uint64_t>(moved);
        if (kind == 2) {
          if (from >= source_size || length > source_size - from) {
            ok = false;
            break;
          }
          std::memcpy(target + output, source + from, length);
        } else {
          // Every byte read must already be written; the copy may overlap the
          // bytes it produces and then repeats them.
          if (from >= output) {
            ok = false;
            break;
          }
          if (output - from >= length)
            std::memcpy(target + output, target + from, length);
          else
            copy_overlapping(target, from, output, length);
        }
        rel = moved + static_cast<int64_t>(length);
        break;
      }
    }
    if (ok) output += length;
  }

  if (!ok || pos != footer || crc32_update(0, target, target_size) != target_crc) {
    std::free(target);
    return 0;
  }
  *out = target;
  *out_size = target_size;
  return 1;
}

}  // namespace tesselui

extern "C" int bps_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                         uint8_t** out, uint64_t* out_size) {
  return tesselui::bps_apply_capped(source, source_size, patch, patch_size, out, out_size,
                                    tesselui::kMaxPatchedImage);
}
