// thv_gen_assets ROM_PATH BIOS_PATH: writes the synthetic ROM and BIOS.
#include <cstdio>

#include "synthetic_assets.h"

// Exits with 2 on a wrong argument count and 1 when a file cannot be written. The ROM is written
// first, so a ROM failure leaves the BIOS unwritten.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ROM_PATH BIOS_PATH\n", argc > 0 ? argv[0] : "thv_gen_assets");
    return 2;
  }
  if (!thv::tools::write_synthetic_rom(argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  if (!thv::tools::write_synthetic_bios(argv[2])) {
    std::fprintf(stderr, "could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
