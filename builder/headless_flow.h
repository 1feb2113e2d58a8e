// The headless modes "--scan", "--check" and "--build", once for both
// forms of output: the report decides how each step is printed.
#pragma once

#include "cli.h"
#include "core/paths.h"
#include "report.h"

namespace thv::builder {

// Runs the headless mode opt names (opt.headless, not "--paths") with
// opt.assets as given on the command line or the stamp. Returns the
// process exit code: 0 when the mode succeeded.
int run_headless(const Paths& paths, const Options& opt, BuildReport& report);

}  // namespace thv::builder
