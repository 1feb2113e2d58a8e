/*
 * Computes SHA-256 as sha1.cc does SHA-1: a portable sha256_block and, on x86 CPUs with the SHA
 * extensions, sha256_block_shani, each compressing n 64-byte blocks into eight state words, with
 * sha256_block_hw and sha256_block_best choosing between them and Sha256 feeding a block function
 * into MdHash. The hardware path keeps the state as two vectors, ABEF and CDGH, because
 * sha256rnds2 takes it split that way, and reorders it into A..H only on entry and exit.
 */
#include "common/cpu_features.h"
#include "common/digest_stream.h"
#include "tesselui/digest.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSELUI_X86 1
#endif

namespace tesselui {
namespace {

const uint32_t kSha256Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// alignas(16) is needed because sha256_group reads four constants at a time with the aligned
// _mm_load_si128.
alignas(16) const uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Called only with n from 2 to 25.
inline uint32_t ror(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

inline uint32_t load_be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

#ifdef TESSELUI_X86
#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Four rounds per group; the schedule words rotate through m[0..3].
template <int G>
SHA_TARGET inline __attribute__((always_inline)) void sha256_group(__m128i& s0, __m128i& s1,
                                                                    __m128i* m) {
  __m128i& cur = m[G % 4];
  // The four message words plus their round constants; sha256rnds2 runs two rounds on the low two,
  // and the shuffle below brings the high two down for the next two.
  __m128i msg = _mm_add_epi32(cur, _mm_load_si128(reinterpret_cast<const __m128i*>(kK + 4 * G)));
  s1 = _mm_sha256rnds2_epu32(s1, s0, msg);
  if constexpr (G >= 3 && G <= 14) {
    __m128i& next = m[(G + 1) % 4];
    // alignr lines up the W[i-7] words across two schedule vectors; msg2 then completes the new
    // words.
    next = _mm_add_epi32(next, _mm_alignr_epi8(cur, m[(G + 3) % 4], 4));
    next = _mm_sha256msg2_epu32(next, cur);
  }
  msg = _mm_shuffle_epi32(msg, 0x0E);
  s0 = _mm_sha256rnds2_epu32(s0, s1, msg);
  // msg1 begins later words a few groups ahead; like msg2, it is left out where no later group
  // needs new words.
  if constexpr (G >= 1 && G <= 12) m[(G + 3) % 4] = _mm_sha256msg1_epu32(m[(G + 3) % 4], cur);
}

SHA_TARGET void sha256_block_shani(uint32_t state[8], const uint8_t* data, size_t n) {
  // Reorders the bytes of each message chunk into the order the SHA instructions take.
  const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
  __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
  __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
  __m128i s0 = _mm_alignr_epi8(tmp, s1, 8);   // ABEF
  s1 = _mm_blend_epi16(s1, tmp, 0xF0);        // CDGH
  for (; n > 0; --n, data += 64) {
    // Saved for the feed-forward after the 64 rounds.
    const __m128i s0_save = s0;
    const __m128i s1_save = s1;
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
      m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), mask);
    sha256_group<0>(s0, s1, m);
    sha256_group<1>(s0, s1, m);
    sha256_group<2>(s0, s1, m);
    sha256_group<3>(s0, s1, m);
    sha256_group<4>(s0, s1, m);
    sha256_group<5>(s0, s1, m);
    sha256_group<6>(s0, s1, m);
    sha256_group<7>(s0, s1, m);
    sha256_group<8>(s0, s1, m);
    sha256_group<9>(s0, s1, m);
    sha256_group<10>(s0, s1, m);
    sha256_group<11>(s0, s1, m);
    sha256_group<12>(s0, s1, m);
    sha256_group<13>(s0, s1, m);
    sha256_group<14>(s0, s1, m);
    sha256_group<15>(s0, s1, m);
    s0 = _mm_add_epi32(s0, s0_save);
    s1 = _mm_add_epi32(s1, s1_save);
  }
  tmp = _mm_shuffle_epi32(s0, 0x1B);        // FEBA
  s1 = _mm_shuffle_epi32(s1, 0xB1);         // DCHG
  s0 = _mm_blend_epi16(tmp, s1, 0xF0);      // DCBA
  s1 = _mm_alignr_epi8(s1, tmp, 8);         // HGFE
  // Written back in the A..H order sha256_block uses.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), s0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), s1);
}
#endif

}  // namespace

void sha256_block(uint32_t state[8], const uint8_t* data, size_t n) {
  for (; n > 0; --n, data += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = load_be32(data + 4 * i);
    for (int i = 16; i < 64; ++i) {
      // s0 and s1 are the schedule's two small sigma mixes of w[i-15] and w[i-2].
      const uint32_t s0 = ror(w[i - 15], 7) ^ ror(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = ror(w[i - 2], 17) ^ ror(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int i = 0; i < 64; ++i) {
      // t1 adds h, the big sigma of e, the choice of e, f and g, the round constant and the word;
      // t2 is the big sigma of a plus the majority of a, b and c.
      const uint32_t t1 = h + (ror(e, 6) ^ ror(e, 11) ^ ror(e, 25)) + ((e & f) ^ (~e & g)) + kK[i] + w[i];
      const uint32_t t2 = (ror(a, 2) ^ ror(a, 13) ^ ror(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    // Feed-forward: the block's result is added to the state it started from.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
  }
}

// Null when the build is not for x86 or the CPU lacks sha, sse4.1 or ssse3.
Sha256BlockFn sha256_block_hw() {
#ifdef TESSELUI_X86
  const CpuFeatures& f = cpu_features();
  if (f.sha && f.sse41 && f.ssse3) return sha256_block_shani;
#endif
  return nullptr;
}

Sha256BlockFn sha256_block_best() {
  static const Sha256BlockFn best = sha256_block_hw() ? sha256_block_hw() : sha256_block;
  return best;
}

Sha256::Sha256(Sha256BlockFn fn) : MdHash(fn, kSha256Init) {}

}  // namespace tesselui

// Hashes the whole buffer in one update and writes the 32-byte digest.
extern "C" void tesselui_sha256_compute(const void* data, uint64_t len, uint8_t out[32]) {
  tesselui::Sha256 h;
  h.update(data, static_cast<size_t>(len));
  h.finish(out);
}
