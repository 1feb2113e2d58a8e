/*
 * Computes SHA-1 with either the portable sha1_block or, on x86 CPUs with the SHA extensions,
 * sha1_block_shani, each compressing n whole 64-byte blocks into the five state words.
 * sha1_block_hw gives the hardware function or null, and sha1_block_best settles the choice once.
 * Sha1 hands a block function and the initial words to MdHash, which does the buffering and
 * padding; the C entry points hash one buffer in a single update and print a digest as hex.
 */
#include <cstring>

#include "common/cpu_features.h"
#include "common/digest_stream.h"
#include "tesselui/digest.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSELUI_X86 1
#endif

namespace tesselui {
namespace {

const uint32_t kSha1Init[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Called with n of 1, 5 or 30; n of 0 would shift by 32.
inline uint32_t rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// SHA-1 reads message words big-endian.
inline uint32_t load_be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

#ifdef TESSELUI_X86
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Four rounds per group; message schedule words rotate through m[0..3].
// Groups alternate which of e0/e1 carries the next E value.
template <int G>
SHA_TARGET inline __attribute__((always_inline)) void sha1_group(__m128i& abcd, __m128i& e0,
                                                                  __m128i& e1, __m128i* m) {
  // Twenty groups of four rounds make 80; every five groups share one round function, picked by f
  // from 0 to 3.
  constexpr int f = G / 5;
  __m128i& cur = m[G % 4];
  // ea gets E plus the group's message words for sha1rnds4, while eb saves abcd so the next
  // group's sha1nexte can derive its E; group 0 takes E straight from the state, so it only adds.
  __m128i& ea = (G % 2 == 0) ? e0 : e1;
  __m128i& eb = (G % 2 == 0) ? e1 : e0;
  if constexpr (G == 0) {
    ea = _mm_add_epi32(ea, cur);
  } else {
    ea = _mm_sha1nexte_epu32(ea, cur);
  }
  eb = abcd;
  // The schedule is built in step with the rounds: msg1, xor and msg2 finish later words a few
  // groups ahead, and the G bounds leave out steps whose words no round would use.
  if constexpr (G >= 3 && G <= 18) m[(G + 1) % 4] = _mm_sha1msg2_epu32(m[(G + 1) % 4], cur);
  abcd = _mm_sha1rnds4_epu32(abcd, ea, f);
  if constexpr (G >= 1 && G <= 16) m[(G + 3) % 4] = _mm_sha1msg1_epu32(m[(G + 3) % 4], cur);
  if constexpr (G >= 2 && G <= 17) m[(G + 2) % 4] = _mm_xor_si128(m[(G + 2) % 4], cur);
}

SHA_TARGET void sha1_block_shani(uint32_t state[5], const uint8_t* data, size_t n) {
  const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; n > 0; --n, data += 64) {
    // Saved for the feed-forward after the 80 rounds, as state[i] += does in sha1_block.
    const __m128i abcd_save = abcd;
    const __m128i e0_save = e0;
    __m128i e1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), mask);
    sha1_group<0>(abcd, e0, e1, m);
    sha1_group<1>(abcd, e0, e1, m);
    sha1_group<2>(abcd, e0, e1, m);
    sha1_group<3>(abcd, e0, e1, m);
    sha1_group<4>(abcd, e0, e1, m);
    sha1_group<5>(abcd, e0, e1, m);
    sha1_group<6>(abcd, e0, e1, m);
    sha1_group<7>(abcd, e0, e1, m);
    sha1_group<8>(abcd, e0, e1, m);
    sha1_group<9>(abcd, e0, e1, m);
    sha1_group<10>(abcd, e0, e1, m);
    sha1_group<11>(abcd, e0, e1, m);
    sha1_group<12>(abcd, e0, e1, m);
    sha1_group<13>(abcd, e0, e1, m);
    sha1_group<14>(abcd, e0, e1, m);
    sha1_group<15>(abcd, e0, e1, m);
    sha1_group<16>(abcd, e0, e1, m);
    sha1_group<17>(abcd, e0, e1, m);
    sha1_group<18>(abcd, e0, e1, m);
    sha1_group<19>(abcd, e0, e1, m);
    // e0 holds abcd from before the last group; sha1nexte turns its A into the final E and adds
    // the saved E.
    e0 = _mm_sha1nexte_epu32(e0, e0_save);
    abcd = _mm_add_epi32(abcd, abcd_save);
  }
  abcd = _mm_shuffle_epi32(abcd, 0x1B);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
  state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#endif

}  // namespace

void sha1_block(uint32_t state[5], const uint8_t* data, size_t n) {
  for (; n > 0; --n, data += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(data + 4 * i);
    for (int i = 16; i < 80; ++i) w[i] = rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d);
        k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d;
        k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d);
        k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d;
        k = 0xCA62C1D6;
      }
      const uint32_t t = rol(a, 5) + f + e + k + w[i];
      e = d;
      d = c;
      c = rol(b, 30);
      b = a;
      a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
  }
}

// Null when the build is not for x86 or the CPU lacks any of the three features.
Sha1BlockFn sha1_block_hw() {
#ifdef TESSELUI_X86
  const CpuFeatures& f = cpu_features();
  if (f.sha && f.sse41 && f.ssse3) return sha1_block_shani;
#endif
  return nullptr;
}

Sha1BlockFn sha1_block_best() {
  // Set once, on the first call.
  static const Sha1BlockFn best = sha1_block_hw() ? sha1_block_hw() : sha1_block;
  return best;
}

Sha1::Sha1(Sha1BlockFn fn) : MdHash(fn, kSha1Init) {}

}  // namespace tesselui

extern "C" void tesselui_sha1_compute(const void* data, uint64_t len, uint8_t out[20]) {
  tesselui::Sha1 h;
  h.update(data, static_cast<size_t>(len));
  h.finish(out);
}

// Two lowercase hex digits per byte, high nibble first, then a NUL at out[40].
extern "C" void tesselui_sha1_hex(const uint8_t digest[20], char out[41]) {
  static const char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 20; ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 15];
  }
  out[40] = '\0';
}
