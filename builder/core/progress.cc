/*
 * Delivers build progress reports to an optional callback; enter resets the report for each new
 * stage.
 */
#include "core/progress.h"

namespace thv::builder {

void Reporter::deliver() const {
  if (on_progress) on_progress(progress);
}

void Reporter::enter(int stage, const std::string& headline, float stage_lo, float stage_hi) {
  progress.stage = stage;
  progress.headline = headline;
  progress.detail.clear();
  lo = stage_lo;
  hi = stage_hi;
  // A stage starts at its lower bound of the whole build's fraction.
  progress.fraction = lo;
  deliver();
}

}  // namespace thv::builder
