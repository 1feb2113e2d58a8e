#include "image_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "agbx/checksum.h"

namespace thv::game {

RomCheck check_rom(const std::string& path, const agbx::Manifest& manifest) {
  RomCheck r;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    r.reason = std::strerror(errno);
    return r;
  }
  // Read one byte more than expected: a longer file is a different image.
  std::vector<unsigned char> rom(static_cast<size_t>(manifest.image_size) + 1);
  const size_t got = std::fread(rom.data(), 1, rom.size(), f);
  const bool read_error = std::ferror(f) != 0;
  const int e = errno;
  std::fclose(f);
  if (read_error) {
    r.reason = std::strerror(e);
    return r;
  }
  r.verdict = RomVerdict::kMismatch;
  if (got != manifest.image_size) return r;
  if (agbx::checksum(rom.data(), got) != manifest.image_checksum) return r;
  std::uint32_t trace = 0x2E0000EAu;
  for (std::uint32_t i = 0; i < manifest.unit_count; ++i) {
    const agbx::Unit& u = manifest.units[i];
    if (u.offset + static_cast<std::uint64_t>(u.length) > got) return r;
    if (agbx::checksum(rom.data() + u.offset, u.length) != u.checksum()) return r;
    trace = u.run(trace);
  }
  r.verdict = RomVerdict::kMatch;
  r.trace = trace;
  return r;
}

}  // namespace thv::game
