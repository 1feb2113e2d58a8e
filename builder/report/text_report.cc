// The headless modes' plain-text output.
#include <cstdio>

#include "report/progress_line.h"
#include "report/report.h"

namespace thv::builder {
namespace {

class TextReport final : public BuildReport {
 public:
  // After the two result lines, each likely file with what it is.
  void scanned(const Assets& found, const std::vector<SeenNote>& seen) override {
    std::printf("rom  : %s\n", found.rom.empty() ? "(not found)" : found.rom.c_str());
    std::printf("bios : %s\n", found.bios.empty() ? "(not found)" : found.bios.c_str());
    for (const SeenNote& n : seen) std::printf("seen : %s\n       %s\n", n.path.c_str(), n.text.c_str());
  }

  void checked() override { std::printf("pre-flight ok\n"); }

  void preflight_failed(const PreflightResult& r) override {
    std::fprintf(stderr, "%s\n", r.message.c_str());
    if (!r.hint.empty()) std::fprintf(stderr, "  try: %s\n", r.hint.c_str());
  }

  void up_to_date(const Paths&) override { std::printf("already up to date\n"); }

  // Flushed at once: a front end reading the pipe sees each line as it comes.
  void progress(const Progress& p) override {
    if (auto line = lines_.next(p)) {
      std::fputs(line->c_str(), stdout);
      std::fflush(stdout);
    }
  }

  void build_failed(const std::string& error) override { std::fprintf(stderr, "%s\n", error.c_str()); }

  void built(const Paths& paths) override { std::printf("built: %s\n", paths.game_binary().c_str()); }

 private:
  ProgressLinePrinter lines_;
};

}  // namespace

std::unique_ptr<BuildReport> make_text_report() { return std::make_unique<TextReport>(); }

}  // namespace thv::builder
