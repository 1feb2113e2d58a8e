// A deterministic stand-in for the user's ROM (32 MiB) and GBA BIOS (16 KiB),
// so the whole flow can run and be tested without the real files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace thv::tools {

std::vector<uint8_t> synthetic_rom();
std::vector<uint8_t> synthetic_bios();

// Write the images; false when the file cannot be written.
bool write_synthetic_rom(const std::string& path);
bool write_synthetic_bios(const std::string& path);

}  // namespace thv::tools
