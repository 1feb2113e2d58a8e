// The headless modes' JSON output: every object is flushed at once, so a
// front end reading the pipe can move its progress bar as the build goes.
#include <cstdio>

#include "report/json_objects.h"
#include "report/report.h"

namespace thv::builder {
namespace {

void emit(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

class JsonReport final : public BuildReport {
 public:
  void scanned(const Assets& found, const std::vector<SeenNote>& seen) override { emit(json_scanned(found, seen)); }
  void checked() override { emit(json_checked()); }
  void preflight_failed(const PreflightResult& r) override { emit(json_error(r.message, r.hint)); }
  void up_to_date(const Paths& paths) override { emit(json_up_to_date(paths.game_binary())); }

  void progress(const Progress& p) override {
    if (auto line = objects_.next(p)) emit(*line);
  }

  // Build errors come without a remedy.
  void build_failed(const std::string& error) override { emit(json_error(error, "")); }
  void built(const Paths& paths) override { emit(json_built(paths.game_binary())); }

 private:
  JsonProgressPrinter objects_;
};

}  // namespace

std::unique_ptr<BuildReport> make_json_report() { return std::make_unique<JsonReport>(); }

}  // namespace thv::builder
