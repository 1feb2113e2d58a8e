// Why a file is not the accepted ROM or BIOS, in one or two sentences a
// user can act on: an archive to extract, the right dump with a copier
// header, extra or trimmed bytes, another game, another revision of this
// game, or the BIOS and ROM swapped. Reads the file once; needs no window.
#pragma once

#include <cstdint>
#include <string>

namespace thv::builder {

// What one accepted file looks like.
struct AcceptedFile {
  uint64_t size = 0;
  std::string sha1;       // 40 lowercase hex digits
  std::string title;      // cartridge header title; empty for the BIOS
  std::string game_code;  // cartridge header game code; empty for the BIOS
};

struct DiagnosisTargets {
  std::string title;  // "Thornvale"
  std::string game;   // the accepted dump: "Thornvale (USA)"
  AcceptedFile rom;
  AcceptedFile bios;
};

// The targets of this builder's game description.
DiagnosisTargets default_targets();

// Which file the user meant the file to be; kAny lets the file's size and
// contents decide.
enum class FileRole { kRom, kBios, kAny };

enum class DiagnosisKind {
  kAccepted,       // the accepted file itself
  kUnreadable,     // cannot be opened or read
  kEmpty,
  kArchive,        // ZIP, 7z, RAR, gzip, xz or zstd
  kSwapped,        // the accepted BIOS given as the ROM, or the other way round
  kCopierHeader,   // 512 bytes in front of the accepted file
  kExtraBytes,     // the accepted file with bytes behind it (padded, overdumped)
  kTrimmed,        // the accepted file with its 0xFF or 0x00 padding cut off
  kOtherGame,      // a cartridge image of another game
  kOtherRevision,  // this game's header, another digest
  kIncomplete,     // this game's header, fewer bytes than the accepted dump (a cut-off dump)
  kRomAsBios,      // a cartridge image given as the BIOS
  kDamagedBios,    // the BIOS's size and ARM exception vectors, another digest
  kOtherBiosSized, // the BIOS's size, not the BIOS (a Nintendo DS ARM7 BIOS, ...)
  kUnknown,        // none of these: size and digest against the accepted ones
};

struct Diagnosis {
  DiagnosisKind kind = DiagnosisKind::kUnreadable;
  FileRole role = FileRole::kAny;  // what the file was judged as (never kAny unless undecided)
  bool fixable = false;            // usable after a fix the message names
  uint64_t size = 0;
  std::string sha1;                // of the whole file; empty when unreadable or empty
  std::string message;
};

// The cartridge header of an image's first 0xC0 bytes: valid when the fixed
// byte at 0xB2 is 0x96 and the complement check at 0xBD matches.
struct CartridgeHeader {
  bool valid = false;
  std::string title;      // 0xA0, 12 bytes, up to the first NUL; unprintable bytes as '?'
  std::string game_code;  // 0xAC, 4 bytes
};
CartridgeHeader read_cartridge_header(const unsigned char* data, size_t len);

// Whether an image starts with an ARM exception vector table, as a console
// BIOS does: its first eight words branch (B, or LDR into the PC).
bool has_arm_vectors(const unsigned char* data, size_t len);

// The archive or compressed format named by a file's first bytes, or null.
const char* archive_format(const unsigned char* data, size_t len);

Diagnosis diagnose_file(const std::string& path, FileRole role, const DiagnosisTargets& targets);
inline Diagnosis diagnose_file(const std::string& path, FileRole role) {
  return diagnose_file(path, role, default_targets());
}

// "--diagnose FILE": the diagnosis on standard output (an unreadable file
// on standard error); exit code 0 only when FILE is the accepted ROM or BIOS.
int diagnose_report(const std::string& path);

}  // namespace thv::builder
