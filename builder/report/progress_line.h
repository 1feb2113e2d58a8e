// The headless build's progress lines: "[ 42%] Headline - detail".
#pragma once

#include <optional>
#include <string>

#include "core/progress.h"

namespace thv::builder {

// Remembers what it printed last, so repeated reports without detail at the
// same percentage and headline print nothing.
class ProgressLinePrinter {
 public:
  // The line to print (with its newline), or nothing.
  std::optional<std::string> next(const Progress& p);

 private:
  int last_percent_ = -1;
  std::string last_headline_;
};

}  // namespace thv::builder
