// The builder's command line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/stamp.h"

namespace thv::builder {

struct Options {
  Assets assets;                         // --rom, --bios
  std::vector<std::string> passthrough;  // everything else, for the game
  std::string shot_path;                 // --shot
  int shot_frames = 20;                  // --shot-frames, never below 1
  bool shot_building = false;            // --shot-building
  bool build = false;                    // --build
  bool check = false;                    // --check
  bool scan = false;                     // --scan
  bool paths = false;                    // --paths
  bool force = false;                    // --rebuild, --shot
  bool headless = false;                 // any of --build --check --scan --paths
  bool help = false;                     // -h, --help, --builder-help: nothing after it is read
  std::optional<std::string> diagnose;   // --diagnose FILE: say why FILE is not accepted
  bool json = false;                     // --json: --build, --scan and --check report JSON lines
};

// One option the parser takes: its exact name, the placeholder of its value
// (null when it takes none) and its line in --help (null when not listed).
struct CliOption {
  const char* name;
  const char* value;
  const char* help;
};

// Every option, in the order --help lists them; the unlisted ones last.
std::vector<CliOption> cli_options();

// Options are whole arguments, matched exactly; a value option takes the
// next argument whatever it looks like, and nothing when it is last.
Options parse_args(int argc, const char* const* argv);

// What --help prints, made from the same table as the parser.
std::string help_text();
void print_help(std::FILE* out);

}  // namespace thv::builder
