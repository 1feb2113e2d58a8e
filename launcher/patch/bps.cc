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

// One application in progress: the inputs, the target being written and
// the reading positions. The actions end where the footer starts.
struct BpsRun {
  const uint8_t* source;
  uint64_t source_size;
  const uint8_t* patch;
  uint64_t footer;
  uint64_t max_image;
  uint64_t pos = 4;  // after "BPS1"
  uint64_t target_size = 0;
  uint8_t* target = nullptr;
  uint64_t output = 0;  // target bytes written
  int64_t source_rel = 0, target_rel = 0;  // where the next copy of each kind starts
};

struct BpsFooter {
  uint32_t source_crc, target_crc, patch_crc;
};

BpsFooter read_footer(const uint8_t* patch, uint64_t patch_size) {
  const uint8_t* f = patch + patch_size - kFooter;
  return {read_le32(f), read_le32(f + 4), read_le32(f + 8)};
}

// The patch's own CRC covers everything before it, the footer's other CRCs
// included; the source must be the one the patch was made for.
bool inputs_match(const BpsRun& r, const BpsFooter& f, uint64_t patch_size) {
  return crc32_update(0, r.patch, patch_size - 4) == f.patch_crc &&
         crc32_update(0, r.source, r.source_size) == f.source_crc;
}

// Source size, target size and metadata, which is skipped: the declared
// source size must be the real one, the metadata must end before the footer
// and the target must stay within the cap.
bool read_header(BpsRun& r) {
  uint64_t declared_source, metadata_size;
  if (!read_number(r.patch, r.pos, r.footer, declared_source)) return false;
  if (!read_number(r.patch, r.pos, r.footer, r.target_size)) return false;
  if (!read_number(r.patch, r.pos, r.footer, metadata_size)) return false;
  if (declared_source != r.source_size) return false;
  if (metadata_size > r.footer - r.pos) return false;
  if (r.target_size > r.max_image) return false;
  r.pos += metadata_size;
  return true;
}

// The source bytes at the same position.
bool source_read(BpsRun& r, uint64_t length) {
  if (r.output > r.source_size || length > r.source_size - r.output) return false;
  std::memcpy(r.target + r.output, r.source + r.output, length);
  return true;
}

// Bytes carried in the patch.
bool target_read(BpsRun& r, uint64_t length) {
  if (length > r.footer - r.pos) return false;
  std::memcpy(r.target + r.output, r.patch + r.pos, length);
  r.pos += length;
  return true;
}

// Moves the copy offset of its kind by the signed distance the patch gives;
// false when it would leave the 64-bit range or go below zero.
bool move_offset(BpsRun& r, int64_t& rel, uint64_t& from) {
  uint64_t delta;
  if (!read_number(r.patch, r.pos, r.footer, delta)) return false;
  const int64_t distance = static_cast<int64_t>(delta >> 1);
  int64_t moved;
  if ((delta & 1) ? __builtin_sub_overflow(rel, distance, &moved) : __builtin_add_overflow(rel, distance, &moved))
    return false;
  if (moved < 0) return false;
  rel = moved;
  from = static_cast<uint64_t>(moved);
  return true;
}

// Source bytes from a relative offset.
bool source_copy(BpsRun& r, uint64_t length) {
  uint64_t from;
  if (!move_offset(r, r.source_rel, from)) return false;
  if (from >= r.source_size || length > r.source_size - from) return false;
  std::memcpy(r.target + r.output, r.source + from, length);
  r.source_rel += static_cast<int64_t>(length);
  return true;
}

// Target bytes from a relative offset. Every byte read must already be
// written; the copy may overlap the bytes it produces and then repeats them.
bool target_copy(BpsRun& r, uint64_t length) {
  uint64_t from;
  if (!move_offset(r, r.target_rel, from)) return false;
  if (from >= r.output) return false;
  if (r.output - from >= length)
    std::memcpy(r.target + r.output, r.target + from, length);
  else
    copy_overlapping(r.target, from, r.output, length);
  r.target_rel += static_cast<int64_t>(length);
  return true;
}

// Each action is a number: its kind in the low two bits, its length minus
// one above them. No action may write past the target's declared end.
bool apply_actions(BpsRun& r) {
  while (r.output < r.target_size) {
    uint64_t action;
    if (!read_number(r.patch, r.pos, r.footer, action)) return false;
    const uint64_t length = (action >> 2) + 1;
    if (length > r.target_size - r.output) return false;
    bool ok = false;
    switch (action & 3) {
      case 0: ok = source_read(r, length); break;
      case 1: ok = target_read(r, length); break;
      case 2: ok = source_copy(r, length); break;
      default: ok = target_copy(r, length); break;
    }
    if (!ok) return false;
    r.output += length;
  }
  return true;
}

}  // namespace

int bps_apply_capped(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                     uint8_t** out, uint64_t* out_size, uint64_t max_image) {
  if (!out || !out_size) return 0;
  if (!source && source_size != 0) return 0;
  if (!patch || patch_size < 19) return 0;
  if (std::memcmp(patch, "BPS1", 4) != 0) return 0;

  BpsRun r{.source = source,
           .source_size = source_size,
           .patch = patch,
           .footer = patch_size - kFooter,
           .max_image = max_image};
  const BpsFooter footer = read_footer(patch, patch_size);
  if (!inputs_match(r, footer, patch_size)) return 0;
  if (!read_header(r)) return 0;
  r.target = image_alloc(r.target_size);
  if (!r.target) return 0;
  // The actions must use up the patch to its footer. An empty target has
  // no actions, and the CRC of no bytes is 0.
  if (!apply_actions(r) || r.pos != r.footer || crc32_update(0, r.target, r.target_size) != footer.target_crc) {
    std::free(r.target);
    return 0;
  }
  *out = r.target;
  *out_size = r.target_size;
  return 1;
}

}  // namespace tesselui

extern "C" int bps_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch, uint64_t patch_size,
                         uint8_t** out, uint64_t* out_size) {
  return tesselui::bps_apply_capped(source, source_size, patch, patch_size, out, out_size,
                                    tesselui::kMaxPatchedImage);
}
