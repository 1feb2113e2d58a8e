// BPS and IPS32 apply of a 32 MiB image, next to the floor the format implies:
// zlib's crc32 over source, target and patch plus one memcpy of the target.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tesselui/patch.h"

namespace {

using Bytes = std::vector<uint8_t>;
// 32 MiB for source, target and output alike; the fixture loop splits it into 32 chunks of 1 MiB.
constexpr size_t kImage = size_t{32} << 20;

// A linear congruential generator; the top byte of each state is kept since the low bits of such a
// generator cycle quickly. Fixed seeds make source and replacement bytes repeatable.
Bytes random_bytes(size_t n, uint32_t seed) {
  Bytes b(n);
  uint32_t x = seed;
  for (auto& v : b) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<uint8_t>(x >> 24);
  }
  return b;
}

// Same encoding as the BPS reader: 7 bits per byte, high bit on the last, minus one after each
// non-final byte; 128 becomes 00 80.
void put_number(Bytes& b, uint64_t v) {
  for (;;) {
    const uint8_t x = v & 0x7F;
    v >>= 7;
    if (v == 0) {
      b.push_back(0x80 | x);
      return;
    }
    b.push_back(x);
    --v;
  }
}

void put_le32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// zlib's crc32 takes a uInt length, so buffers go in pieces of at most 1 GiB; 32 MiB is one piece.
uint32_t zcrc(const Bytes& b, size_t n) {
  uint32_t c = static_cast<uint32_t>(crc32(0, nullptr, 0));
  for (size_t off = 0; off < n; off += 1u << 30)
    c = static_cast<uint32_t>(crc32(c, b.data() + off, static_cast<uInt>(std::min<size_t>(n - off, 1u << 30))));
  return c;
}

struct Fixture {
  Bytes source = random_bytes(kImage, 1);
  Bytes target = source;
  Bytes bps, ips;
  Fixture() {
    // Every 1 MiB: the first 64 KiB kept, the rest rewritten (94% new bytes).
    const Bytes fresh = random_bytes(kImage, 2);
    const size_t chunk = 1 << 20, keep = 64 << 10;
    bps = {'B', 'P', 'S', '1'};
    put_number(bps, kImage);
    put_number(bps, kImage);
    put_number(bps, 0);
    ips = {'I', 'P', 'S', '3', '2'};
    for (size_t at = 0; at < kImage; at += chunk) {
      std::memcpy(target.data() + at + keep, fresh.data() + at + keep, chunk - keep);
      // Per chunk the BPS body is one source read of the 64 KiB kept and one target read carrying
      // the other 960 KiB inline.
      put_number(bps, (keep - 1) << 2 | 0);  // source read
      put_number(bps, (chunk - keep - 1) << 2 | 1);  // target read
      bps.insert(bps.end(), target.begin() + static_cast<long>(at + keep), target.begin() + static_cast<long>(at + chunk));
      // IPS32 sizes are 16 bits, so each 960 KiB span needs 16 records: 15 of 65535 bytes and one
      // of 15.
      for (size_t r = at + keep; r < at + chunk; r += 0xFFFF) {
        const size_t n = std::min<size_t>(0xFFFF, at + chunk - r);
        for (int i = 3; i >= 0; --i) ips.push_back(static_cast<uint8_t>(r >> (8 * i)));
        ips.push_back(static_cast<uint8_t>(n >> 8));
        ips.push_back(static_cast<uint8_t>(n));
        ips.insert(ips.end(), target.begin() + static_cast<long>(r), target.begin() + static_cast<long>(r + n));
      }
    }
    put_le32(bps, zcrc(source, source.size()));
    put_le32(bps, zcrc(target, target.size()));
    // The patch CRC comes after the other two are appended because it covers them.
    put_le32(bps, zcrc(bps, bps.size()));
    ips.insert(ips.end(), {'E', 'E', 'O', 'F'});
  }
};

// Built on first use and shared; each benchmark calls it before its timed loop, so building is
// never measured.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Argument 1 hashes the BPS patch, 0 the IPS32 patch, matching the patch each apply benchmark
// reads.
void BM_reference_crc32x3_memcpy(benchmark::State& state) {
  Fixture& f = fixture();
  const Bytes& patch = state.range(0) ? f.bps : f.ips;
  Bytes out(kImage);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zcrc(f.source, f.source.size()));
    benchmark::DoNotOptimize(zcrc(f.target, f.target.size()));
    benchmark::DoNotOptimize(zcrc(patch, patch.size()));
    std::memcpy(out.data(), f.target.data(), kImage);
    benchmark::ClobberMemory();
  }
  state.SetLabel(state.range(0) ? "with the BPS patch" : "with the IPS32 patch");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImage));
}
BENCHMARK(BM_reference_crc32x3_memcpy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_bps_apply(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    uint8_t* out = nullptr;
    uint64_t size = 0;
    if (!bps_apply(f.source.data(), f.source.size(), f.bps.data(), f.bps.size(), &out, &size) || size != kImage)
      state.SkipWithError("bps_apply failed");
    std::free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImage));
}
BENCHMARK(BM_bps_apply)->Unit(benchmark::kMillisecond);

void BM_ips_apply(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    uint8_t* out = nullptr;
    uint64_t size = 0;
    // The last 16 bytes come from the final IPS32 record, so a dropped tail record fails here.
    if (!ips_apply(f.source.data(), f.source.size(), f.ips.data(), f.ips.size(), &out, &size) || size != kImage ||
        std::memcmp(out + kImage - 16, f.target.data() + kImage - 16, 16) != 0)
      state.SkipWithError("ips_apply failed");
    std::free(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kImage));
}
BENCHMARK(BM_ips_apply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
