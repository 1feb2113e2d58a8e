/*
 * Builds a synthetic ROM and BIOS byte by byte. Each is filled with pseudo-random bytes from a
 * fixed seed, so every run on every machine gives identical files, and fixed structures are then
 * written over the start: a cartridge header for the ROM and a branch table for the BIOS. The
 * write_synthetic_* functions write one image each with a single fwrite and return false on
 * failure.
 */
#include "synthetic_assets.h"

#include <cstdio>
#include <cstring>

namespace thv::tools {
namespace {

// Each step yields 8 bytes, lowest byte first; the last step is cut short when fewer than 8 bytes
// remain. The same seed always gives the same bytes.
void fill_noise(std::vector<uint8_t>& out, size_t from, uint64_t seed) {
  uint64_t x = seed;
  for (size_t i = from; i < out.size(); i += 8) {
    // xorshift64*: cheap, and the same bytes on every machine.
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    const uint64_t v = x * 0x2545F4914F6CDD1DULL;
    for (size_t k = 0; k < 8 && i + k < out.size(); ++k) out[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
}

bool write(const std::string& path, const std::vector<uint8_t>& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  // The fclose result counts as well, since buffered bytes are only flushed at close.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

std::vector<uint8_t> synthetic_rom() {
  // Noise fills only bytes 0xC0 up to the data end. The resize that follows pads the rest up to
  // the full size with 0xFF, and the header area below 0xC0 is filled in next.
  std::vector<uint8_t> rom(kSyntheticRomDataEnd);
  fill_noise(rom, 0xC0, 0x7468726E76616C65ULL);
  rom.resize(kSyntheticRomSize, 0xFF);
  // A cartridge header: branch over it, title, game code, maker, fixed byte
  // and the header complement check the hardware verifies.
  const uint8_t branch[4] = {0x2E, 0x00, 0x00, 0xEA};
  std::memcpy(rom.data(), branch, 4);
  std::memset(rom.data() + 4, 0, 0xC0 - 4);
  std::memcpy(rom.data() + 0xA0, kSyntheticRomTitle, std::strlen(kSyntheticRomTitle));
  std::memcpy(rom.data() + 0xAC, kSyntheticRomGameCode, 4);
  std::memcpy(rom.data() + 0xB0, "01", 2);
  rom[0xB2] = 0x96;
  uint8_t chk = 0;
  // Starting from 0, each byte from 0xA0 to 0xBC is subtracted modulo 256, then 0x19 more.
  // Example: bytes summing to 0x100 give chk 0, and the stored byte is 0 - 0x19 = 0xE7.
  for (size_t i = 0xA0; i < 0xBD; ++i) chk = static_cast<uint8_t>(chk - rom[i]);
  rom[0xBD] = static_cast<uint8_t>(chk - 0x19);
  return rom;
}

std::vector<uint8_t> synthetic_bios() {
  // 16 KiB, all noise before the vectors are written.
  std::vector<uint8_t> bios(16u * 1024);
  fill_noise(bios, 0, 0x62696F7362696F73ULL);
  // The exception vectors: eight ARM branches.
  for (int v = 0; v < 8; ++v) {
    const uint8_t b[4] = {0x06, 0x00, 0x00, 0xEA};
    std::memcpy(bios.data() + 4 * v, b, 4);
  }
  return bios;
}

bool write_synthetic_rom(const std::string& path) { return write(path, synthetic_rom()); }
bool write_synthetic_bios(const std::string& path) { return write(path, synthetic_bios()); }

}  // namespace thv::tools
