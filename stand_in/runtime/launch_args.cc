#include "launch_args.h"

namespace thv::game {
namespace {

// Whole decimal number from 0 to 255, nothing else: an exit status.
bool parse_status(const std::string& s, int& out) {
  if (s.empty() || s.size() > 3) return false;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > 255) return false;
  out = n;
  return true;
}

}  // namespace

const char* launch_usage() {
  return "usage: ThornvaleRecomp --bios BIOS --rom ROM --save-path SAVE --state-dir DIR [ARGS...] CONFIG";
}

bool parse_launch_args(int argc, const char* const* argv, LaunchArgs& out, std::string& err) {
  if (argc < 10) {
    err = "expected at least 9 arguments, got " + std::to_string(argc > 0 ? argc - 1 : 0);
    return false;
  }
  static const char* const kOptions[4] = {"--bios", "--rom", "--save-path", "--state-dir"};
  std::string* slots[4] = {&out.bios, &out.rom, &out.save_path, &out.state_dir};
  for (int k = 0; k < 4; ++k) {
    const std::string opt = argv[1 + 2 * k];
    if (opt != kOptions[k]) {
      err = "argument " + std::to_string(1 + 2 * k) + " must be " + kOptions[k] + ", not \"" + opt + "\"";
      return false;
    }
    *slots[k] = argv[2 + 2 * k];
    if (slots[k]->empty()) {
      err = std::string(kOptions[k]) + " needs a non-empty value";
      return false;
    }
  }
  out.config = argv[argc - 1];
  if (out.config.empty()) {
    err = "the last argument must be the path of game.toml";
    return false;
  }
  out.passthrough.assign(argv + 9, argv + argc - 1);
  // Pass-through arguments the game does not know are ignored, as a game
  // ignores settings meant for someone else.
  for (size_t i = 0; i < out.passthrough.size(); ++i) {
    const std::string& a = out.passthrough[i];
    if (a == "--crash") {
      out.crash = true;
    } else if (a == "--exit-code") {
      if (i + 1 >= out.passthrough.size() || !parse_status(out.passthrough[i + 1], out.exit_code)) {
        err = "--exit-code needs a number from 0 to 255";
        return false;
      }
      ++i;
    }
  }
  return true;
}

}  // namespace thv::game
