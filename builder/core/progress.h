// Progress reports of a build, and the working record that delivers them.
#pragma once

#include <functional>
#include <string>

namespace thv::builder {

struct Progress {
  int stage = 0;          // 0 to 5
  float fraction = 0.0f;  // share of the whole build done
  std::string headline;   // the stage's title
  std::string detail;     // empty at the start of every stage
};

using ProgressFn = std::function<void(const Progress&)>;

struct Reporter {
  const ProgressFn& on_progress;  // may be empty: then nothing is delivered
  Progress progress;
  float lo = 0.0f;
  float hi = 0.0f;

  // Calls on_progress with the current report, on this thread.
  void deliver() const;
  // Starts a stage: fraction at lo, detail empty, one report.
  void enter(int stage, const std::string& headline, float stage_lo, float stage_hi);
};

}  // namespace thv::builder
