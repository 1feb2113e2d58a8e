// Selecting a 32 MiB ROM (read, header check, CRC-32, SHA-256, SHA-1)
// beside the same work done with stdio, zlib and OpenSSL.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/record.h"
#include "tesselui/launcher_model.h"

namespace {

// A 32 MiB ROM in a temporary folder, written once per run.
const std::string& rom_file() {
  // The lambda runs once, on the first call, and fills 32 MiB (33554432 bytes) from a generator
  // seeded with 7, so every run times identical contents.
  static const std::string path = [] {
    char dir[] = "/tmp/rom_bench.XXXXXX";
    // mkdtemp rewrites the six X's of dir in place, which is why dir is a writable array.
    if (!mkdtemp(dir)) std::abort();
    std::string p = std::string(dir) + "/game.gba";
    std::vector<uint8_t> b(32u << 20);
    std::mt19937_64 rng(7);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size()) std::abort();
    std::fclose(f);
    // The exit handler calls rom_file() again, which then just returns the finished path; the file
    // goes before its folder because rmdir needs the folder empty.
    std::atexit([] {
      const std::string file = rom_file();
      ::unlink(file.c_str());
      ::rmdir(file.substr(0, file.rfind('/')).c_str());
    });
    return p;
  }();
  return path;
}

void SetRom_Model(benchmark::State& state) {
  const std::string& path = rom_file();
  // Listing a SHA-1 text matters: without one the model leaves rom_sha1 empty, and the check after
  // the loop would report the ROM as not hashed.
  static const uint8_t sha256[32] = {1};
  static const char* const sha1[] = {"0123456789abcdef0123456789abcdef01234567"};
  RecompLauncherCGame game{};
  game.has_rom_crc32 = 1;
  game.rom_crc32 = 1;
  game.rom_sha256 = sha256;
  game.rom_sha256_count = 1;
  game.rom_sha1 = sha1;
  game.rom_sha1_count = 1;
  LauncherModel* m = launcher_model_create();
  launcher_model_init(m, nullptr, &game, nullptr);
  // Each pass reads and hashes the whole file again through the model.
  for (auto _ : state) {
    launcher_model_set_rom(m, path.c_str());
    benchmark::DoNotOptimize(m->rom.rom_sha1[0]);
  }
  if (!m->rom.rom_sha1[0]) state.SkipWithError("the ROM was not hashed");
  launcher_model_destroy(m);
  // Multiplying iterations by 32 MiB lets the report show throughput.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (32 << 20));
}

void SetRom_StdioZlibOpenSSL(benchmark::State& state) {
  const std::string& path = rom_file();
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // The size comes from seeking to the end and reading the position, then rewinding before the
    // read.
    std::fseek(f, 0, SEEK_END);
    const size_t n = static_cast<size_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    std::unique_ptr<uint8_t[]> data(new uint8_t[n]);
    if (std::fread(data.get(), 1, n, f) != n) state.SkipWithError("short read");
    std::fclose(f);
    uLong crc = crc32(0, data.get(), static_cast<uInt>(n));
    uint8_t d256[32], d1[20];
    SHA256(data.get(), n, d256);
    SHA1(data.get(), n, d1);
    benchmark::DoNotOptimize(crc);
    benchmark::DoNotOptimize(d256[0]);
    benchmark::DoNotOptimize(d1[0]);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (32 << 20));
}

BENCHMARK(SetRom_Model)->Unit(benchmark::kMillisecond);
BENCHMARK(SetRom_StdioZlibOpenSSL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
