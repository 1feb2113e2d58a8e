// Staging over an unchanged work copy of 10,000 files beside reading both
// trees once (the least any comparison of the two trees can cost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "core/staging.h"
#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using namespace thv::builder;

// The fixture is shared by both benchmarks. It holds 10,000 files in d0..d49/s0..s6 folders, sized
// 256 to 16,639 bytes from a fixed seed so every run stages the same tree. It is copied once here,
// so the timed pass finds nothing changed.
struct Trees {
  thv::testing::TempDir tmp;
  Paths paths;
  Trees() {
    paths.sources = tmp / "src";
    paths.data = tmp / "data";
    std::mt19937 rng(3);
    for (int i = 0; i < 10000; ++i) {
      const std::string dir = "d" + std::to_string(i % 50) + "/s" + std::to_string(i % 7);
      const size_t size = 256 + rng() % 16384;
      thv::testing::write_file(paths.sources + "/" + dir + "/f" + std::to_string(i) + ".cc", std::string(size, 'a' + i % 26));
    }
    ProgressFn none;
    Reporter rep{none, {}, 0, 0.05f};
    Log log;
    std::string err;
    copy_sources(paths, rep, log, err);  // the first copy; the benchmark runs the no-change pass
  }
};

// As a function-local static, the tree is built once on first use and both benchmarks reuse it.
Trees& trees() {
  static Trees t;
  return t;
}

void read_tree(const fs::path& root, std::vector<char>& buf) {
  for (auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::FILE* f = std::fopen(e.path().c_str(), "rb");
    if (!f) continue;
    // The loop stops at the first short read, meaning end of file. The body is empty because only
    // the reading itself is timed.
    while (std::fread(buf.data(), 1, buf.size(), f) == buf.size()) {
    }
    std::fclose(f);
  }
}

void Staging_NoChange(benchmark::State& state) {
  Trees& t = trees();
  ProgressFn none;
  Log log;
  for (auto _ : state) {
    // Each iteration gets a fresh Reporter with the same 0 to 0.05 progress range as the setup
    // copy.
    Reporter rep{none, {}, 0, 0.05f};
    std::string err;
    benchmark::DoNotOptimize(copy_sources(t.paths, rep, log, err));
  }
}

void ReadBothTrees(benchmark::State& state) {
  Trees& t = trees();
  std::vector<char> buf(65536);
  for (auto _ : state) {
    read_tree(t.paths.sources, buf);
    read_tree(t.paths.work_src(), buf);
  }
}

BENCHMARK(ReadBothTrees)->Unit(benchmark::kMillisecond);
BENCHMARK(Staging_NoChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
