/*
 * Parses the game's fixed command line. Four options sit in fixed order at argv[1..8], each with a
 * non-empty value, and the configuration path comes last. Everything in between is pass-through,
 * and only --crash and --exit-code N among it are acted on. All results point into argv.
 */
#include "launch_args.h"

#include <cstdio>
#include <cstring>

namespace thv::game {
namespace {

// Whole decimal number from 0 to 255, nothing else: an exit status.
bool parse_status(const char* s, int& out) {
  const std::size_t len = std::strlen(s);
  // More than three digits cannot be 0 to 255, and the length bound also keeps n from overflowing.
  // Leading zeros pass, so "007" gives 7.
  if (len == 0 || len > 3) return false;
  int n = 0;
  for (std::size_t i = 0; i < len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  if (n > 255) return false;
  out = n;
  return true;
}

}  // namespace

const char* launch_usage() {
  return "usage: ThornvaleRecomp --bios BIOS --rom ROM --save-path SAVE --state-dir DIR [ARGS...] CONFIG";
}

bool parse_launch_args(int argc, const char* const* argv, LaunchArgs& out, char* err, std::size_t err_size) {
  // argc 10 is the program name, four option words with their values, and the config. argc - 1 is
  // reported as the argument count.
  if (argc < 10) {
    std::snprintf(err, err_size, "expected at least 9 arguments, got %d", argc > 0 ? argc - 1 : 0);
    return false;
  }
  static const char* const kOptions[4] = {"--bios", "--rom", "--save-path", "--state-dir"};
  const char** slots[4] = {&out.bios, &out.rom, &out.save_path, &out.state_dir};
  for (int k = 0; k < 4; ++k) {
    const char* opt = argv[1 + 2 * k];
    if (std::strcmp(opt, kOptions[k]) != 0) {
      std::snprintf(err, err_size, "argument %d must be %s, not \"%s\"", 1 + 2 * k, kOptions[k], opt);
      return false;
    }
    *slots[k] = argv[2 + 2 * k];
    if (!**slots[k]) {
      std::snprintf(err, err_size, "%s needs a non-empty value", kOptions[k]);
      return false;
    }
  }
  out.config = argv[argc - 1];
  if (!*out.config) {
    std::snprintf(err, err_size, "the last argument must be the path of game.toml");
    return false;
  }
  // For argc 12, the pass-through entries are argv[9] and argv[10], and argv[11] is the config.
  out.passthrough = argv + 9;
  out.passthrough_count = argc - 10;
  // Pass-through arguments the game does not know are ignored, as a game
  // ignores settings meant for someone else.
  for (int i = 0; i < out.passthrough_count; ++i) {
    const char* a = out.passthrough[i];
    if (std::strcmp(a, "--crash") == 0) {
      out.crash = true;
    } else if (std::strcmp(a, "--exit-code") == 0) {
      // The value is the next pass-through entry. ++i consumes it so it is not read again as an
      // option.
      if (i + 1 >= out.passthrough_count || !parse_status(out.passthrough[i + 1], out.exit_code)) {
        std::snprintf(err, err_size, "--exit-code needs a number from 0 to 255");
        return false;
      }
      ++i;
    }
  }
  return true;
}

}  // namespace thv::game
