// The recompiler's configuration file: a small TOML subset (sections,
// key = "string" | integer | true/false, # comments).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace agbx {

enum class ImageKind { kRom, kBios };

struct XlateConfig {
  ImageKind kind = ImageKind::kRom;
  std::string title;                  // expected cartridge title; empty: not checked
  std::uint32_t units = 8;            // translation units to write
  std::uint32_t functions_per_unit = 4;
  std::uint32_t table_bytes = 1024;   // image bytes each unit is translated from
};

// Parses the text of a configuration file. On failure returns false with
// one sentence in err. Keys it does not know are reported in warnings.
bool parse_config(const std::string& text, XlateConfig& out, std::vector<std::string>& warnings,
                  std::string& err);

const char* kind_name(ImageKind kind);

}  // namespace agbx
