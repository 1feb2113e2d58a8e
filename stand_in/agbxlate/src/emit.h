// Turns image bytes into C++ translation units. The output depends only on
// the image bytes and the configuration (no paths, no dates), so translating
// the same image twice gives byte-identical files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config.h"

namespace agbx {

struct UnitPlan {
  std::uint32_t index = 0;
  std::uint32_t offset = 0;  // into the image
  std::uint32_t length = 0;
};

struct SourceFile {
  std::string name;  // file name inside the output folder
  std::string text;
};

// Spreads the units evenly over the image.
std::vector<UnitPlan> plan_units(const XlateConfig& config, std::uint64_t image_size);

// Where the hardware maps the image: the cartridge at 0x08000000, the BIOS at 0.
std::uint32_t load_address(ImageKind kind);

// One translation unit: a table of the unit's bytes, functions decoded from
// them, the unit's baked checksum and an entry that runs its functions.
SourceFile emit_unit(const XlateConfig& config, const UnitPlan& unit, const unsigned char* image);

// The manifest that lists every unit, with the whole image's checksum.
SourceFile emit_manifest(const XlateConfig& config, const std::vector<UnitPlan>& units,
                         std::uint64_t image_size, std::uint64_t image_checksum);

// Names of files this recompiler writes for a kind ("rom_unit_07.cc",
// "rom_manifest.cc"); used to clear out files left over from a larger run.
bool is_own_output_name(ImageKind kind, const std::string& file_name);

}  // namespace agbx
