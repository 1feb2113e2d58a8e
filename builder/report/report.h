// What a headless mode tells its caller, apart from how it is printed: the
// flow (headless_flow.h) says what happened, a report prints it as text
// lines for a person or as JSON lines for a front end.
#pragma once

#include <memory>
#include <string>

#include "scan/asset_search.h"
#include "core/paths.h"
#include "core/preflight.h"
#include "core/progress.h"
#include "core/stamp.h"

namespace thv::builder {

// One method per event, called in the order the flow meets them; the exit
// code is the flow's business, not the report's.
class BuildReport {
 public:
  virtual ~BuildReport() = default;

  // "--scan": what the search found, either part possibly empty, and the
  // likely files it saw for a missing part (or unpacked).
  virtual void scanned(const Assets& found, const std::vector<SeenNote>& seen) = 0;
  // Pre-flight passed ("--check" only; a build goes on without a word).
  virtual void checked() = 0;
  // Pre-flight stopped a check or a build.
  virtual void preflight_failed(const PreflightResult& result) = 0;
  // "--build" with nothing to do.
  virtual void up_to_date(const Paths& paths) = 0;
  // Every progress report of the build, on the building thread.
  virtual void progress(const Progress& p) = 0;
  virtual void build_failed(const std::string& error) = 0;
  virtual void built(const Paths& paths) = 0;
};

// Plain lines: results on standard output, problems on standard error.
std::unique_ptr<BuildReport> make_text_report();
// One JSON object per line on standard output (json_objects.h).
std::unique_ptr<BuildReport> make_json_report();

}  // namespace thv::builder
