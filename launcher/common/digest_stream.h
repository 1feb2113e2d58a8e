// Incremental forms of the digests, for callers that hash a file piece by
// piece without holding it whole. The C entry points are one-shot wrappers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesselui {

// Compresses nblocks consecutive 64-byte blocks into the running state.
using Sha1BlockFn = void (*)(uint32_t state[5], const uint8_t* blocks, size_t nblocks);
using Sha256BlockFn = void (*)(uint32_t state[8], const uint8_t* blocks, size_t nblocks);
using Crc32Fn = uint32_t (*)(uint32_t crc, const uint8_t* data, size_t len);

void sha1_block(uint32_t state[5], const uint8_t* blocks, size_t nblocks);
void sha256_block(uint32_t state[8], const uint8_t* blocks, size_t nblocks);
uint32_t crc32_portable(uint32_t crc, const uint8_t* data, size_t len);

// Hardware paths; null when this build or this CPU has none.
Sha1BlockFn sha1_block_hw();
Sha256BlockFn sha256_block_hw();
Crc32Fn crc32_hw();

// The fastest path this CPU runs.
Sha1BlockFn sha1_block_best();
Sha256BlockFn sha256_block_best();
Crc32Fn crc32_best();

// crc is the running CRC as callers see it (0 to start, complemented inside).
uint32_t crc32_update(uint32_t crc, const void* data, size_t len, Crc32Fn fn = crc32_best());

template <size_t StateWords, size_t DigestBytes, typename BlockFn>
class MdHash {
 public:
  void update(const void* data, size_t len);
  void finish(uint8_t* out);

 protected:
  MdHash(BlockFn fn, const uint32_t (&init)[StateWords]);

 private:
  BlockFn fn_;
  uint32_t state_[StateWords];
  uint8_t buf_[64];
  size_t buffered_ = 0;
  uint64_t total_ = 0;
};

class Sha1 : public MdHash<5, 20, Sha1BlockFn> {
 public:
  explicit Sha1(Sha1BlockFn fn = sha1_block_best());
};

class Sha256 : public MdHash<8, 32, Sha256BlockFn> {
 public:
  explicit Sha256(Sha256BlockFn fn = sha256_block_best());
};

}  // namespace tesselui
