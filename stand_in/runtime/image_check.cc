/*
 * Decides whether a ROM file is the image the build was translated from. check_rom reads the file,
 * and units_match compares the whole-image checksum from the manifest. It then checks each unit's
 * bytes against that unit's baked checksum, running the units in order and passing a trace value
 * through them. The trace is reported only when every check passes.
 */
#include "image_check.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "agbx/checksum.h"

namespace thv::game {
namespace {

bool units_match(const unsigned char* rom, std::size_t size, const agbx::Manifest& manifest, std::uint32_t& trace) {
  if (agbx::checksum(rom, size) != manifest.image_checksum) return false;
  // Seed for the trace. Each unit's run takes the previous result, so the final value depends on
  // the order of the units.
  trace = 0x2E0000EAu;
  for (std::uint32_t i = 0; i < manifest.unit_count; ++i) {
    const agbx::Unit& u = manifest.units[i];
    // The sum is taken in 64 bits so offset plus length cannot wrap past the size check.
    if (u.offset + static_cast<std::uint64_t>(u.length) > size) return false;
    if (agbx::checksum(rom + u.offset, u.length) != u.checksum()) return false;
    trace = u.run(trace);
  }
  return true;
}

}  // namespace

RomCheck check_rom(const char* path, const agbx::Manifest& manifest) {
  RomCheck r;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    r.reason = std::strerror(errno);
    return r;
  }
  // Read one byte more than expected: a longer file is a different image.
  const std::size_t want = static_cast<std::size_t>(manifest.image_size);
  auto* rom = static_cast<unsigned char*>(std::malloc(want + 1));
  if (!rom) {
    std::fclose(f);
    r.reason = std::strerror(ENOMEM);
    return r;
  }
  // A file exactly want bytes long reads want bytes; a longer file reads want + 1 and fails the
  // got == want test.
  const std::size_t got = std::fread(rom, 1, want + 1, f);
  const bool read_error = std::ferror(f) != 0;
  const int e = errno;
  std::fclose(f);
  if (read_error) {
    r.reason = std::strerror(e);
  } else if (got == want && units_match(rom, got, manifest, r.trace)) {
    r.verdict = RomVerdict::kMatch;
  } else {
    r.verdict = RomVerdict::kMismatch;
  }
  std::free(rom);
  return r;
}

}  // namespace thv::game
