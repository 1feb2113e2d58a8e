// "--diagnose FILE" as a process, one file of each kind made from the
// synthetic ROM and BIOS: the sentence on standard output, exit code 0 only
// for an accepted file.
#include <gtest/gtest.h>

#include <cstring>

#include "synthetic_assets.h"
#include "tesselui/digest.h"
#include "testing/test_util.h"

namespace {

using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

// Hashes the bytes with the tesselui SHA-1 and returns the 40-digit hex form; the 41-byte buffer
// leaves room for the terminating NUL. Expected messages use it for the digests of files the test
// changes.
std::string sha1(const std::string& b) {
  uint8_t d[20];
  tesselui_sha1_compute(b.data(), b.size(), d);
  char hex[41];
  tesselui_sha1_hex(d, hex);
  return hex;
}

// A cartridge header with another title and code, checksum made valid.
std::string retitled(std::string rom, const char* title, const char* code) {
  // Clears 16 bytes from 0xA0, the title and code fields together, so a title shorter than 12
  // bytes is followed by NULs and is read up to the first one.
  std::memset(rom.data() + 0xA0, 0, 16);
  std::memcpy(rom.data() + 0xA0, title, std::strlen(title));
  // Exactly four bytes are copied, so code must have at least four characters.
  std::memcpy(rom.data() + 0xAC, code, 4);
  uint8_t chk = 0;
  // Subtracts each byte from 0xA0 up to 0xBC, then stores that minus 0x19 at 0xBD, the complement
  // check read_cartridge_header tests; byte 0xB2 is kept from the source image, so that image must
  // already have a valid header.
  for (size_t i = 0xA0; i < 0xBD; ++i) chk = static_cast<uint8_t>(chk - static_cast<uint8_t>(rom[i]));
  rom[0xBD] = static_cast<char>(chk - 0x19);
  return rom;
}

TEST(DiagnoseCommand, EveryKind) {
  const std::vector<uint8_t> rom_bytes = thv::tools::synthetic_rom(), bios_bytes = thv::tools::synthetic_bios();
  const std::string rom(rom_bytes.begin(), rom_bytes.end()), bios(bios_bytes.begin(), bios_bytes.end());
  // H and B come from the build; the assertion ties the synthetic ROM to H, so every expected
  // sentence that names the accepted ROM digest rests on it.
  const std::string H = THV_ROM_SHA1, B = THV_BIOS_SHA1;
  ASSERT_EQ(sha1(rom), H);
  // half keeps the first 16 << 20 = 16777216 bytes of the 33554432-byte ROM, header included, so
  // it reads as an incomplete dump of this game; other is the same size with another valid header,
  // so it reads as another game.
  const std::string half = rom.substr(0, 16 << 20), other = retitled(rom, "SKYFORGE", "ASKE");
  // 16384 bytes is the BIOS's size; with a valid header of another title the expected sentence
  // calls it a game, not the BIOS.
  const std::string homebrew = retitled(rom.substr(0, 16384), "TINYDEMO", "0TDE");
  // sixteen_k has the BIOS's size but no ARM exception vectors; odd matches nothing and gets the
  // sentence naming both accepted files.
  const std::string sixteen_k(16384, 'k'), odd = "a text file\n";
  std::string changed = rom, damaged_bios = bios;
  // Both flips lie past the 0xC0-byte header and the BIOS's first 32 bytes, so size, header and
  // vectors stay and only the digest changes.
  changed[4000] ^= 1;
  damaged_bios[9000] ^= 1;
  struct Case {
    const char* name;
    std::string file;
    int status;
    std::string out;
  };
  // Each out is the whole of standard output, newline included, and the status is 0 only for the
  // two accepted files. Sizes are traced in the text: the zip is 4 + 1000 = 1004 bytes, the copier
  // header case 512 + 33554432 = 33554944, the overdump adds 1 << 20 = 1048576 bytes.
  const std::vector<Case> cases = {
      {"the ROM", rom, 0, "This is the Thornvale (USA) ROM: 33554432 bytes, SHA-1 " + H + ".\n"},
      {"the BIOS", bios, 0, "This is the Game Boy Advance BIOS: 16384 bytes, SHA-1 " + B + ".\n"},
      {"zip", "PK\x03\x04" + rom.substr(0, 1000), 1,
       "This is a ZIP archive (1004 bytes), not a ROM: extract the .gba file from it first.\n"},
      {"copier header", std::string(512, '\0') + rom, 1,
       "This is the Thornvale (USA) ROM with a 512-byte copier header in front: the file is 33554944 bytes, and "
       "the 33554432 bytes after the first 512 have the accepted SHA-1 " + H +
           ". Remove the first 512 bytes and it will work.\n"},
      {"overdumped", rom + std::string(1 << 20, '\xFF'), 1,
       "This is the Thornvale (USA) ROM with 1048576 extra bytes at the end (padded or overdumped): its first "
       "33554432 bytes have the accepted SHA-1 " + H + ". Cut the file to 33554432 bytes and it will work.\n"},
      {"trimmed", rom.substr(0, thv::tools::kSyntheticRomDataEnd), 1,
       "This is the Thornvale (USA) ROM, trimmed to 30000000 bytes: padded back to 33554432 bytes with 0xFF it "
       "has the accepted SHA-1 " + H + ". Pad it with 0xFF bytes to 33554432 bytes and it will work.\n"},
      {"another game", other, 1,
       "This is another Game Boy Advance game: \"SKYFORGE\", game code ASKE (33554432 bytes, SHA-1 " + sha1(other) +
           "). Thornvale's header reads \"THORNVALE\", game code ATVE.\n"},
      {"cut off at 16 MiB", half, 1,
       "This is Thornvale (\"THORNVALE\", game code ATVE) but only 16777216 of its 33554432 bytes (SHA-1 " +
           sha1(half) + "): an incomplete dump that stopped early. Dump the cartridge again, or copy the whole file "
           "again: Thornvale (USA) is 33554432 bytes, SHA-1 " + H + ".\n"},
      {"another revision", changed, 1,
       "This is Thornvale (\"THORNVALE\", game code ATVE) but not the accepted dump (33554432 bytes, SHA-1 " +
           sha1(changed) + "): a different revision, region or a modified (patched, translated) ROM. The builder "
           "needs Thornvale (USA): 33554432 bytes, SHA-1 " + H + ".\n"},
      {"the BIOS with one byte changed", damaged_bios, 1,
       "This file is 16384 bytes and starts like the Game Boy Advance BIOS (ARM exception vectors), but its SHA-1 "
       "is " + sha1(damaged_bios) + ", not " + B + ": a damaged or modified GBA BIOS (a bad dump, or one patched "
       "to skip the start-up logo). Dump the BIOS from your console again.\n"},
      {"a 16 KiB game", homebrew, 1,
       "This is a Game Boy Advance game (\"TINYDEMO\", game code 0TDE), not the BIOS: the BIOS is a 16384-byte "
       "file, usually named gba_bios.bin.\n"},
      {"another 16 KiB image", sixteen_k, 1,
       "This file is 16384 bytes like the Game Boy Advance BIOS, but its SHA-1 is " + sha1(sixteen_k) + ", not " +
           B + ": it is another image of that size, such as a Nintendo DS ARM7 BIOS.\n"},
      {"anything else", odd, 1,
       "This file is 12 bytes with SHA-1 " + sha1(odd) + ". The ROM must be 33554432 bytes with SHA-1 " + H +
           "; the BIOS 16384 bytes with SHA-1 " + B + ".\n"},
      {"empty", "", 1, "That file is empty (0 bytes).\n"},
  };
  // Each case gets its own .gba file named after it, and standard error must stay empty for every
  // readable file.
  TempDir tmp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp / (std::string(c.name) + ".gba");
    write_file(path, c.file);
    // Only --diagnose is passed, so no other mode takes part.
    const ProcResult r = run_process({THV_BUILDER_EXE, "--diagnose", path});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

// Unreadable: said on standard error; dispatched after "--paths" and before
// every other mode.
TEST(DiagnoseCommand, UnreadableAndDispatch) {
  TempDir tmp;
  // --build before and --scan after: the output is only the unreadable message with status 1, so
  // --diagnose is handled ahead of both.
  ProcResult r = run_process({THV_BUILDER_EXE, "--build", "--diagnose", tmp / "gone.gba", "--scan"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Could not read " + tmp / "gone.gba" + ".\n");
  // A folder is reported the same way as a missing file.
  r = run_process({THV_BUILDER_EXE, "--diagnose", tmp.path()});
  EXPECT_EQ(r.err, "Could not read " + tmp.path() + ".\n");
  thv::testing::ProcOptions o;
  // THV_BUILDER_DATA points at a folder inside the temporary one for the --paths run.
  o.env = {{"THV_BUILDER_DATA", tmp / "d"}};
  r = run_process({THV_BUILDER_EXE, "--diagnose", tmp / "gone.gba", "--paths"}, o);
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 is a starts-with test: --paths answered even though --diagnose came
  // first.
  EXPECT_EQ(r.out.rfind("sources : ", 0), 0u) << r.out;
}

}  // namespace
