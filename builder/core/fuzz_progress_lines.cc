// Feeds every line of the input to the parsers of ninja's status prefix and
// of the recompiler's "==>" lines, the tool output a build turns into
// progress reports.
#include <cstdlib>
#include <string>

#include "core/pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;

    int done = -1, total = -1;
    std::string file = "unchanged";
    if (thv::builder::parse_ninja_line(line, done, total, file)) {
      if (total < 1 || done < 0) std::abort();
      if (file.find('/') != std::string::npos) std::abort();
    }
    std::string detail;
    if (thv::builder::recompiler_detail(line, detail) && detail.size() > 72) std::abort();
  }
  return 0;
}
