/*
 * Explains what a candidate ROM or BIOS file is and why it is or is not accepted. read_facts reads
 * the file once and hashes it whole. For each target it also hashes the bytes after a 512-byte
 * header, the first accepted-size bytes, and the file padded with 0xFF or 0x00. classify turns
 * those facts into a Finding in a fixed order: unreadable, empty, accepted or swapped, archive,
 * fixable, or something else. describe assembles the sentence from Words. diagnose_file chains the
 * three, and diagnose_report prints the message with exit status 0 only for an accepted file.
 */
#include "scan/diagnosis.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/digest_stream.h"
#include "common/file_io.h"
#include "core/game_spec.h"
#include "scan/scan.h"
#include "tesselui/digest.h"

namespace thv::builder {
namespace {

// The copier candidate hashes the accepted size of bytes that follow this many leading bytes.
constexpr uint64_t kCopierHeader = 512;
// Leading bytes kept in Facts::head: read_cartridge_header needs all 0xC0, and has_arm_vectors
// needs 32.
constexpr size_t kHeaderBytes = 0xC0;

// Finishes sha and returns its hex text from the 41-byte buffer: 40 digits for 20 digest bytes,
// plus the terminator.
std::string hex_of(tesselui::Sha1 sha) {
  uint8_t digest[20];
  sha.finish(digest);
  char hex[41];
  tesselui_sha1_hex(digest, hex);
  return hex;
}

// Digests of the parts of a file that could be the accepted one.
struct Candidates {
  // An empty candidate means it was not computed, and fix_for skips empty candidates, so an
  // uncomputed one never matches.
  std::string copier;  // bytes [512, 512 + size)
  std::string prefix;  // the first size bytes
  std::string pad_ff;  // the whole file padded with 0xFF to size
  std::string pad_00;
  int pad_byte = -1;   // which padding matched, set by the caller
};

struct Facts {
  // readable stays false when the file cannot be opened or a read error occurs; size, sha1 and the
  // candidates then stay empty.
  bool readable = false;
  uint64_t size = 0;
  std::string sha1;
  // Holds at most kHeaderBytes bytes from the start of the file.
  std::vector<unsigned char> head;
  Candidates rom, bios;
};

// Feeds the part of [at, at + n) that lies in [from, to) into sha.
void feed_range(tesselui::Sha1& sha, const unsigned char* p, uint64_t at, size_t n, uint64_t from, uint64_t to) {
  // Clips the chunk to the window. For example, a chunk at 0 of 262144 bytes and a window starting
  // at 512 feed bytes 512 onward of that chunk, up to the window's end.
  const uint64_t lo = std::max(at, from), hi = std::min(at + n, to);
  if (lo < hi) sha.update(p + (lo - at), static_cast<size_t>(hi - lo));
}

struct Tracker {
  // Chooses digests by the size seen beforehand. The copier digest needs at least 512 plus the
  // accepted size. The prefix digest needs a strictly longer file, since at equal size it would be
  // the whole-file digest.
  Tracker(uint64_t accepted_size, uint64_t expected_size)
      : size(accepted_size),
        want_copier(expected_size >= kCopierHeader + accepted_size),
        want_prefix(expected_size > accepted_size) {}
  uint64_t size;
  bool want_copier, want_prefix;
  tesselui::Sha1 copier, prefix;
  void feed(const unsigned char* p, uint64_t at, size_t n) {
    if (want_copier) feed_range(copier, p, at, n, kCopierHeader, kCopierHeader + size);
    if (want_prefix) feed_range(prefix, p, at, n, 0, size);
  }
  // Each digest counts only if the bytes actually read support it, since the read total can differ
  // from what ftell reported.
  void finish(const tesselui::Sha1& whole, uint64_t total, Candidates& out) const {
    if (want_copier && total >= kCopierHeader + size) out.copier = hex_of(copier);
    if (want_prefix && total > size) out.prefix = hex_of(prefix);
    // A nonempty file shorter than the accepted size gets two padded digests. Each starts from
    // whole and is fed size minus total bytes of 0xFF or 0x00 in steps of 64 KiB. For example, a 3
    // MiB file against a 4 MiB size is fed 1 MiB of padding in 16 steps.
    if (total > 0 && total < size) {
      static const std::vector<unsigned char> ff(64 * 1024, 0xFF), zero(64 * 1024, 0x00);
      for (const auto* pad : {&ff, &zero}) {
        tesselui::Sha1 padded = whole;
        for (uint64_t left = size - total; left > 0;) {
          const size_t n = static_cast<size_t>(std::min<uint64_t>(left, pad->size()));
          padded.update(pad->data(), n);
          left -= n;
        }
        (pad == &ff ? out.pad_ff : out.pad_00) = hex_of(padded);
      }
    }
  }
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One pass over the file: its digest and the digests of every candidate part.
Facts read_facts(const std::string& path, const DiagnosisTargets& t) {
  Facts f;
  // A failed open returns Facts with readable false, which classify reports as unreadable.
  std::unique_ptr<std::FILE, FileCloser> file(tesselui::open_file_utf8(path.c_str(), "rb"));
  if (!file) return f;
  // Unbuffered: each fread goes straight into the 256 KiB buffer below.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  // The size beforehand only decides which digests are worth computing; what
  // was actually read decides which of them count.
  uint64_t expected = 0;
  // If seeking or ftell fails, expected stays 0, so no copier or prefix digest is computed. Padded
  // digests still can be, because they depend only on the read total.
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(file.get());
    if (end > 0) expected = static_cast<uint64_t>(end);
  }
  std::rewind(file.get());
  Tracker rom(t.rom.size, expected), bios(t.bios.size, expected);
  tesselui::Sha1 whole;
  constexpr size_t kChunk = 256 * 1024;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[kChunk]);
  uint64_t at = 0;
  for (;;) {
    const size_t n = std::fread(buf.get(), 1, kChunk, file.get());
    if (n > 0) {
      whole.update(buf.get(), n);
      rom.feed(buf.get(), at, n);
      bios.feed(buf.get(), at, n);
      if (f.head.size() < kHeaderBytes)
        f.head.insert(f.head.end(), buf.get(), buf.get() + std::min(n, kHeaderBytes - f.head.size()));
      at += n;
    }
    // A short read ends the loop, whether at end of file or on error; ferror below tells the two
    // apart.
    if (n < kChunk) break;
  }
  if (std::ferror(file.get())) return f;
  f.readable = true;
  f.size = at;
  // An empty file stays readable with size 0 and no digests, and classify reports it as empty
  // before any SHA-1 comparison.
  if (at == 0) return f;
  rom.finish(whole, at, f.rom);
  bios.finish(whole, at, f.bios);
  f.sha1 = hex_of(whole);
  return f;
}

std::string num(uint64_t v) { return std::to_string(v); }

enum class Fix { kNone, kCopier, kExtra, kTrimFF, kTrim00 };

// When several candidates match, this order decides: copier header, then extra bytes, then 0xFF
// padding, then 0x00 padding.
Fix fix_for(const Candidates& c, const AcceptedFile& a) {
  if (!c.copier.empty() && c.copier == a.sha1) return Fix::kCopier;
  if (!c.prefix.empty() && c.prefix == a.sha1) return Fix::kExtra;
  if (!c.pad_ff.empty() && c.pad_ff == a.sha1) return Fix::kTrimFF;
  if (!c.pad_00.empty() && c.pad_00 == a.sha1) return Fix::kTrim00;
  return Fix::kNone;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
// An empty game code prints as "(none)".
std::string code_text(const std::string& code) { return code.empty() ? "(none)" : code; }

// A classified file: its diagnosis but for the message, and what the
// message will name.
struct Finding {
  DiagnosisKind kind = DiagnosisKind::kUnknown;
  FileRole role = FileRole::kAny;
  bool fixable = false;
  Fix fix = Fix::kNone;           // kCopierHeader, kExtraBytes, kTrimmed: which fix
  const char* archive = nullptr;  // kArchive: the format
  bool is_rom = false;            // kAccepted, kSwapped: the file is the ROM, else the BIOS
  // Filled only in classify, after the accepted check, so accepted and swapped findings keep the
  // default header.
  CartridgeHeader header;         // of any file that is not accepted
};

// The file is one of the accepted files, as what it was meant to be or not.
Finding classify_accepted(const Facts& f, FileRole role, const DiagnosisTargets& t) {
  const bool is_rom = f.sha1 == t.rom.sha1, is_bios = f.sha1 == t.bios.sha1;
  Finding g;
  g.is_rom = is_rom;
  // Swapped only when the caller named the other role. With kAny, or with the matching role, the
  // file is accepted. A swapped finding keeps the caller's role and is fixable.
  if ((is_rom && role == FileRole::kBios) || (is_bios && role == FileRole::kRom)) {
    g.kind = DiagnosisKind::kSwapped;
    g.role = role;
    g.fixable = true;
  } else {
    g.kind = DiagnosisKind::kAccepted;
    g.role = is_rom ? FileRole::kRom : FileRole::kBios;
  }
  return g;
}

// What a file given as either was most likely meant to be: what a fix would
// turn it into, else the BIOS by its size or a ROM by its header; kAny when
// nothing tells.
FileRole judge_role(const Facts& f, const CartridgeHeader& header, Fix rom_fix, Fix bios_fix,
                    const DiagnosisTargets& t) {
  // A BIOS fix wins outright. A file of exactly the BIOS size counts as the BIOS unless a ROM fix
  // applies, even with a valid cartridge header. Otherwise a ROM fix or a valid header makes it a
  // ROM.
  if (bios_fix != Fix::kNone || (rom_fix == Fix::kNone && f.size == t.bios.size)) return FileRole::kBios;
  if (rom_fix != Fix::kNone || header.valid) return FileRole::kRom;
  return FileRole::kAny;
}

DiagnosisKind kind_of(Fix fix) {
  switch (fix) {
    case Fix::kCopier: return DiagnosisKind::kCopierHeader;
    case Fix::kExtra: return DiagnosisKind::kExtraBytes;
    case Fix::kTrimFF:
    case Fix::kTrim00: return DiagnosisKind::kTrimmed;
    case Fix::kNone: break;
  }
  return DiagnosisKind::kUnknown;
}

// Neither the accepted file nor one that can be fixed: what else it is.
DiagnosisKind mismatch_kind(const Facts& f, const Finding& g, const DiagnosisTargets& t) {
  // A differing title or game code makes it another game.
  if (g.role == FileRole::kRom && g.header.valid) {
    if (g.header.title != t.rom.title || g.header.game_code != t.rom.game_code) return DiagnosisKind::kOtherGame;
    // Shorter than the dump and not just trimmed padding: the dump stopped early.
    return f.size < t.rom.size ? DiagnosisKind::kIncomplete : DiagnosisKind::kOtherRevision;
  }
  if (g.role == FileRole::kBios && g.header.valid) return DiagnosisKind::kRomAsBios;
  // A BIOS-role file of the BIOS size is damaged when it starts with ARM vectors, and another
  // image of that size when it does not. A BIOS-role file of any other size ends as unknown.
  if (g.role == FileRole::kBios && f.size == t.bios.size && has_arm_vectors(f.head.data(), f.head.size()))
    return DiagnosisKind::kDamagedBios;
  if (g.role == FileRole::kBios && f.size == t.bios.size) return DiagnosisKind::kOtherBiosSized;
  return DiagnosisKind::kUnknown;
}

// In order: the file cannot be judged, is accepted (or swapped), is an
// archive, can be fixed, or is something else.
Finding classify(const Facts& f, FileRole role, const DiagnosisTargets& t) {
  Finding g;
  g.role = role;
  if (!f.readable) {
    g.kind = DiagnosisKind::kUnreadable;
    return g;
  }
  if (f.size == 0) {
    g.kind = DiagnosisKind::kEmpty;
    return g;
  }
  if (f.sha1 == t.rom.sha1 || f.sha1 == t.bios.sha1) return classify_accepted(f, role, t);

  g.header = read_cartridge_header(f.head.data(), f.head.size());
  const Fix rom_fix = fix_for(f.rom, t.rom), bios_fix = fix_for(f.bios, t.bios);
  if (role == FileRole::kAny) g.role = judge_role(f, g.header, rom_fix, bios_fix, t);
  if ((g.archive = archive_format(f.head.data(), f.head.size()))) {
    g.kind = DiagnosisKind::kArchive;
    g.fixable = true;
    return g;
  }
  // An undecided role takes no fix, so the finding goes to mismatch_kind with kAny and comes out
  // unknown.
  g.fix = g.role == FileRole::kBios ? bios_fix : (g.role == FileRole::kRom ? rom_fix : Fix::kNone);
  if (g.fix != Fix::kNone) {
    g.kind = kind_of(g.fix);
    g.fixable = true;
    return g;
  }
  g.kind = mismatch_kind(f, g, t);
  return g;
}

// The pieces the messages are made of.
struct Words {
  // Members are initialized in declaration order, and several depend on earlier ones: want and
  // name on bios_role, name on the two names, s and h on want. want refers into t, so a Words must
  // not outlive t.
  Words(const Facts& f, const Finding& g, const DiagnosisTargets& t)
      : n(num(f.size)),
        x(f.sha1),
        rom_name(t.game + " ROM"),
        bios_name("Game Boy Advance BIOS"),
        bios_role(g.role == FileRole::kBios),
        want(bios_role ? t.bios : t.rom),
        name(bios_role ? bios_name : rom_name),
        s(num(want.size)),
        h(want.sha1) {}
  std::string n, x;  // the file's size and SHA-1
  std::string rom_name, bios_name;
  bool bios_role;
  // The accepted file of the judged role (the ROM when undecided): its
  // name, size and SHA-1.
  const AcceptedFile& want;
  std::string name, s, h;
};

std::string describe_accepted(const Finding& g, const Words& w) {
  if (g.kind == DiagnosisKind::kSwapped)
    return g.is_rom ? "This is the " + w.rom_name + " (" + w.n + " bytes, SHA-1 " + w.x +
                          "), not the BIOS: choose it as the ROM."
                    : "This is the " + w.bios_name + " (" + w.n + " bytes, SHA-1 " + w.x +
                          "), not the ROM: choose it as the BIOS.";
  return "This is the " + (g.is_rom ? w.rom_name : w.bios_name) + ": " + w.n + " bytes, SHA-1 " + w.x + ".";
}

std::string describe_archive(const Finding& g, const Words& w) {
  const std::string name = g.archive;
  // The three compressed formats read "-compressed file" and the others read "archive"; only "xz"
  // takes "an".
  const bool compressed = name == "gzip" || name == "xz" || name == "zstd";
  return std::string(name == "xz" ? "This is an " : "This is a ") + name +
         (compressed ? "-compressed file (" : " archive (") + w.n + " bytes), not a " +
         (w.bios_role ? "BIOS image: extract the BIOS file (gba_bios.bin)" : "ROM: extract the .gba file") +
         " from it first.";
}

std::string describe_fix(const Finding& g, const Facts& f, const Words& w) {
  switch (g.fix) {
    case Fix::kCopier:
      return "This is the " + w.name + " with a 512-byte copier header in front: the file is " + w.n +
             " bytes, and the " + w.s + " bytes after the first 512 have the accepted SHA-1 " + w.h +
             ". Remove the first 512 bytes and it will work.";
    case Fix::kExtra:
      // The subtraction stays positive, because a prefix digest exists only for a file longer than
      // the accepted size.
      return "This is the " + w.name + " with " + num(f.size - w.want.size) +
             " extra bytes at the end (padded or overdumped): its first " + w.s + " bytes have the accepted SHA-1 " +
             w.h + ". Cut the file to " + w.s + " bytes and it will work.";
    case Fix::kTrimFF:
    case Fix::kTrim00: {
      const std::string pad = g.fix == Fix::kTrimFF ? "0xFF" : "0x00";
      return "This is the " + w.name + ", trimmed to " + w.n + " bytes: padded back to " + w.s + " bytes with " + pad +
             " it has the accepted SHA-1 " + w.h + ". Pad it with " + pad + " bytes to " + w.s +
             " bytes and it will work.";
    }
    case Fix::kNone:
      break;
  }
  return "";
}

std::string describe_other_rom(const Finding& g, const DiagnosisTargets& t, const Words& w) {
  const CartridgeHeader& header = g.header;
  if (g.kind == DiagnosisKind::kIncomplete)
    return "This is " + t.title + " (" + quoted(header.title) + ", game code " + header.game_code + ") but only " +
           w.n + " of its " + w.s + " bytes (SHA-1 " + w.x + "): an incomplete dump that stopped early. Dump the " +
           "cartridge again, or copy the whole file again: " + t.game + " is " + w.s + " bytes, SHA-1 " + w.h + ".";
  if (g.kind == DiagnosisKind::kOtherRevision)
    return "This is " + t.title + " (" + quoted(header.title) + ", game code " + header.game_code +
           ") but not the accepted dump (" + w.n + " bytes, SHA-1 " + w.x +
           "): a different revision, region or a modified (patched, translated) ROM. The builder needs " + t.game +
           ": " + w.s + " bytes, SHA-1 " + w.h + ".";
  // Reached for kOtherGame. The file's game code may be empty and then prints as "(none)", unlike
  // the target's.
  return "This is another Game Boy Advance game: " + quoted(header.title) + ", game code " +
         code_text(header.game_code) + " (" + w.n + " bytes, SHA-1 " + w.x + "). " + t.title + "'s header reads " +
         quoted(t.rom.title) + ", game code " + t.rom.game_code + ".";
}

std::string describe_other_bios(const Finding& g, const Words& w) {
  if (g.kind == DiagnosisKind::kRomAsBios)
    return "This is a Game Boy Advance game (" + quoted(g.header.title) + ", game code " +
           code_text(g.header.game_code) + "), not the BIOS: the BIOS is a " + w.s +
           "-byte file, usually named gba_bios.bin.";
  if (g.kind == DiagnosisKind::kDamagedBios)
    return "This file is " + w.n + " bytes and starts like the " + w.bios_name +
           " (ARM exception vectors), but its SHA-1 is " + w.x + ", not " + w.h +
           ": a damaged or modified GBA BIOS (a bad dump, or one patched to skip the start-up logo). Dump the BIOS "
           "from your console again.";
  // Reached for kOtherBiosSized.
  return "This file is " + w.n + " bytes like the " + w.bios_name + ", but its SHA-1 is " + w.x + ", not " + w.h +
         ": it is another image of that size, such as a Nintendo DS ARM7 BIOS.";
}

std::string describe_unknown(const Finding& g, const DiagnosisTargets& t, const Words& w) {
  const std::string lead = "This file is " + w.n + " bytes with SHA-1 " + w.x + ". ";
  // With an undecided role both targets are named; otherwise only the judged one is.
  if (g.role == FileRole::kAny)
    return lead + "The ROM must be " + num(t.rom.size) + " bytes with SHA-1 " + t.rom.sha1 + "; the BIOS " +
           num(t.bios.size) + " bytes with SHA-1 " + t.bios.sha1 + ".";
  return lead + "The " + (w.bios_role ? w.bios_name : std::string("ROM")) + " must be " + w.s + " bytes with SHA-1 " +
         w.h + ".";
}

// Every kind except kUnknown has a case. kUnknown leaves the switch and ends in describe_unknown.
std::string describe(const Finding& g, const Facts& f, const DiagnosisTargets& t) {
  const Words w(f, g, t);
  switch (g.kind) {
    case DiagnosisKind::kUnreadable: return "Could not read that file.";
    case DiagnosisKind::kEmpty: return "That file is empty (0 bytes).";
    case DiagnosisKind::kAccepted:
    case DiagnosisKind::kSwapped: return describe_accepted(g, w);
    case DiagnosisKind::kArchive: return describe_archive(g, w);
    case DiagnosisKind::kCopierHeader:
    case DiagnosisKind::kExtraBytes:
    case DiagnosisKind::kTrimmed: return describe_fix(g, f, w);
    case DiagnosisKind::kOtherGame:
    case DiagnosisKind::kOtherRevision:
    case DiagnosisKind::kIncomplete: return describe_other_rom(g, t, w);
    case DiagnosisKind::kRomAsBios:
    case DiagnosisKind::kDamagedBios:
    case DiagnosisKind::kOtherBiosSized: return describe_other_bios(g, w);
    case DiagnosisKind::kUnknown: break;
  }
  return describe_unknown(g, t, w);
}

}  // namespace

// The BIOS target has empty title and game code; t.game is the title followed by " (USA)".
DiagnosisTargets default_targets() {
  const GameSpec& g = game_spec();
  DiagnosisTargets t;
  t.title = g.title;
  t.game = std::string(g.title) + " (USA)";
  t.rom = {g.rom_size, g.rom_sha1, g.rom_title, g.rom_game_code};
  t.bios = {kBiosSize, g.bios_sha1, "", ""};
  return t;
}

// Fewer than 0xC0 bytes returns the header as default-constructed. Otherwise chk starts at 0, and
// each byte from 0xA0 to 0xBC, then 0x19, is subtracted with 8-bit wrap. The header is valid when
// byte 0xB2 is 0x96 and byte 0xBD equals chk. Title and game code are read even when the header is
// not valid.
CartridgeHeader read_cartridge_header(const unsigned char* data, size_t len) {
  CartridgeHeader h;
  if (len < kHeaderBytes) return h;
  uint8_t chk = 0;
  for (size_t i = 0xA0; i < 0xBD; ++i) chk = static_cast<uint8_t>(chk - data[i]);
  chk = static_cast<uint8_t>(chk - 0x19);
  h.valid = data[0xB2] == 0x96 && data[0xBD] == chk;
  auto field = [&](size_t at, size_t n) {
    std::string out;
    // A field stops at its first zero byte, and bytes outside printable ASCII become '?'.
    for (size_t i = at; i < at + n && data[i] != 0; ++i) out += (data[i] >= 0x20 && data[i] < 0x7F) ? char(data[i]) : '?';
    return out;
  };
  h.title = field(0xA0, 12);
  h.game_code = field(0xAC, 4);
  return h;
}

// Fewer than 32 bytes returns false. Each of the first eight 32-bit words must take one of the two
// forms, and the first word that takes neither returns false.
bool has_arm_vectors(const unsigned char* data, size_t len) {
  if (len < 32) return false;
  for (size_t v = 0; v < 8; ++v) {
    const unsigned char* w = data + 4 * v;  // little-endian: w[3] is the top byte
    const bool branch = w[3] == 0xEA;                                           // B, always
    const bool load_pc = w[3] == 0xE5 && w[2] == 0x9F && (w[1] & 0xF0) == 0xF0;  // LDR PC, [PC, #n]
    if (!branch && !load_pc) return false;
  }
  return true;
}

// Compares the leading bytes with each signature in table order and returns the first matching
// name; no match, or too few bytes for every signature, returns nullptr.
const char* archive_format(const unsigned char* data, size_t len) {
  struct Magic {
    const char* name;
    const char* bytes;
    size_t n;
  };
  static const Magic kMagic[] = {
      {"ZIP", "PK\x03\x04", 4},         {"ZIP", "PK\x05\x06", 4},  // an empty archive
      {"7z", "7z\xBC\xAF\x27\x1C", 6},  {"RAR", "Rar!\x1A\x07", 6},
      {"gzip", "\x1F\x8B", 2},          {"xz", "\xFD" "7zXZ\x00", 6},
      {"zstd", "\x28\xB5\x2F\xFD", 4},
  };
  for (const Magic& m : kMagic)
    if (len >= m.n && std::memcmp(data, m.bytes, m.n) == 0) return m.name;
  return nullptr;
}

Diagnosis diagnose_file(const std::string& path, FileRole role, const DiagnosisTargets& t) {
  const Facts f = read_facts(path, t);
  const Finding g = classify(f, role, t);
  Diagnosis d;
  d.kind = g.kind;
  d.role = g.role;
  d.fixable = g.fixable;
  d.size = f.size;
  d.sha1 = f.sha1;
  d.message = describe(g, f, t);
  return d;
}

// With kAny, a file matching either digest is accepted, never swapped. Unreadable files print
// their own line to standard error, and every kind but kAccepted exits with 1.
int diagnose_report(const std::string& path) {
  const Diagnosis d = diagnose_file(path, FileRole::kAny);
  if (d.kind == DiagnosisKind::kUnreadable) {
    std::fprintf(stderr, "Could not read %s.\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", d.message.c_str());
  return d.kind == DiagnosisKind::kAccepted ? 0 : 1;
}

}  // namespace thv::builder
