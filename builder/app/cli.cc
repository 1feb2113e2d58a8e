#include "app/cli.h"

#include <cstdlib>
#include <cstring>

namespace thv::builder {

Options parse_args(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--rom") {
      if (has_value) o.assets.rom = argv[++i];
    } else if (a == "--bios") {
      if (has_value) o.assets.bios = argv[++i];
    } else if (a == "--build") {
      o.build = o.headless = true;
    } else if (a == "--check") {
      o.check = o.headless = true;
    } else if (a == "--scan") {
      o.scan = o.headless = true;
    } else if (a == "--paths") {
      o.paths = o.headless = true;
    } else if (a == "--rebuild") {
      o.force = true;
    } else if (a == "--shot") {
      o.force = true;
      if (has_value) o.shot_path = argv[++i];
    } else if (a == "--shot-frames") {
      if (has_value) {
        const char* v = argv[++i];
        if (*v) {
          const int n = std::atoi(v);
          o.shot_frames = n < 1 ? 1 : n;
        }
      }
    } else if (a == "--shot-building") {
      o.shot_building = true;
    } else if (a == "--diagnose") {
      if (has_value) o.diagnose = argv[++i];
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--builder-help" || a == "-h" || a == "--help") {
      o.help = true;
      return o;
    } else {
      o.passthrough.push_back(a);
    }
  }
  return o;
}

void print_help(std::FILE* out) {
  std::fputs(
      "ThornvaleBuilder - builds the game from your own ROM and BIOS.\n"
      "\n"
      "  (no arguments)   play; build first if needed\n"
      "  --build          build without a window\n"
      "  --check          run the pre-flight checks only\n"
      "  --scan           search for the ROM and BIOS and print what was found\n"
      "  --rebuild        build even if it is already up to date\n"
      "  --paths          print the resolved locations\n"
      "  --diagnose FILE  say why FILE is not the ROM or BIOS this game needs\n"
      "  --json           --build, --scan, --check: one JSON object per line\n"
      "  --rom PATH       ROM (skips the search)\n"
      "  --bios PATH      GBA BIOS (skips the search)\n"
      "  --shot PATH      render the window to a PNG and exit (self-test)\n"
      "  --shot-frames N  frames to settle before --shot (default 20)\n"
      "\n"
      "Any other argument is passed through to the game.\n",
      out);
  std::fflush(out);
}

}  // namespace thv::builder
