// Machine-readable reports of the headless modes ("--json"): one JSON object
// per line on standard output, so a front end (a Steam Deck shell, a game
// launcher) can draw its own progress bar. Progress objects carry
// "percent", "stage", "headline" and "detail"; the last object carries
// "outcome" and what it needs (the built game, the error and its remedy,
// the found paths). The objects are made here; json_report.cc prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/paths.h"
#include "core/progress.h"
#include "scan/asset_search.h"
#include "core/stamp.h"
#include "report/progress_line.h"

namespace thv::builder {

// s as a JSON string with its quotes. Bytes that are not UTF-8 become
// U+FFFD: a JSON text must be valid UTF-8.
std::string json_string(std::string_view s);

// Prints a report exactly when the text progress line would print one.
class JsonProgressPrinter {
 public:
  // The object (with its newline) to print, or nothing.
  std::optional<std::string> next(const Progress& p);

 private:
  ProgressLinePrinter text_;
};

// Final objects, each with its newline.
std::string json_built(const std::string& game);
std::string json_up_to_date(const std::string& game);
std::string json_error(const std::string& error, const std::string& remedy);
std::string json_checked();
std::string json_scanned(const Assets& found);
// With the likely files that did not match (or were unpacked), as
// "candidates": [{"path", "role" ("rom" or "bios"), "diagnosis"}], when any.
std::string json_scanned(const Assets& found, const std::vector<SeenNote>& seen);

}  // namespace thv::builder
