/*
 * Computes the standard reflected CRC-32 two ways: a slicing-by-8 table loop, and on x86 with
 * PCLMULQDQ and SSE4.1 a carry-less-multiply folding loop whose leftover tail goes through the
 * table loop. crc32_hw picks the hardware path from cpu_features, and crc32_best caches the
 * fastest one on first call. crc32_update and the C entry point take the CRC as callers see it;
 * each path complements it on entry and exit, so pieces can be chained.
 */
#include <array>

#include "common/cpu_features.h"
#include "common/digest_stream.h"
#include "tesselui/digest.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSELUI_X86 1
#endif

namespace tesselui {
namespace {

// Slicing-by-8 tables for the reflected polynomial 0xEDB88320, built at
// compile time so concurrent first calls never race on them.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables make_tables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Bitwise reflected division of one byte; after eight shifts t[0][i] is byte i's contribution
    // to the register.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  return t;
}

constexpr Tables kTables = make_tables();

// Works on the raw (uncomplemented) register.
uint32_t crc_raw_portable(uint32_t c, const uint8_t* p, size_t n) {
  while (n >= 8) {
    // The first four bytes are XORed into the register little-endian; the oldest byte needs the
    // most advances, so it uses table 7 and p[7] uses table 0.
    const uint32_t lo = c ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
        kTables[4][lo >> 24] ^ kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n--) c = kTables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c;
}

#ifdef TESSELUI_X86
#define CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

// Folds four 128-bit lanes at a time with carry-less multiplies, then reduces
// to 32 bits with Barrett reduction (Intel's "Fast CRC computation using
// PCLMULQDQ", reflected constants). Needs len >= 64 and a multiple of 16.
CLMUL_TARGET inline __m128i load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// acc * x^(k) folded onto the next 128 bits.
CLMUL_TARGET inline __m128i fold(__m128i acc, __m128i k, __m128i next) {
  __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
  __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(hi, next), lo);
}

CLMUL_TARGET uint32_t crc_raw_clmul_blocks(uint32_t crc, const uint8_t* buf, size_t len) {
  alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

  __m128i x1 = load(buf), x2 = load(buf + 16), x3 = load(buf + 32), x4 = load(buf + 48);
  // The incoming register goes into the low 32 bits of the first lane, which is the same as XORing
  // it into the first four bytes.
  x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  buf += 64;
  len -= 64;
  // Each lane is multiplied by the two halves of the folding constant and added to the matching
  // lane of the next 64 bytes.
  while (len >= 64) {
    __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    __m128i x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
    __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
    __m128i x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
    x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
    x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), load(buf));
    x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), load(buf + 16));
    x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), load(buf + 32));
    x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), load(buf + 48));
    buf += 64;
    len -= 64;
  }
  // The four lanes collapse into one, then the remaining 16-byte blocks fold in; len is a multiple
  // of 16, so nothing is left over.
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  x1 = fold(x1, x0, x2);
  x1 = fold(x1, x0, x3);
  x1 = fold(x1, x0, x4);
  while (len >= 16) {
    x1 = fold(x1, x0, load(buf));
    buf += 16;
    len -= 16;
  }
  // 128 -> 64 bits.
  x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
  const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, mask32);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x00), x2);
  // Barrett reduction to 32 bits.
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  x2 = _mm_and_si128(x1, mask32);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
  x2 = _mm_and_si128(x2, mask32);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

uint32_t crc32_clmul(uint32_t crc, const uint8_t* data, size_t len) {
  uint32_t c = ~crc;
  if (len >= 64) {
    // Rounds down to a multiple of 16: for len 100, 96 bytes go to the clmul blocks and 4 to the
    // table loop.
    const size_t blocks = len & ~size_t{15};
    c = crc_raw_clmul_blocks(c, data, blocks);
    data += blocks;
    len -= blocks;
  }
  return ~crc_raw_portable(c, data, len);
}
#endif

}  // namespace

uint32_t crc32_portable(uint32_t crc, const uint8_t* data, size_t len) {
  return ~crc_raw_portable(~crc, data, len);
}

Crc32Fn crc32_hw() {
#ifdef TESSELUI_X86
  const CpuFeatures& f = cpu_features();
  if (f.pclmul && f.sse41) return crc32_clmul;
#endif
  return nullptr;
}

Crc32Fn crc32_best() {
  // The choice is made once, on first call; pass crc32_portable explicitly to bypass it.
  static const Crc32Fn best = crc32_hw() ? crc32_hw() : crc32_portable;
  return best;
}

uint32_t crc32_update(uint32_t crc, const void* data, size_t len, Crc32Fn fn) {
  return fn(crc, static_cast<const uint8_t*>(data), len);
}

}  // namespace tesselui

extern "C" uint32_t tesselui_crc32_compute(const void* data, uint64_t len) {
  // Starts from 0, so the result is the plain one-shot CRC-32.
  return tesselui::crc32_update(0, data, static_cast<size_t>(len));
}
