// A deterministic stand-in for the user's ROM (32 MiB) and GBA BIOS (16 KiB),
// so the whole flow can run and be tested without the real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace thv::tools {

// The synthetic ROM's cartridge header and layout. Like most cartridge
// dumps, its data ends before the cartridge does and the rest is 0xFF
// padding, so a trimmed copy can be told apart from another file.
constexpr const char* kSyntheticRomTitle = "THORNVALE";
constexpr const char* kSyntheticRomGameCode = "ATVE";
constexpr size_t kSyntheticRomSize = 32u * 1024 * 1024;
constexpr size_t kSyntheticRomDataEnd = 30000000;

std::vector<uint8_t> synthetic_rom();
std::vector<uint8_t> synthetic_bios();

// Write the images; false when the file cannot be written.
bool write_synthetic_rom(const std::string& path);
bool write_synthetic_bios(const std::string& path);

}  // namespace thv::tools
