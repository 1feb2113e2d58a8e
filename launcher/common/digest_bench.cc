// Our digests beside OpenSSL's and zlib's over the same 32 MiB buffer.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "common/digest_stream.h"
#include "tesselui/digest.h"

namespace {

const std::vector<uint8_t>& buffer() {
  // Built once from a fixed seed, so every benchmark hashes identical bytes and runs are
  // repeatable.
  static const std::vector<uint8_t> buf = [] {
    std::vector<uint8_t> b(32u << 20);
    std::mt19937_64 rng(1);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
  }();
  return buf;
}

template <typename F>
void run(benchmark::State& state, F f) {
  const auto& b = buffer();
  // Each lambda returns one byte of its result, so DoNotOptimize keeps the hashing from being
  // dropped.
  for (auto _ : state) benchmark::DoNotOptimize(f(b.data(), b.size()));
  // Bytes per pass times iterations lets the library report throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.size()));
}

void Sha1_Ours(benchmark::State& s) {
  run(s, [](const uint8_t* p, size_t n) { uint8_t d[20]; tesselui_sha1_compute(p, n, d); return d[0]; });
}
void Sha1_OpenSSL(benchmark::State& s) {
  run(s, [](const uint8_t* p, size_t n) { uint8_t d[20]; SHA1(p, n, d); return d[0]; });
}
void Sha1_Portable(benchmark::State& s) {
  // Pins the portable block function instead of the default best one, for comparison with
  // Sha1_Ours.
  run(s, [](const uint8_t* p, size_t n) {
    tesselui::Sha1 h(tesselui::sha1_block);
    h.update(p, n);
    uint8_t d[20];
    h.finish(d);
    return d[0];
  });
}
void Sha256_Ours(benchmark::State& s) {
  run(s, [](const uint8_t* p, size_t n) { uint8_t d[32]; tesselui_sha256_compute(p, n, d); return d[0]; });
}
void Sha256_OpenSSL(benchmark::State& s) {
  run(s, [](const uint8_t* p, size_t n) { uint8_t d[32]; SHA256(p, n, d); return d[0]; });
}
void Crc32_Ours(benchmark::State& s) {
  run(s, [](const uint8_t* p, size_t n) { return tesselui_crc32_compute(p, n); });
}
void Crc32_Zlib(benchmark::State& s) {
  // zlib takes a uInt length; the 32 MiB buffer fits in it.
  run(s, [](const uint8_t* p, size_t n) { return crc32(0, p, static_cast<uInt>(n)); });
}
void Crc32_Portable(benchmark::State& s) {
  // Calls the table path directly, bypassing crc32_best.
  run(s, [](const uint8_t* p, size_t n) { return tesselui::crc32_portable(0, p, n); });
}

BENCHMARK(Sha1_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Sha1_OpenSSL)->Unit(benchmark::kMillisecond);
BENCHMARK(Sha1_Portable)->Unit(benchmark::kMillisecond);
BENCHMARK(Sha256_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Sha256_OpenSSL)->Unit(benchmark::kMillisecond);
BENCHMARK(Crc32_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Crc32_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(Crc32_Portable)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
