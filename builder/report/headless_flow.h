// The headless modes "--scan", "--check" and "--build", once for both
// forms of output: the report decides how each step is printed.
#pragma once

#include "core/paths.h"
#include "core/stamp.h"
#include "report/report.h"

namespace thv::builder {

enum class HeadlessMode { scan, check, build };

// Runs mode with assets as given on the command line or the stamp; force
// builds even when the game is up to date. Returns the process exit code:
// 0 when the mode succeeded.
int run_headless(const Paths& paths, HeadlessMode mode, const Assets& assets, bool force, BuildReport& report);

}  // namespace thv::builder
