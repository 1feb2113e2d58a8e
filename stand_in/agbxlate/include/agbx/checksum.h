// The checksum agb_xlate bakes into translated code and the game recomputes
// at start-up, so a build only runs with the image it was translated from.
// Not a cryptographic digest: the builder proves identity with SHA-1; this
// only has to tell images apart cheaply (a 32 MiB ROM hashes in a few ms).
#pragma once

#include <cstddef>
#include <cstdint>

namespace agbx {

inline std::uint64_t checksum(const unsigned char* data, std::size_t size) {
  constexpr std::uint64_t kMul = 0x9FB21C651E98DF25ull;
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(size) * 0xFF51AFD7ED558CCDull);
  std::size_t i = 0;
  // Little-endian words, assembled byte by byte so the result is the same on
  // every host; compilers turn this into one load.
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w = 0;
    for (int k = 0; k < 8; ++k) w |= static_cast<std::uint64_t>(data[i + k]) << (8 * k);
    h ^= w;
    h = ((h << 29) | (h >> 35)) * kMul;
  }
  if (i < size) {
    std::uint64_t w = 0;
    for (int k = 0; i + k < size; ++k) w |= static_cast<std::uint64_t>(data[i + k]) << (8 * k);
    h ^= w;
    h = ((h << 29) | (h >> 35)) * kMul;
  }
  // Final avalanche (MurmurHash3's fmix64).
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

}  // namespace agbx
