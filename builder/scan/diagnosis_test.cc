// The diagnosis of wrong files, on small images in temporary folders: a
// 4 KiB "cartridge" whose data ends in padding and a 1 KiB "BIOS" stand for
// the accepted files, so every kind is built in a few bytes.
#include "scan/diagnosis.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "common/digest_stream.h"
#include "synthetic_assets.h"
#include "tesselui/digest.h"
#include "testing/test_util.h"

namespace thv::builder {
namespace {

using Bytes = std::string;
using thv::testing::TempDir;
using thv::testing::write_file;

// Same SHA-1 hex helper as the command test: 20-byte digest, 40 hex digits plus the terminating
// NUL.
std::string sha1(const Bytes& b) {
  uint8_t d[20];
  tesselui_sha1_compute(b.data(), b.size(), d);
  char hex[41];
  tesselui_sha1_hex(d, hex);
  return hex;
}

// Deterministic bytes from a linear congruential step per byte, keeping the top 8 bits; the same n
// and seed always give the same bytes, so noise(1024, 7) built twice in a case has one digest.
Bytes noise(size_t n, uint32_t seed) {
  Bytes b(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    b[i] = static_cast<char>(seed >> 24);
  }
  return b;
}

// A cartridge image: header with title and code (checksum valid unless
// told otherwise), data up to data_end, then pad bytes.
Bytes cartridge(const char* title, const char* code, size_t size, size_t data_end, char pad, uint32_t seed,
                bool valid = true) {
  // data_end bytes of noise, then pad up to size; data_end must not exceed size, and size must
  // reach past 0xBD for the header writes.
  Bytes b = noise(data_end, seed);
  b.resize(size, pad);
  // Clears 0xA0 to 0xBF, which takes in the fixed byte and the check before both are set; a title
  // longer than 12 bytes would run into the code field.
  std::memset(b.data() + 0xA0, 0, 0x20);
  std::memcpy(b.data() + 0xA0, title, std::strlen(title));
  std::memcpy(b.data() + 0xAC, code, std::strlen(code));
  b[0xB2] = static_cast<char>(0x96);
  uint8_t chk = 0;
  for (size_t i = 0xA0; i < 0xBD; ++i) chk = static_cast<uint8_t>(chk - static_cast<uint8_t>(b[i]));
  // Adding 1 when valid is false makes the complement check fail while every other header byte
  // stays as a valid one.
  b[0xBD] = static_cast<char>(chk - 0x19 + (valid ? 0 : 1));
  return b;
}

// Eight ARM branches, as a console BIOS starts.
Bytes arm_vectors() {
  Bytes b;
  // Eight 4-byte words make 32 bytes, so the fixture BIOS is 32 + (1024 - 32) = 1024 bytes.
  for (int v = 0; v < 8; ++v) b += Bytes("\x06\x00\x00\xEA", 4);
  return b;
}

struct Fixture {
  // Noise up to offset 3000, then 0xFF to 4096: cutting anywhere in 3000..4095 trims only padding,
  // while cutting at 2048 cuts into the data.
  Bytes rom = cartridge("TESTGAME", "ATSE", 4096, 3000, '\xFF', 1);
  Bytes bios = arm_vectors() + noise(1024 - 32, 2);
  DiagnosisTargets targets() const {
    // Shaped like default_targets with the fixture's own digests; the BIOS has no title or game
    // code.
    return {"Testgame", "Testgame (USA)", {4096, sha1(rom), "TESTGAME", "ATSE"}, {1024, sha1(bios), "", ""}};
  }
};

// Names the kinds so a failed EXPECT_EQ prints words rather than an enum value; "?" covers any
// value outside the listed ones.
const char* kind_name(DiagnosisKind k) {
  switch (k) {
    case DiagnosisKind::kAccepted: return "accepted";
    case DiagnosisKind::kUnreadable: return "unreadable";
    case DiagnosisKind::kEmpty: return "empty";
    case DiagnosisKind::kArchive: return "archive";
    case DiagnosisKind::kSwapped: return "swapped";
    case DiagnosisKind::kCopierHeader: return "copier header";
    case DiagnosisKind::kExtraBytes: return "extra bytes";
    case DiagnosisKind::kTrimmed: return "trimmed";
    case DiagnosisKind::kOtherGame: return "other game";
    case DiagnosisKind::kOtherRevision: return "other revision";
    case DiagnosisKind::kIncomplete: return "incomplete";
    case DiagnosisKind::kDamagedBios: return "damaged BIOS";
    case DiagnosisKind::kRomAsBios: return "ROM as BIOS";
    case DiagnosisKind::kOtherBiosSized: return "BIOS-sized";
    case DiagnosisKind::kUnknown: return "unknown";
  }
  return "?";
}

// Every kind, by role: the kind, whether a fix makes the file usable, the
// role it was judged as, and words the message must hold.
TEST(Diagnosis, EveryKind) {
  const Fixture f;
  const DiagnosisTargets t = f.targets();
  const std::string H = t.rom.sha1, B = t.bios.sha1;
  Bytes changed = f.rom;
  // Offset 2000 is past the header and inside the data, so header and size stay and only the
  // digest changes.
  changed[2000] ^= 1;
  Bytes damaged_bios = f.bios;
  // Offset 600 is past the 32 bytes of vectors, so the file still starts like the BIOS.
  damaged_bios[600] ^= 1;
  // data_end equals size, so the image is all noise with no padding, and it has the ROM's size
  // with another valid header.
  const Bytes other = cartridge("OTHERGAME", "AOGE", 4096, 4096, '\0', 9);
  struct Case {
    const char* name;
    Bytes file;
    FileRole role;
    DiagnosisKind kind;
    bool fixable;
    FileRole judged;
    std::vector<std::string> words;
  };
  using K = DiagnosisKind;
  using R = FileRole;
  // Each case gives the role asked for, the expected kind, fixable flag, judged role and message
  // parts. Accepted files are not fixable, since nothing needs fixing. With kAny the judged role
  // follows the file, except for the file of 5000 bytes, which stays kAny. A zip of 4 + 100 bytes
  // is reported as 104. rom + rom has 4096 extra bytes. changed plus ten bytes is another
  // revision, not extra bytes, because its first 4096 bytes lack the accepted digest. A copier
  // header of 'x' bytes is expected to be recognised too. Cases with no words check only the
  // fields.
  const std::vector<Case> cases = {
      {"the ROM", f.rom, R::kRom, K::kAccepted, false, R::kRom, {"Testgame (USA) ROM: 4096 bytes, SHA-1 " + H + "."}},
      {"the BIOS, any role", f.bios, R::kAny, K::kAccepted, false, R::kBios, {"Game Boy Advance BIOS: 1024 bytes"}},
      {"empty", "", R::kRom, K::kEmpty, false, R::kRom, {"That file is empty (0 bytes)."}},
      {"zip", "PK\x03\x04" + noise(100, 3), R::kRom, K::kArchive, true, R::kRom,
       {"This is a ZIP archive (104 bytes), not a ROM: extract the .gba file from it first."}},
      {"zip as BIOS", "PK\x03\x04" + noise(100, 3), R::kBios, K::kArchive, true, R::kBios,
       {"not a BIOS image: extract the BIOS file (gba_bios.bin) from it first."}},
      {"7z", Bytes("7z\xBC\xAF\x27\x1C", 6) + "x", R::kRom, K::kArchive, true, R::kRom, {"This is a 7z archive (7 bytes)"}},
      {"rar 4", Bytes("Rar!\x1A\x07\x00", 7), R::kRom, K::kArchive, true, R::kRom, {"a RAR archive"}},
      {"rar 5", Bytes("Rar!\x1A\x07\x01\x00", 8), R::kRom, K::kArchive, true, R::kRom, {"a RAR archive"}},
      {"gzip", "\x1F\x8B\x08" + noise(20, 4), R::kRom, K::kArchive, true, R::kRom, {"This is a gzip-compressed file (23"}},
      {"xz", Bytes("\xFD" "7zXZ\x00", 6), R::kRom, K::kArchive, true, R::kRom, {"This is an xz-compressed file"}},
      {"zstd", "\x28\xB5\x2F\xFD" + noise(9, 5), R::kRom, K::kArchive, true, R::kRom, {"a zstd-compressed file"}},
      {"BIOS given as the ROM", f.bios, R::kRom, K::kSwapped, true, R::kRom,
       {"This is the Game Boy Advance BIOS (1024 bytes, SHA-1 " + B + "), not the ROM: choose it as the BIOS."}},
      {"ROM given as the BIOS", f.rom, R::kBios, K::kSwapped, true, R::kBios,
       {"This is the Testgame (USA) ROM (4096 bytes", "not the BIOS: choose it as the ROM."}},
      {"copier header", Bytes(512, '\0') + f.rom, R::kRom, K::kCopierHeader, true, R::kRom,
       {"512-byte copier header", "the file is 4608 bytes", "the 4096 bytes after the first 512 have the accepted SHA-1 " + H,
        "Remove the first 512 bytes"}},
      {"copier header, any role", Bytes(512, 'x') + f.rom, R::kAny, K::kCopierHeader, true, R::kRom, {"copier header"}},
      {"padded", f.rom + Bytes(100, '\xFF'), R::kRom, K::kExtraBytes, true, R::kRom,
       {"with 100 extra bytes at the end (padded or overdumped): its first 4096 bytes have the accepted SHA-1 " + H,
        "Cut the file to 4096 bytes"}},
      {"overdumped twice", f.rom + f.rom, R::kAny, K::kExtraBytes, true, R::kRom, {"4096 extra bytes"}},
      {"trimmed of 0xFF", f.rom.substr(0, 3000), R::kRom, K::kTrimmed, true, R::kRom,
       {"Testgame (USA) ROM, trimmed to 3000 bytes: padded back to 4096 bytes with 0xFF it has the accepted SHA-1 " + H,
        "Pad it with 0xFF bytes to 4096 bytes"}},
      {"trimmed within the padding", f.rom.substr(0, 3500), R::kAny, K::kTrimmed, true, R::kRom, {"trimmed to 3500"}},
      {"cut into the data", f.rom.substr(0, 2048), R::kRom, K::kIncomplete, false, R::kRom,
       {"This is Testgame (\"TESTGAME\", game code ATSE) but only 2048 of its 4096 bytes (SHA-1 " +
            sha1(f.rom.substr(0, 2048)) + "): an incomplete dump that stopped early.",
        "Testgame (USA) is 4096 bytes, SHA-1 " + H + "."}},
      {"cut into the data, any role", f.rom.substr(0, 2048), R::kAny, K::kIncomplete, false, R::kRom, {}},
      {"longer, same header", changed + Bytes(10, 'x'), R::kRom, K::kOtherRevision, false, R::kRom,
       {"a different revision, region or a modified (patched, translated) ROM",
        "The builder needs Testgame (USA): 4096 bytes, SHA-1 " + H + "."}},
      {"patched", changed, R::kAny, K::kOtherRevision, false, R::kRom, {"SHA-1 " + sha1(changed)}},
      {"another game", other, R::kRom, K::kOtherGame, false, R::kRom,
       {"This is another Game Boy Advance game: \"OTHERGAME\", game code AOGE (4096 bytes, SHA-1 " + sha1(other) +
            "). Testgame's header reads \"TESTGAME\", game code ATSE."}},
      {"another game, any role", other, R::kAny, K::kOtherGame, false, R::kRom, {"\"OTHERGAME\""}},
      {"a broken header is no game", cartridge("OTHERGAME", "AOGE", 4096, 4096, 0, 9, false), R::kRom,
       K::kUnknown, false, R::kRom, {"The ROM must be 4096 bytes with SHA-1 " + H + "."}},
      {"a game given as the BIOS", other, R::kBios, K::kRomAsBios, false, R::kBios,
       {"This is a Game Boy Advance game (\"OTHERGAME\", game code AOGE), not the BIOS: the BIOS is a 1024-byte file"}},
      {"another 1 KiB image", noise(1024, 7), R::kBios, K::kOtherBiosSized, false, R::kBios,
       {"This file is 1024 bytes like the Game Boy Advance BIOS, but its SHA-1 is " + sha1(noise(1024, 7)) + ", not " + B,
        "such as a Nintendo DS ARM7 BIOS"}},
      {"the BIOS with one byte changed", damaged_bios, R::kBios, K::kDamagedBios, false, R::kBios,
       {"This file is 1024 bytes and starts like the Game Boy Advance BIOS (ARM exception vectors), but its SHA-1 is " +
            sha1(damaged_bios) + ", not " + B + ": a damaged or modified GBA BIOS"}},
      {"the BIOS with one byte changed, any role", damaged_bios, R::kAny, K::kDamagedBios, false, R::kBios, {}},
      {"another 1 KiB image, any role", noise(1024, 7), R::kAny, K::kOtherBiosSized, false, R::kBios, {}},
      {"BIOS of the wrong size", noise(1000, 8), R::kBios, K::kUnknown, false, R::kBios,
       {"This file is 1000 bytes with SHA-1 " + sha1(noise(1000, 8)) +
        ". The Game Boy Advance BIOS must be 1024 bytes with SHA-1 " + B + "."}},
      {"BIOS with a copier header", Bytes(512, '\0') + f.bios, R::kAny, K::kCopierHeader, true, R::kBios,
       {"This is the Game Boy Advance BIOS with a 512-byte copier header"}},
      {"anything, any role", noise(5000, 9), R::kAny, K::kUnknown, false, R::kAny,
       {"This file is 5000 bytes with SHA-1 " + sha1(noise(5000, 9)) + ". The ROM must be 4096 bytes with SHA-1 " + H +
        "; the BIOS 1024 bytes with SHA-1 " + B + "."}},
  };
  TempDir tmp;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Files are named f0, f1, ... so a case name never has to be a valid file name.
    const std::string path = tmp / ("f" + std::to_string(n++));
    write_file(path, c.file);
    const Diagnosis d = diagnose_file(path, c.role, t);
    EXPECT_EQ(kind_name(d.kind), std::string(kind_name(c.kind)));
    EXPECT_EQ(d.fixable, c.fixable);
    // The roles are compared as ints, so a failure prints numbers.
    EXPECT_EQ(static_cast<int>(d.role), static_cast<int>(c.judged));
    EXPECT_EQ(d.size, c.file.size());
    // The digest is always of the whole file, copier header and extra bytes included, and empty
    // only for the empty file.
    EXPECT_EQ(d.sha1, c.file.empty() ? "" : sha1(c.file));
    // Each listed part must appear somewhere in the message; order between parts is not checked.
    for (const std::string& w : c.words) EXPECT_NE(d.message.find(w), std::string::npos) << d.message << "\n  lacks: " << w;
  }
}

// A file padded with 0x00 instead of 0xFF is recognised when trimmed too.
TEST(Diagnosis, TrimmedOfZeros) {
  Fixture f;
  // Data ends at 2500 with 0x00 padding, so a cut at 2600 removes only padding and the message
  // must name 0x00 as the pad byte.
  f.rom = cartridge("TESTGAME", "ATSE", 4096, 2500, '\0', 11);
  TempDir tmp;
  write_file(tmp / "t.gba", f.rom.substr(0, 2600));
  const Diagnosis d = diagnose_file(tmp / "t.gba", FileRole::kRom, f.targets());
  EXPECT_EQ(d.kind, DiagnosisKind::kTrimmed);
  EXPECT_NE(d.message.find("with 0x00 it has the accepted SHA-1"), std::string::npos) << d.message;
}

TEST(Diagnosis, UnreadableFiles) {
  const Fixture f;
  TempDir tmp;
  // A missing path and a folder are both expected to be unreadable, with no digest.
  for (const std::string& path : {tmp / "missing", tmp.path()}) {
    const Diagnosis d = diagnose_file(path, FileRole::kRom, f.targets());
    EXPECT_EQ(d.kind, DiagnosisKind::kUnreadable) << path;
    EXPECT_EQ(d.message, "Could not read that file.");
    EXPECT_EQ(d.sha1, "");
  }
}

// The synthetic ROM against this builder's own description.
TEST(Diagnosis, SyntheticRomAndDefaultTargets) {
  const std::vector<uint8_t> rom = thv::tools::synthetic_rom();
  const CartridgeHeader h = read_cartridge_header(rom.data(), rom.size());
  EXPECT_TRUE(h.valid);
  EXPECT_EQ(h.title, "THORNVALE");
  EXPECT_EQ(h.game_code, "ATVE");
  // 0xBF bytes is one short of the 0xC0 the header needs, so it is invalid even though those bytes
  // are correct.
  EXPECT_FALSE(read_cartridge_header(rom.data(), 0xBF).valid) << "too short for a header";

  const DiagnosisTargets t = default_targets();
  EXPECT_EQ(t.game, "Thornvale (USA)");
  EXPECT_EQ(t.rom.size, rom.size());
  EXPECT_EQ(t.rom.title, h.title);
  EXPECT_EQ(t.rom.game_code, h.game_code);
  EXPECT_EQ(t.rom.sha1, sha1(Bytes(rom.begin(), rom.end())));
  EXPECT_EQ(t.bios.size, 16384u);
  // Samples every 4099th byte from kSyntheticRomDataEnd to the end and requires 0xFF, the padding
  // the trimmed case pads back with.
  for (size_t i = thv::tools::kSyntheticRomDataEnd; i < rom.size(); i += 4099) ASSERT_EQ(rom[i], 0xFF) << i;
  // The byte before kSyntheticRomDataEnd is not 0xFF, so the data really ends there and the
  // command test's trim point cuts only padding.
  EXPECT_NE(rom[thv::tools::kSyntheticRomDataEnd - 1], 0xFF);
}

TEST(Diagnosis, ArchiveMagic) {
  const struct {
    Bytes head;
    const char* format;
  } cases[] = {{"PK\x03\x04", "ZIP"}, {"PK\x05\x06", "ZIP"}, {"PK\x01\x02", nullptr}, {"\x1F\x8B", "gzip"},
               {"\x1F", nullptr},     {Bytes("\xFD" "7zXZ\x00", 6), "xz"}, {"\xFD" "7zXZ", nullptr}};
  for (const auto& c : cases) {
    const char* got = archive_format(reinterpret_cast<const unsigned char*>(c.head.data()), c.head.size());
    EXPECT_STREQ(got, c.format) << c.head;
  }
}

}  // namespace
}  // namespace thv::builder
