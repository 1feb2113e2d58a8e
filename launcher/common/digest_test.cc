/*
 * Checks the SHA-1, SHA-256 and CRC-32 code against published check values and against each other.
 * vectors() holds inputs around the padding edges with their expected digests. The tests run these
 * through the C entry points, the portable block functions and, where this CPU has them, the
 * hardware ones. A random-buffer test also varies length, start offset and how input is split
 * across update calls, and a last test pins the hex formatter's size and case.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/digest_stream.h"
#include "tesselui/digest.h"

namespace {

std::string hex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // High nibble first, so byte 0xF0 becomes "f0".
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

std::string sha1_with(tesselui::Sha1BlockFn fn, const std::string& in) {
  tesselui::Sha1 h(fn);
  h.update(in.data(), in.size());
  uint8_t out[20];
  h.finish(out);
  return hex(out, 20);
}

std::string sha256_with(tesselui::Sha256BlockFn fn, const std::string& in) {
  tesselui::Sha256 h(fn);
  h.update(in.data(), in.size());
  uint8_t out[32];
  h.finish(out);
  return hex(out, 32);
}

struct Vector {
  std::string input;
  const char* sha1;
  const char* sha256;
  uint32_t crc;
};

// Published check values plus the one- and two-block padding boundaries.
const std::vector<Vector>& vectors() {
  // Built once and shared. With a 0x80 byte and an 8-byte length appended, 55 bytes still fit one
  // 64-byte block while 56 need two; 119 is the same edge one block later, and 63, 64, 65 and 128
  // sit on block boundaries.
  static const std::vector<Vector> v = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", 0},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", 0x352441c2},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1", 0x171a3f5f},
      {"123456789", "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
       "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225", 0xcbf43926},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a",
       "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318", 0xaadfe34e},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699",
       "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a", 0x79790d37},
      {std::string(63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5",
       "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34", 0x6824c5de},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d",
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb", 0x89b46555},
      {std::string(65, 'a'), "11655326c708d70319be2610e8a57d9a5b959d3b",
       "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0", 0xf33faf5d},
      {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56",
       "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb", 0x4144ebae},
      {std::string(128, 'a'), "ad5b3fdbcb526778c2839d2f151ea753995e26a0",
       "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e", 0xf12b368c},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", 0xdc25bfbc},
  };
  return v;
}

TEST(Digest, PublicEntryPointsMatchCheckValues) {
  for (const Vector& v : vectors()) {
    // Names a failing case by length, since inputs can be a million bytes long.
    SCOPED_TRACE("length " + std::to_string(v.input.size()));
    uint8_t d1[20], d256[32];
    tesselui_sha1_compute(v.input.data(), v.input.size(), d1);
    tesselui_sha256_compute(v.input.data(), v.input.size(), d256);
    EXPECT_EQ(hex(d1, 20), v.sha1);
    EXPECT_EQ(hex(d256, 32), v.sha256);
    EXPECT_EQ(tesselui_crc32_compute(v.input.data(), v.input.size()), v.crc);
  }
}

// Both the portable and the hardware path must give the published values;
// the hardware one is only checked where this CPU has the instructions.
TEST(Digest, PortableAndHardwarePathsMatchCheckValues) {
  for (const Vector& v : vectors()) {
    SCOPED_TRACE("length " + std::to_string(v.input.size()));
    EXPECT_EQ(sha1_with(tesselui::sha1_block, v.input), v.sha1);
    EXPECT_EQ(sha256_with(tesselui::sha256_block, v.input), v.sha256);
    // Passing the function explicitly pins the table path instead of crc32_best.
    EXPECT_EQ(tesselui::crc32_update(0, v.input.data(), v.input.size(), tesselui::crc32_portable), v.crc);
    if (auto fn = tesselui::sha1_block_hw()) {
      EXPECT_EQ(sha1_with(fn, v.input), v.sha1);
    }
    if (auto fn = tesselui::sha256_block_hw()) {
      EXPECT_EQ(sha256_with(fn, v.input), v.sha256);
    }
    if (auto fn = tesselui::crc32_hw()) {
      EXPECT_EQ(tesselui::crc32_update(0, v.input.data(), v.input.size(), fn), v.crc);
    }
  }
}

TEST(Digest, PathsAgreeOnRandomLengthsOffsetsAndSplits) {
  std::mt19937 rng(7);
  std::vector<uint8_t> buf(70000);
  for (auto& b : buf) b = static_cast<uint8_t>(rng());
  auto crc_hw = tesselui::crc32_hw();
  auto sha1_hw = tesselui::sha1_block_hw();
  auto sha256_hw = tesselui::sha256_block_hw();
  // Lengths straddle the 16- and 64-byte blocking of the clmul path and the SHA block size; odd
  // offsets force unaligned loads.
  for (size_t len : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 129, 191, 255, 256, 1000, 4097, 65536, 69000}) {
    for (size_t off : {0, 1, 3, 13}) {
      SCOPED_TRACE(std::to_string(len) + "@" + std::to_string(off));
      const uint8_t* p = buf.data() + off;
      // The portable results serve as the references the other paths are compared against.
      const uint32_t crc = tesselui::crc32_portable(0, p, len);
      if (crc_hw) {
      EXPECT_EQ(crc_hw(0, p, len), crc);
    }
      // A running CRC continued over a second piece equals the one-shot value.
      const size_t cut = len / 3;
      // For len 100, cut is 33: the first call's result seeds the second call over the remaining
      // 67 bytes.
      EXPECT_EQ(tesselui::crc32_update(tesselui::crc32_update(0, p, cut), p + cut, len - cut), crc);

      const std::string in(reinterpret_cast<const char*>(p), len);
      const std::string s1 = sha1_with(tesselui::sha1_block, in);
      const std::string s256 = sha256_with(tesselui::sha256_block, in);
      if (sha1_hw) {
      EXPECT_EQ(sha1_with(sha1_hw, in), s1);
    }
      if (sha256_hw) {
      EXPECT_EQ(sha256_with(sha256_hw, in), s256);
    }
      // Feeding the same bytes in uneven pieces changes nothing.
      tesselui::Sha1 h;
      for (size_t i = 0; i < len;) {
        // Pieces of 1 to 97 bytes, drawn from the same generator, so splits land at varied points
        // within and across 64-byte blocks.
        size_t n = std::min<size_t>(len - i, 1 + rng() % 97);
        h.update(p + i, n);
        i += n;
      }
      uint8_t out[20];
      h.finish(out);
      EXPECT_EQ(hex(out, 20), s1);
    }
  }
}

TEST(Digest, HexIsLowercaseAndTerminated) {
  uint8_t digest[20];
  // Values wrap modulo 256: i=0 gives 0xF0 and i=1 gives 0xFF, hence the expected "f0ff" prefix.
  for (int i = 0; i < 20; ++i) digest[i] = static_cast<uint8_t>(0xF0 + i * 15);
  char out[42];
  // Filling with 'X' exposes any write past the terminator.
  std::memset(out, 'X', sizeof out);
  tesselui_sha1_hex(digest, out);
  EXPECT_EQ(out[40], '\0');
  EXPECT_EQ(out[41], 'X');  // exactly 41 characters written
  for (int i = 0; i < 40; ++i) EXPECT_TRUE(std::isdigit(out[i]) || (out[i] >= 'a' && out[i] <= 'f')) << out;
  EXPECT_EQ(std::string(out, 4), "f0ff");
}

}  // namespace
