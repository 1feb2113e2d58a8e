// ThornvaleRecomp (stand-in): checks the command line the builder gives it,
// checks that the ROM is the one this build was translated from, and exits
// with the status a test asks for. It plays nothing.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "agbx/runtime.h"
#include "arg_record.h"
#include "image_check.h"
#include "launch_args.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

extern const agbx::Manifest agbx_rom_manifest;
extern const agbx::Manifest agbx_bios_manifest;

namespace {

constexpr int kBadArguments = 2;
constexpr int kWrongRom = 3;

// Opening is not enough: a folder opens on POSIX systems and fails on read.
bool readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::fgetc(f);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

[[noreturn]] void crash_on_request() {
#if defined(__unix__) || defined(__APPLE__)
  // A requested crash should not leave a core file in the data folder.
  struct rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
#endif
  std::fflush(nullptr);
  std::raise(SIGABRT);
  std::abort();  // SIGABRT blocked or ignored: abort() still ends with it
}

}  // namespace

int main(int argc, char** argv) {
  thv::game::record_launch(argc, argv);

  thv::game::LaunchArgs args;
  char err[512];
  if (!thv::game::parse_launch_args(argc, argv, args, err, sizeof err)) {
    std::fprintf(stderr, "ThornvaleRecomp: %s\n%s\n", err, thv::game::launch_usage());
    return kBadArguments;
  }
  if (!readable(args.config)) {
    std::fprintf(stderr, "ThornvaleRecomp: cannot read the configuration file %s\n", args.config);
    return kBadArguments;
  }

  const thv::game::RomCheck rom = thv::game::check_rom(args.rom, agbx_rom_manifest);
  if (rom.verdict == thv::game::RomVerdict::kUnreadable) {
    std::fprintf(stderr, "ThornvaleRecomp: cannot read the ROM %s: %s\n", args.rom, rom.reason);
    return kWrongRom;
  }
  if (rom.verdict == thv::game::RomVerdict::kMismatch) {
    std::fprintf(stderr, "ROM does not match this build\n");
    return kWrongRom;
  }

  if (args.crash) crash_on_request();

  std::printf("ThornvaleRecomp (stand-in): ROM verified, %u game and %u BIOS units, trace %08X, exit %d\n",
              static_cast<unsigned>(agbx_rom_manifest.unit_count),
              static_cast<unsigned>(agbx_bios_manifest.unit_count), static_cast<unsigned>(rom.trace),
              args.exit_code);
  return args.exit_code;
}
