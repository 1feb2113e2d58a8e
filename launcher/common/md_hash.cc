// Merkle-Damgard framing shared by SHA-1 and SHA-256: whole blocks are
// compressed straight from the caller's buffer, the tail is padded here.
#include <cstring>

#include "common/digest_stream.h"

namespace tesselui {

template <size_t W, size_t D, typename F>
MdHash<W, D, F>::MdHash(F fn, const uint32_t (&init)[W]) : fn_(fn) {
  std::memcpy(state_, init, sizeof(state_));
}

// Tops up a partial block in buf_ first, then compresses whole blocks straight from data and keeps
// the rest: with 60 bytes buffered and len 100, 4 bytes complete buf_, 64 more make one block from
// data and 32 stay.
template <size_t W, size_t D, typename F>
void MdHash<W, D, F>::update(const void* data, size_t len) {
  auto* p = static_cast<const uint8_t*>(data);
  total_ += len;
  if (buffered_ > 0) {
    size_t take = 64 - buffered_ < len ? 64 - buffered_ : len;
    std::memcpy(buf_ + buffered_, p, take);
    buffered_ += take;
    p += take;
    len -= take;
    if (buffered_ < 64) return;
    fn_(state_, buf_, 1);
    buffered_ = 0;
  }
  if (len >= 64) {
    fn_(state_, p, len / 64);
    p += len / 64 * 64;
    len %= 64;
  }
  std::memcpy(buf_, p, len);
  buffered_ = len;
}

template <size_t W, size_t D, typename F>
void MdHash<W, D, F>::finish(uint8_t* out) {
  uint8_t tail[128] = {};
  std::memcpy(tail, buf_, buffered_);
  tail[buffered_] = 0x80;
  // The 0x80 byte and the 8-byte length fit after at most 55 bytes (55 + 1 + 8 = 64); 56 or more
  // spill into a second block.
  const size_t blocks = buffered_ <= 55 ? 1 : 2;
  // The message length in bits, stored big-endian in the last 8 bytes.
  const uint64_t bits = total_ * 8;
  for (int i = 0; i < 8; ++i) tail[blocks * 64 - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  fn_(state_, tail, blocks);
  for (size_t i = 0; i < D / 4; ++i) {
    out[4 * i] = static_cast<uint8_t>(state_[i] >> 24);
    out[4 * i + 1] = static_cast<uint8_t>(state_[i] >> 16);
    out[4 * i + 2] = static_cast<uint8_t>(state_[i] >> 8);
    out[4 * i + 3] = static_cast<uint8_t>(state_[i]);
  }
}

// The template's bodies live in this file, so both hashes are instantiated here.
template class MdHash<5, 20, Sha1BlockFn>;
template class MdHash<8, 32, Sha256BlockFn>;

}  // namespace tesselui
