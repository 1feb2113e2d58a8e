/*
 * Runs the three headless modes once for both output forms: each step calls the BuildReport, which
 * alone decides how results are printed. Scan reports what the search found and saw. Check judges
 * only the given assets. Build first answers "up to date" unless forced, then searches for
 * whatever is missing, checks, and builds, passing each progress update to the report. Every mode
 * returns 0 on success and 1 otherwise.
 */
#include "report/headless_flow.h"

#include <string>

#include "scan/asset_search.h"
#include "core/pipeline.h"
#include "core/preflight.h"
#include "core/stamp.h"
#include "scan/scan.h"

namespace thv::builder {
namespace {

bool both_found(const Assets& assets) { return !assets.rom.empty() && !assets.bios.empty(); }

int scan(const Paths& paths, const Assets& assets, BuildReport& report) {
  // The search result holds the chosen assets plus the candidates it looked at, so the report can
  // say why each was passed over.
  const SearchOutcome s = search_assets(paths, assets);
  report.scanned(s.found, s.seen);
  return both_found(s.found) ? 0 : 1;
}

int check(const Paths& paths, const Assets& assets, BuildReport& report) {
  const PreflightResult r = preflight(paths, assets);
  if (!r.ok) {
    report.preflight_failed(r);
    return 1;
  }
  report.checked();
  return 0;
}

int build_game(const Paths& paths, Assets assets, BuildReport& report) {
  // A build looks for what the command line and the stamp left out; a
  // check judges only what it was given.
  if (!both_found(assets)) assets = search_assets(paths, assets).found;
  const PreflightResult pre = preflight(paths, assets);
  if (!pre.ok) {
    report.preflight_failed(pre);
    return 1;
  }
  std::string error;
  // The lambda forwards each progress update to the report in turn.
  if (!build(paths, assets, [&](const Progress& p) { report.progress(p); }, error)) {
    report.build_failed(error);
    return 1;
  }
  report.built(paths);
  return 0;
}

}  // namespace

int run_headless(const Paths& paths, HeadlessMode mode, const Assets& assets, bool force, BuildReport& report) {
  if (mode == HeadlessMode::scan) return scan(paths, assets, report);
  if (mode == HeadlessMode::check) return check(paths, assets, report);
  // An up-to-date game counts as success and skips the pre-flight check entirely.
  if (!force && ready_to_play(paths, assets)) {
    report.up_to_date(paths);
    return 0;
  }
  return build_game(paths, assets, report);
}

}  // namespace thv::builder
