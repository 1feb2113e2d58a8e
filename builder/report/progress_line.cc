/*
 * Turns a progress report into one "[ 42%] Headline - detail" line, or into nothing when it
 * repeats the last percent and headline without detail. The first snprintf only measures the line,
 * and the second writes it into a string of that size.
 */
#include "report/progress_line.h"

#include <cstdio>

namespace thv::builder {

std::optional<std::string> ProgressLinePrinter::next(const Progress& p) {
  const int percent = static_cast<int>(100.0f * p.fraction);
  if (percent == last_percent_ && p.detail.empty() && p.headline == last_headline_) return std::nullopt;
  last_percent_ = percent;
  last_headline_ = p.headline;
  const std::string sep = p.detail.empty() ? "" : " - ";
  const int n = std::snprintf(nullptr, 0, "[%3d%%] %s%s%s\n", percent, p.headline.c_str(), sep.c_str(), p.detail.c_str());
  std::string line(static_cast<size_t>(n), '\0');
  std::snprintf(line.data(), line.size() + 1, "[%3d%%] %s%s%s\n", percent, p.headline.c_str(), sep.c_str(),
                p.detail.c_str());
  return line;
}

}  // namespace thv::builder
