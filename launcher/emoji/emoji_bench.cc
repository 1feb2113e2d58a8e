// recomp_emoji_scan over 1 MiB of mixed chat text, next to a loop that only
// decodes the same UTF-8.
#include <benchmark/benchmark.h>

#include <string>

#include "tesselui/emoji.h"

namespace {

// Built on the first call and kept in a function-local static, so both benchmarks read the same
// buffer and its construction falls outside the timed loops.
const std::string& text() {
  static const std::string t = [] {
    // ASCII chat, accented Latin, Cyrillic, CJK, emoji with tones, flags,
    // keycaps and a joined family.
    const char* parts[] = {
        "gg everyone, that last round was close! ", "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 ",
        "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C ",
        "nice \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ", "from \xF0\x9F\x87\xAF\xF0\x9F\x87\xB5 ", "room 4 #1 ",
        "\xE2\x9D\xA4\xEF\xB8\x8F ", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 ",
        "lag spike at 12:30, ping 85ms ",
    };
    std::string s;
    // The index (i * 7 + i / 10) % 10 steps through the ten parts in a mixed order that shifts
    // every ten pieces: i = 0 gives 0, i = 1 gives 7, i = 2 gives 4, i = 10 gives 71 % 10 = 1.
    for (size_t i = 0; s.size() < (1u << 20); ++i) s += parts[(i * 7 + i / 10) % 10];
    // Trimming to exactly 1 MiB may cut the last character, so the tail can decode as U+FFFD; both
    // benchmarks see the same bytes either way.
    s.resize(1u << 20);
    return s;
  }();
  return t;
}

void BM_utf8_decode_loop(benchmark::State& state) {
  const std::string& t = text();
  const auto* s = reinterpret_cast<const unsigned char*>(t.data());
  const size_t n = t.size();
  for (auto _ : state) {
    uint32_t sum = 0;
    size_t i = 0;
    // The same lead-byte classes as the lenient decoder, but continuation bytes go unchecked, so
    // this measures the cost of decoding alone; a lead byte whose tail would pass the end falls to
    // U+FFFD of one byte.
    while (i < n) {
      const unsigned char b = s[i];
      uint32_t cp;
      size_t len;
      if (b < 0x80) {
        cp = b;
        len = 1;
      } else if ((b & 0xE0) == 0xC0 && i + 1 < n) {
        cp = (b & 0x1Fu) << 6 | (s[i + 1] & 0x3Fu);
        len = 2;
      } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
        cp = (b & 0x0Fu) << 12 | (s[i + 1] & 0x3Fu) << 6 | (s[i + 2] & 0x3Fu);
        len = 3;
      } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
        cp = (b & 0x07u) << 18 | (s[i + 1] & 0x3Fu) << 12 | (s[i + 2] & 0x3Fu) << 6 | (s[i + 3] & 0x3Fu);
        len = 4;
      } else {
        cp = 0xFFFD;
        len = 1;
      }
      sum += cp;
      i += len;
    }
    // Handing the sum to DoNotOptimize keeps the compiler from dropping the decode loop as unused.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_utf8_decode_loop)->Unit(benchmark::kMicrosecond);

void BM_emoji_scan(benchmark::State& state) {
  const std::string& t = text();
  size_t found = 0;
  for (auto _ : state) {
    size_t pos = 0, s, n;
    found = 0;
    // Each search resumes just past the element and its joined parts; the scanner reports only
    // elements of nonzero length, so pos always moves forward.
    while (recomp_emoji_scan(t.data(), t.size(), pos, &s, &n)) {
      ++found;
      pos = s + n;
    }
    benchmark::DoNotOptimize(found);
  }
  // Taken from the last iteration; the text never changes, so every iteration finds the same
  // count.
  state.counters["elements"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * t.size()));
}
BENCHMARK(BM_emoji_scan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
