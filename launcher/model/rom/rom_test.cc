/*
 * Checks how the launcher model identifies, labels and remembers a chosen ROM, and how it builds
 * patched copies of it. The Rom fixture moves into a temporary current folder and makes another
 * temporary folder the program folder, so the rom.cfg files the model reads and writes land in
 * those two folders, while files_ holds the ROMs. accept() fills the game description with a
 * body's CRC-32, SHA-256 and SHA-1. model() re-initialises the single model m_ from that
 * description, and changes made to game_ after model() are still seen by later calls, as the SBI
 * and patch tests rely on. The Patch fixture adds a recognised 64 KiB ROM, an IPS patch and a
 * cache folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/record.h"
#include "model/parts_internal.h"
#include "model/rom/program_folder.h"
#include "tesselui/digest.h"
#include "tesselui/launcher_model.h"
#include "testing/test_util.h"
#ifndef _WIN32
#include "testing/unprivileged.h"
#endif

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// The same seed always gives the same bytes, so two calls such as random_bytes(1520, 6) in the
// iNES case build identical strings.
std::string random_bytes(size_t n, uint64_t seed) {
  std::string s(n, '\0');
  std::mt19937_64 rng(seed);
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

std::string sha1_hex(const std::string& s) {
  uint8_t d[20];
  tesselui_sha1_compute(s.data(), s.size(), d);
  char hex[41];
  tesselui_sha1_hex(d, hex);
  return hex;
}

std::string upper(std::string s) {
  // The cast to unsigned char keeps bytes above 0x7f from reaching toupper as negative values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

uint32_t crc_of(const std::string& s) { return tesselui_crc32_compute(s.data(), s.size()); }

// An IPS patch of single-byte records.
std::string ips(const std::vector<std::pair<uint32_t, char>>& records) {
  // Each record is a 3-byte big-endian offset, a 2-byte big-endian length of 1 and the byte;
  // offset 0x10 with 'X' gives 00 00 10 00 01 58. Offsets above 0xFFFFFF lose their high bits.
  std::string p = "PATCH";
  for (auto [off, byte] : records) {
    p += static_cast<char>(off >> 16);
    p += static_cast<char>(off >> 8);
    p += static_cast<char>(off);
    // The length argument is needed: built from the literal alone, the string would stop at the
    // embedded NUL.
    p += std::string("\0\1", 2);
    p += byte;
  }
  return p + "EOF";
}

// Writes the BPS number form: seven bits per byte, low bits first, the last byte marked with 0x80,
// and one subtracted after each non-final byte so every value has one encoding. Example: 0 gives
// 80; 128 gives 00, the shift leaves 1 and the decrement 0, then 80.
void put_varint(std::string& p, uint64_t n) {
  for (;;) {
    const uint8_t x = n & 0x7f;
    n >>= 7;
    if (n == 0) {
      p += static_cast<char>(0x80 | x);
      return;
    }
    p += static_cast<char>(x);
    --n;
  }
}

void put_le32(std::string& p, uint32_t v) {
  // Least significant byte first, as the BPS footer stores its three checksums.
  for (int i = 0; i < 4; ++i) p += static_cast<char>(v >> (8 * i));
}

// A BPS patch whose target is the source with a new first byte: one
// target-read of 1 byte, then a source-read of the rest.
std::string bps(const std::string& source, char first, uint32_t source_crc) {
  std::string target = source;
  target[0] = first;
  std::string p = "BPS1";
  // Header: source size, target size and a zero-length metadata block.
  put_varint(p, source.size());
  put_varint(p, target.size());
  put_varint(p, 0);
  // An action is ((length - 1) << 2) | kind; kind 1 copies the following patch bytes to the
  // output, so this writes just first.
  put_varint(p, ((1 - 1) << 2) | 1);  // TargetRead 1
  p += first;
  // SourceRead copies from the same offset of the source: the rest.
  put_varint(p, ((source.size() - 1 - 1) << 2) | 0);
  // Taking the source CRC as a parameter lets a test pass a wrong one, which the model must
  // refuse.
  put_le32(p, source_crc);
  put_le32(p, crc_of(target));
  // The patch checksum covers every byte before it; crc_of(p) is evaluated before put_le32
  // appends, so it excludes its own four bytes.
  put_le32(p, crc_of(p));
  return p;
}

class Rom : public ::testing::Test {
 public:
  void SetUp() override {
    // The old folder is kept for TearDown; moving into cwd_ makes files written to the current
    // folder, such as rom.cfg, land in a temporary folder.
    ASSERT_NE(::getcwd(old_cwd_, sizeof old_cwd_), nullptr);
    ASSERT_EQ(::chdir(cwd_.path().c_str()), 0);
    // The model then treats exe_ as the program folder, where the tests look for rom.cfg and the
    // other remembered-ROM files.
    tesselui::set_program_folder_for_testing(exe_.path().c_str());
    game_.system_name = "GAME BOY ADVANCE";
    game_.platform_code = "gba";
  }
  void TearDown() override {
    // Clearing the override and returning to the old folder keep one test's folders from leaking
    // into the next.
    tesselui::set_program_folder_for_testing(nullptr);
    EXPECT_EQ(::chdir(old_cwd_), 0);
  }
  // The game accepts body by all three identities.
  void accept(const std::string& body) {
    // Each identity is computed from body, not from the file, so a test chooses what the game
    // accepts apart from what is on disk.
    crc_ = crc_of(body);
    tesselui_sha256_compute(body.data(), body.size(), sha256_);
    sha1_ = sha1_hex(body);
    // The list holds a pointer into sha1_, so sha1_ must not change while game_ is in use; the
    // second entry stays null.
    sha1_list_[0] = sha1_.c_str();
    game_.has_rom_crc32 = 1;
    game_.rom_crc32 = crc_;
    game_.rom_sha256 = sha256_;
    game_.rom_sha256_count = 1;
    game_.rom_sha1 = sha1_list_;
    game_.rom_sha1_count = 1;
  }
  LauncherModel& model(const char* rom = nullptr) {
    // Settings start zeroed on every call, and the same m_ is re-initialised, so a reference from
    // an earlier call now shows the new selection.
    RecompLauncherCSettings s{};
    launcher_model_init(&m_, &s, &game_, rom);
    return m_;
  }
  char old_cwd_[4096];
  TempDir cwd_, exe_, files_;
  RecompLauncherCGame game_{};
  uint32_t crc_ = 0;
  uint8_t sha256_[32]{};
  std::string sha1_;
  const char* sha1_list_[2] = {nullptr, nullptr};
  LauncherModel m_{};
};

TEST_F(Rom, IdentityOfGeneratedFiles) {
  // A 16 MiB body makes the labels easy to check: 16777216 bytes is 16.00 MB and 128 Mbit.
  const std::string body16 = random_bytes(16u << 20, 1);
  const std::string ines_body = random_bytes(40960, 2);
  const std::string small = random_bytes(4096, 3);
  const struct Case {
    const char* name;
    std::string file;  // what is on disk
    std::string body;  // what the game accepts
    const char* size_label;
    int verified;
  } cases[] = {
      {"16 MiB + 512-byte header", random_bytes(512, 9) + body16, body16, "16.00 MB (128 Mbit)", 1},
      {"iNES 40976 bytes", std::string("NES\x1a", 4) + random_bytes(12, 8) + ines_body, ines_body,
       "0.04 MB (0 Mbit)", 1},
      {"iNES with a 512-byte copier size", std::string("NES\x1a", 4) + random_bytes(12, 7) + random_bytes(1520, 6),
       random_bytes(1520, 6), "0.00 MB (0 Mbit)", 1},
      {"plain ROM", small, small, "0.00 MB (0 Mbit)", 1},
      {"16-byte iNES-looking file is not skipped", std::string("NES\x1a", 4) + "abcdefghijkl",
       std::string("NES\x1a", 4) + "abcdefghijkl", "0.00 MB (0 Mbit)", 1},
      {"header not skipped from a plain 16 MiB file", body16, body16.substr(512), "16.00 MB (128 Mbit)", 0},
  };
  // The first file is 16777728 bytes, 512 over a whole 16 MiB, and its 512 leading bytes are
  // dropped; the last file is exactly 16 MiB, so all of it is hashed and the identity of its tail
  // cannot match. The iNES cases drop the 16-byte header even at 1536 bytes, a multiple of 512,
  // but a file that is only a header keeps it. 40960 bytes is 0.039 MiB, shown as 0.04 MB and 0
  // Mbit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same path, so rom_name is game.gba throughout.
    const std::string path = files_ / "game.gba";
    write_file(path, c.file);
    accept(c.body);
    LauncherModel& m = model(path.c_str());
    EXPECT_STREQ(m.rom.rom_size_label, c.size_label);
    // In these cases a verified file has all three identities matching, and an unverified one none
    // of them.
    EXPECT_EQ(launcher_model_rom_verified(&m), c.verified);
    EXPECT_EQ(m.rom.crc_match, c.verified);
    EXPECT_EQ(m.rom.sha256_match, c.verified);
    EXPECT_EQ(m.rom.sha1_match, c.verified);
    if (c.verified) {
      // The stored SHA-1 text is that of the accepted body, so it is the hash taken after the
      // header was dropped.
      EXPECT_EQ(m.rom.rom_sha1, sha1_);
    }
    EXPECT_STREQ(m.rom.rom_name, "game.gba");
  }
}

TEST_F(Rom, ListedShaOneTexts) {
  const std::string body = random_bytes(8192, 4);
  const std::string path = files_ / "game.gba";
  write_file(path, body);
  const std::string good = sha1_hex(body);
  const struct {
    const char* name;
    std::string entry;
    bool crc_given;
    int sha1_match, verified;
  } rows[] = {
      {"lower case", good, false, 1, 1},
      {"upper case", upper(good), false, 1, 1},
      {"41 characters", good + "0", false, 0, 0},
      {"39 characters", good.substr(0, 39), false, 0, 0},
      {"CRC matches, SHA-1 does not", sha1_hex("other"), true, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // game_ is rebuilt for each row, so only a CRC and the two-entry SHA-1 list are given, with no
    // SHA-256.
    game_ = RecompLauncherCGame{};
    game_.has_rom_crc32 = r.crc_given;
    game_.rom_crc32 = crc_of(body);
    // The first entry is not a valid digest and must be passed over; list lives only for this
    // pass, which is enough since model() runs inside it.
    const char* list[] = {"not a digest", r.entry.c_str()};
    game_.rom_sha1 = list;
    game_.rom_sha1_count = 2;
    LauncherModel& m = model(path.c_str());
    // Matching ignores case but needs exactly 40 characters, and a failed SHA-1 leaves the file
    // unverified even where the CRC matches.
    EXPECT_EQ(m.rom.sha1_match, r.sha1_match);
    EXPECT_EQ(launcher_model_rom_verified(&m), r.verified);
    // rom_sha1 holds the file's own hash whichever form the entry took.
    EXPECT_EQ(m.rom.rom_sha1, good);
    if (r.crc_given) {
      EXPECT_EQ(m.rom.crc_match, 1);
    }
  }
  // Without listed SHA-1 texts the SHA-1 text stays empty.
  game_ = RecompLauncherCGame{};
  game_.has_rom_crc32 = 1;
  game_.rom_crc32 = crc_of(body);
  LauncherModel& m = model(path.c_str());
  EXPECT_STREQ(m.rom.rom_sha1, "");
  // A matching CRC is enough when no SHA-1 is listed.
  EXPECT_EQ(launcher_model_rom_verified(&m), 1);
}

TEST_F(Rom, VerdictAndLabelsWithoutAUsableFile) {
  game_.media_noun = "Cartridge";
  // An empty path selects nothing: placeholders for name and size, and a verdict built from the
  // game's media noun.
  LauncherModel& m = model("");
  EXPECT_STREQ(launcher_model_rom_verdict(&m), "No Cartridge loaded");
  EXPECT_STREQ(m.rom.rom_name, "(none)");
  EXPECT_STREQ(m.rom.rom_size_label, "--");
  // The name is taken after the last separator of either kind, here a backslash; the size stays --
  // because the file does not open.
  launcher_model_set_rom(&m, (files_ / "missing/dir\\odd.gba").c_str());
  EXPECT_STREQ(m.rom.rom_name, "odd.gba");
  EXPECT_STREQ(m.rom.rom_size_label, "--");
  EXPECT_EQ(launcher_model_rom_verified(&m), 0) << "the game gives no identity";
  EXPECT_STREQ(launcher_model_rom_verdict(&m), "Cartridge cannot be opened");
  const std::string body = random_bytes(1000, 5);
  write_file(files_ / "ok.gba", body);
  accept(body);
  game_.media_noun = nullptr;
  launcher_model_set_rom(&m, (files_ / "ok.gba").c_str());
  // With media_noun cleared the verdict falls back to the word ROM.
  EXPECT_STREQ(launcher_model_rom_verdict(&m), "ROM verified");
  write_file(files_ / "empty.gba", "");
  launcher_model_set_rom(&m, (files_ / "empty.gba").c_str());
  EXPECT_STREQ(m.rom.rom_size_label, "--");
  EXPECT_EQ(launcher_model_rom_verified(&m), 0);
}

// Only a path that opens as a file can be played; an existing file that is
// not recognised still may start alone.
TEST_F(Rom, PlayNeedsAFileThatOpens) {
  const std::string body = random_bytes(4096, 21);
  write_file(files_ / "game.gba", body);
  write_file(files_ / "other.gba", random_bytes(4096, 22));
  ASSERT_TRUE(std::filesystem::create_directory(std::filesystem::u8path(files_ / "folder.gba")));
  // A file deep enough that its path does not fit the 512-byte ROM path.
  std::string deep = files_.path();
  while (deep.size() < 600) deep += "/" + std::string(60, 'd');
  std::error_code deep_error;
  // The error_code overload reports failure instead of throwing, so on Windows a folder this deep
  // may simply not exist.
  std::filesystem::create_directories(std::filesystem::u8path(deep), deep_error);
  deep += "/game.gba";
  if (!deep_error) write_file(deep, body);
#ifndef _WIN32
  ASSERT_FALSE(deep_error) << deep_error.message();
#endif
  accept(body);
  const struct {
    std::string path;
    int can_launch, verified;
    const char* verdict;
    const char* size;
  } cases[] = {
      {files_ / "game.gba", 1, 1, "ROM verified", "0.00 MB (0 Mbit)"},
      {files_ / "other.gba", 1, 0, "ROM not recognized", "0.00 MB (0 Mbit)"},
      {files_ / "gone.gba", 0, 0, "ROM cannot be opened", "--"},
      {files_ / "folder.gba", 0, 0, "ROM cannot be opened", "--"},
      // Where the system's paths cannot reach that deep, the case still holds:
      // the path is refused before any open.
      {deep, 0, 0, "ROM cannot be opened", "--"},
  };
  // other.gba opens but does not match, so it may still launch unverified; a missing path and a
  // folder both fail to open and cannot launch.
  for (const auto& c : cases) {
    LauncherModel& m = model(c.path.c_str());
    EXPECT_EQ(launcher_model_can_launch(&m), c.can_launch) << c.path;
    EXPECT_EQ(launcher_model_rom_verified(&m), c.verified) << c.path;
    EXPECT_STREQ(launcher_model_rom_verdict(&m), c.verdict) << c.path;
    EXPECT_STREQ(m.rom.rom_size_label, c.size) << c.path;
    // Only a verified file that opens is remembered.
    launcher_model_commit(&m, nullptr);
    // access returns 0 when the file exists, so rom.cfg in exe_ must appear exactly when the case
    // verified.
    EXPECT_EQ(::access((exe_ / "rom.cfg").c_str(), F_OK) == 0, c.verified == 1) << c.path;
    ::unlink((cwd_ / "rom.cfg").c_str());
    ::unlink((exe_ / "rom.cfg").c_str());
  }
  // A short relative path whose full form would not fit is not remembered:
  // it would come back cut at the next start.
  if (deep_error) GTEST_SKIP() << "no folder this deep here: " << deep_error.message();
  const std::string deep_dir = deep.substr(0, deep.rfind('/'));
#ifdef _WIN32
  // Windows keeps no current folder this long.
  if (::chdir(deep_dir.c_str()) != 0) GTEST_SKIP() << "no current folder this deep here";
#else
  ASSERT_EQ(::chdir(deep_dir.c_str()), 0);
#endif
  // From inside the deep folder the relative name game.gba opens and verifies, but its full path
  // would exceed the field.
  LauncherModel& here = model("game.gba");
  EXPECT_EQ(launcher_model_rom_verified(&here), 1);
  launcher_model_commit(&here, nullptr);
  EXPECT_NE(::access((exe_ / "rom.cfg").c_str(), F_OK), 0);
}

TEST_F(Rom, DiscsAreFiledNotHashed) {
  const std::string body = random_bytes(2u << 20, 12);
  const std::string disc = files_ / "game.cue";
  write_file(disc, body);
  accept(body);
  // Setting psx after accept() means the listed identities would match if the disc were hashed,
  // yet crc_match stays 0; 2 MiB shows as 2.00 MB (16 Mbit).
  game_.platform_code = "psx";
  LauncherModel& m = model(disc.c_str());
  EXPECT_STREQ(m.rom.rom_size_label, "2.00 MB (16 Mbit)");
  EXPECT_EQ(m.rom.crc_match, 0);
  EXPECT_EQ(m.disc_count, 1);
  // The disc becomes the single entry of disc_paths, under the exact path chosen.
  EXPECT_STREQ(m.disc_paths[0], disc.c_str());
}

struct SbiHook {
  int calls = 0;
  std::string rom, sbi, out;
  // Records each call's arguments; with no output path set it writes a failure message and returns
  // 0, else copies out and returns 1. Both writes are cut to the buffer sizes the model passes.
  static int32_t convert(void* user, const char* rom, const char* sbi, char* out, int32_t out_size, char* msg,
                         int32_t msg_size) {
    auto* h = static_cast<SbiHook*>(user);
    ++h->calls;
    h->rom = rom;
    h->sbi = sbi;
    if (h->out.empty()) {
      std::snprintf(msg, static_cast<size_t>(msg_size), "no match for %s", sbi);
      return 0;
    }
    std::snprintf(out, static_cast<size_t>(out_size), "%s", h->out.c_str());
    return 1;
  }
};

TEST_F(Rom, SbiFileIsHandedToTheGame) {
  SbiHook hook;
  LauncherModel& m = model("");
  // An SBI file belongs to a disc, so with no disc chosen the model sets a message and
  // rom_selected stays 0.
  launcher_model_set_rom(&m, "x.SBI");
  EXPECT_STREQ(m.rom.sbi_message, "Select a supported disc first, then select its matching SBI file.");
  EXPECT_EQ(m.rom.rom_selected, 0);
  const std::string disc = files_ / "disc.bin";
  write_file(disc, "disc");
  const std::string converted = files_ / "disc.fixed.bin";
  write_file(converted, "fixed");
  // The hook is installed after model(), and the following set_rom calls still reach it.
  game_.sbi_convert = SbiHook::convert;
  game_.callback_user_data = &hook;
  launcher_model_set_rom(&m, disc.c_str());
  launcher_model_set_rom(&m, "fix.sbi");
  EXPECT_STREQ(m.rom.rom_path, disc.c_str()) << "a failed conversion keeps the ROM";
  EXPECT_STREQ(m.rom.sbi_message, "no match for fix.sbi");
  hook.out = converted;
  // On success the converted file replaces the disc as the selected ROM and the message is
  // cleared.
  launcher_model_set_rom(&m, "fix.sbi");
  EXPECT_EQ(hook.rom, disc);
  EXPECT_STREQ(m.rom.rom_path, converted.c_str());
  EXPECT_STREQ(m.rom.sbi_message, "");
}

TEST_F(Rom, StartUpPicksTheRememberedRom) {
  const std::string rom = files_ / "remembered.gba";
  write_file(rom, "rom");
  // The host's path wins when it opens.
  const std::string host = files_ / "host.gba";
  write_file(host, "host");
  // The remembered path ends in CRLF; both characters must be stripped for the path to match.
  write_file(exe_ / "rom.cfg", rom + "\r\n");
  EXPECT_STREQ(model(host.c_str()).rom.rom_path, host.c_str());
  EXPECT_STREQ(model("").rom.rom_path, rom.c_str());
  // An empty path or one that does not open falls back to the remembered ROM.
  EXPECT_STREQ(model((files_ / "gone.gba").c_str()).rom.rom_path, rom.c_str());
  // The current folder comes before the program's folder.
  const std::string here = files_ / "here.gba";
  write_file(here, "here");
  write_file(cwd_ / "rom.cfg", here + "\n");
  EXPECT_STREQ(model(nullptr).rom.rom_path, here.c_str());
  // The game's own file name, then rom.cfg, then disc.cfg.
  game_.rom_cache_name = "thornvale.cfg";
  // Without thornvale.cfg on disk the lookup goes on to rom.cfg; once exe_ has thornvale.cfg, it
  // wins even over the current folder's rom.cfg.
  EXPECT_STREQ(model(nullptr).rom.rom_path, here.c_str());
  write_file(exe_ / "thornvale.cfg", rom + "\n");
  EXPECT_STREQ(model(nullptr).rom.rom_path, rom.c_str());
  // A remembered file that no longer exists is skipped.
  ::unlink((exe_ / "thornvale.cfg").c_str());
  ::unlink((cwd_ / "rom.cfg").c_str());
  ::unlink((exe_ / "rom.cfg").c_str());
  write_file(exe_ / "disc.cfg", rom + "\n");
  // The current folder's rom.cfg names a deleted file, so the lookup passes it and reaches
  // disc.cfg in exe_.
  write_file(cwd_ / "rom.cfg", files_ / "deleted.gba\n");
  EXPECT_STREQ(model(nullptr).rom.rom_path, rom.c_str());
  ::unlink((exe_ / "disc.cfg").c_str());
  EXPECT_STREQ(model("not-there.gba").rom.rom_path, "not-there.gba") << "the host's path stands";
}

TEST_F(Rom, CommitRemembersARecognisedCartridge) {
  const std::string body = random_bytes(2048, 6);
  const std::string rom = files_ / "game.gba";
  write_file(rom, body);
  accept(body);
  RecompLauncherCSettings host{};
  LauncherModel& m = model(rom.c_str());
  launcher_model_commit(&m, &host);
  // Commit writes the path with a trailing newline to both the current folder and exe_.
  EXPECT_EQ(read_file(cwd_ / "rom.cfg"), rom + "\n");
  EXPECT_EQ(read_file(exe_ / "rom.cfg"), rom + "\n");
  ::unlink((cwd_ / "rom.cfg").c_str());
  ::unlink((exe_ / "rom.cfg").c_str());

  const struct {
    const char* name;
    // Each spoil function changes one condition after init; any one of them must keep commit from
    // writing.
    void (*spoil)(LauncherModel&, RecompLauncherCGame&);
  } rows[] = {
      {"not recognised", [](LauncherModel& mm, RecompLauncherCGame&) { mm.rom.crc_match = 0; }},
      {"setup wizard", [](LauncherModel& mm, RecompLauncherCGame&) { mm.setup_wizard = 1; }},
      {"two discs", [](LauncherModel& mm, RecompLauncherCGame&) { mm.disc_count = 2; }},
      {"file gone", [](LauncherModel& mm, RecompLauncherCGame&) { std::strcat(mm.rom.rom_path, ".gone"); }},
  };
  for (const auto& r : rows) {
    // model() re-initialises m_, so each row starts from a recognised, single-file selection.
    LauncherModel& mm = model(rom.c_str());
    r.spoil(mm, game_);
    launcher_model_commit(&mm, nullptr);
    EXPECT_NE(::access((exe_ / "rom.cfg").c_str(), F_OK), 0) << r.name;
  }
  // A game that gives no identity counts as matched.
  game_ = RecompLauncherCGame{};
  game_.rom_cache_name = "mine.cfg";
  // With no CRC, SHA-256 or SHA-1 listed, commit writes under the game's own rom_cache_name.
  launcher_model_commit(&model(rom.c_str()), nullptr);
  EXPECT_EQ(read_file(exe_ / "mine.cfg"), rom + "\n");
  // Disc consoles keep no remembered ROM.
  ::unlink((exe_ / "mine.cfg").c_str());
  game_.platform_code = "psx";
  launcher_model_commit(&model(rom.c_str()), nullptr);
  EXPECT_NE(::access((exe_ / "mine.cfg").c_str(), F_OK), 0);
}

TEST(RomHelpers, CacheCandidateAndSameName) {
  char out[32];
  const struct {
    const char* folder;
    const char* name;
    int ok;
    const char* want;
  } rows[] = {
      {"/opt/game", "rom.cfg", 1, "/opt/game/rom.cfg"},
      {nullptr, "rom.cfg", 1, "rom.cfg"},
      {"", "rom.cfg", 1, "rom.cfg"},
      {"/opt/game", "sub/rom.cfg", 1, "sub/rom.cfg"},
      {"/opt/game", "sub\\rom.cfg", 1, "sub\\rom.cfg"},
      {"/opt/game", "C:rom.cfg", 1, "C:rom.cfg"},
      {"/opt/game", "", 0, ""},
      {"/a/very/long/folder/name", "rom.cfg", 0, ""},
  };
  for (const auto& r : rows) {
    std::strcpy(out, "");
    // out holds 32 bytes: /opt/game/rom.cfg needs 18 with its NUL, while the long folder gives 32
    // characters plus NUL, one too many, so 0. A name holding a separator or a drive prefix is
    // used as it stands, the folder ignored; an empty name fails; a null or empty folder leaves
    // the bare name.
    EXPECT_EQ(lm_cache_candidate_path(r.folder, r.name, out, sizeof out), r.ok) << r.name;
    if (r.ok) {
      EXPECT_STREQ(out, r.want);
    }
  }
  // Only the last component is compared, after either separator and without regard to case.
  EXPECT_TRUE(lm_same_cache_name("C:\\x\\ROM.CFG", "rom.cfg"));
  EXPECT_TRUE(lm_same_cache_name("a/b/disc.cfg", "DISC.cfg"));
  EXPECT_FALSE(lm_same_cache_name("rom.cfg", "disc.cfg"));
  EXPECT_FALSE(lm_same_cache_name("", "rom.cfg"));
}

// ---- patch preparation ----

class Patch : public Rom {
 public:
  void SetUp() override {
    Rom::SetUp();
    // reset() runs for every test and again for every row of the refusal table.
    reset();
  }
  // A recognised ROM, an IPS patch and an empty cache folder.
  void reset() {
    // game_ is cleared first, so changes made by an earlier row do not carry over.
    game_ = RecompLauncherCGame{};
    game_.platform_code = "gba";
    body_ = random_bytes(64 * 1024, 11);
    rom_ = files_ / "Game.gba";
    write_file(rom_, body_);
    accept(body_);
    cache_ = files_ / "cache";
    thv::testing::make_dirs(cache_);
    game_.offer_rom_patch = 1;
    // The folder is kept in a member so the pointer given to game_ stays valid.
    cache_dir_ = cache_;
    game_.patch_cache_dir = cache_dir_.c_str();
    patched_ = body_;
    // patched_ mirrors the two IPS records written below.
    patched_[0x10] = 'X';
    patched_[0x20] = 'Y';
    patch_ = files_ / "fix.ips";
    write_file(patch_, ips({{0x10, 'X'}, {0x20, 'Y'}}));
  }
  // The cache file is named by the ROM's SHA-1 and the patch's SHA-1, then the ROM's extension, so
  // each ROM and patch pair gets its own copy.
  std::string cache_name(const std::string& ext) { return cache_ + "/" + sha1_ + "-" + sha1_hex(read_file(patch_)) + ext; }
  std::string body_, rom_, cache_, cache_dir_, patch_, patched_;
};

TEST_F(Patch, IpsPatchIntoTheCache) {
  LauncherModel& m = model(rom_.c_str());
  launcher_model_set_rom_patch(&m, patch_.c_str());
  EXPECT_EQ(m.settings.rom_patch_enabled, 1);
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1) << m.rom.patch_status;
  const std::string cached = cache_name(".gba");
  EXPECT_STREQ(launcher_model_effective_rom_path(&m), cached.c_str());
  EXPECT_EQ(read_file(cached), patched_);
  EXPECT_EQ(read_file(rom_), body_) << "the ROM is never changed";
  EXPECT_STREQ(m.rom.patch_status, "Patch prepared and checksum-verified.");
  EXPECT_STREQ(m.settings.rom_patch_source, rom_.c_str());
  EXPECT_EQ(m.settings.patched_rom_sha1, sha1_hex(patched_));
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", crc_of(patched_));
  EXPECT_STREQ(m.settings.patched_rom_crc32, crc);
  EXPECT_EQ(m.rom.patched_sha1, sha1_hex(patched_));
  // The commit hands the patch members to the host.
  RecompLauncherCSettings host{};
  launcher_model_commit(&m, &host);
  EXPECT_STREQ(host.patched_rom_crc32, crc);
  // Choosing the ROM again drops the prepared copy.
  launcher_model_set_rom(&m, rom_.c_str());
  EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
}

TEST_F(Patch, BpsPatchAndTrailingSeparatorAndNoExtension) {
  const std::string plain = files_ / "Game";
  write_file(plain, body_);
  // A trailing separator on the cache folder must not double the slash in the cached path.
  cache_dir_ = cache_ + "/";
  game_.patch_cache_dir = cache_dir_.c_str();
  patch_ = files_ / "fix.bps";
  // The BPS target is body_ with first byte Z, and the source CRC given is the real one.
  write_file(patch_, bps(body_, 'Z', crc_of(body_)));
  LauncherModel& m = model(plain.c_str());
  launcher_model_set_rom_patch(&m, patch_.c_str());
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1) << m.rom.patch_status;
  // A ROM with no extension gets .rom on its cached copy.
  const std::string cached = cache_name(".rom");
  EXPECT_STREQ(m.rom.patched_rom_path, cached.c_str());
  std::string want = body_;
  want[0] = 'Z';
  EXPECT_EQ(read_file(cached), want);
}

TEST_F(Patch, RefusalsLeaveTheGameUnstarted) {
  struct Row {
    const char* name;
    void (*setup)(Patch&);
    const char* status;
  };
  const Row rows[] = {
      {"refused patch", [](Patch& t) { write_file(t.patch_, bps(t.body_, 'Z', 0x12345678)); },
       "Patch rejected: wrong source, invalid data, or checksum failure."},
      {"not a patch", [](Patch& t) { write_file(t.patch_, "hello"); },
       "Patch rejected: wrong source, invalid data, or checksum failure."},
      {"different patch release", [](Patch& t) { t.game_.patched_rom_sha1 = "0123456789012345678901234567890123456789"; },
       "This executable was built for a different patch release."},
      {"no SHA-1 list", [](Patch& t) { t.game_.rom_sha1_count = 0; },
       "The source ROM must verify before applying a patch."},
      {"unrecognised ROM", [](Patch& t) { t.game_.rom_crc32 ^= 1; },
       "The source ROM must verify before applying a patch."},
      {"no cache folder", [](Patch& t) { t.game_.patch_cache_dir = ""; },
       "Patch file or cache directory is unavailable."},
      {"patch file gone", [](Patch& t) { ::unlink(t.patch_.c_str()); }, "Could not read the source ROM or patch file."},
      {"cache path too long", [](Patch& t) {
         // cache_dir_ is replaced before its pointer is taken, and 500 extra characters push the
         // cache path past the model's limit.
         t.cache_dir_ = t.cache_ + "/" + std::string(500, 'd');
         t.game_.patch_cache_dir = t.cache_dir_.c_str();
       }, "The patched-ROM cache path is too long."},
  };
  // Each row restores the defaults, spoils one thing and expects a refusal that leaves the ROM as
  // the start path and its file untouched; the SHA-1 list is required even though the CRC and
  // SHA-256 still match.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    reset();
    r.setup(*this);
    LauncherModel& m = model(rom_.c_str());
    launcher_model_set_rom_patch(&m, patch_.c_str());
    EXPECT_EQ(launcher_model_prepare_rom_patch(&m), 0);
    EXPECT_STREQ(m.rom.patch_status, r.status);
    EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
    EXPECT_EQ(read_file(rom_), body_);
  }
}

TEST_F(Patch, DisabledPatchStartsWithTheRom) {
  LauncherModel& m = model(rom_.c_str());
  // A stale patched SHA-1 must be cleared when no patch is enabled.
  std::strcpy(m.settings.patched_rom_sha1, "stale");
  // With no patch chosen, preparing succeeds and starts the plain ROM, still recording it as the
  // patch source.
  EXPECT_EQ(launcher_model_prepare_rom_patch(&m), 1);
  EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
  EXPECT_STREQ(m.settings.rom_patch_source, rom_.c_str());
  EXPECT_STREQ(m.settings.patched_rom_sha1, "");
  // Toggling without a patch file asks for one.
  launcher_model_toggle_rom_patch(&m);
  EXPECT_STREQ(m.rom.patch_status, "Select a patch file first.");
  EXPECT_EQ(m.settings.rom_patch_enabled, 0);
  launcher_model_set_rom_patch(&m, patch_.c_str());
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1);
  // Toggling after a successful preparation turns the patch off and the effective path goes back
  // to the ROM.
  launcher_model_toggle_rom_patch(&m);
  EXPECT_EQ(m.settings.rom_patch_enabled, 0);
  EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
  launcher_model_clear_rom_patch(&m);
  EXPECT_STREQ(m.settings.rom_patch_path, "");
  EXPECT_STREQ(m.settings.rom_patch_source, "");
  // Not offered: nothing to set.
  game_.offer_rom_patch = 0;
  launcher_model_set_rom_patch(&m, patch_.c_str());
  EXPECT_STREQ(m.settings.rom_patch_path, "");
}

#ifndef _WIN32  // permissions that bind: an ordinary user's
TEST_F(Patch, UnwritableCacheKeepsTheEarlierCopy) {
  const std::string cached = cache_name(".gba");
  write_file(cached, "earlier copy");
  // Readable for everyone, writable by its owner only.
  for (const std::string& d : {files_.path(), cache_}) ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(cwd_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(exe_.path().c_str(), 0755), 0);
  // The checks inside run under the unprivileged helper, where the cache cannot be written; the
  // earlier copy with the same name must survive the failed write.
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    LauncherModel& m = model(rom_.c_str());
    launcher_model_set_rom_patch(&m, patch_.c_str());
    EXPECT_EQ(launcher_model_prepare_rom_patch(&m), 0);
    EXPECT_STREQ(m.rom.patch_status, "Could not write the patched-ROM cache.");
    EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
  }));
  EXPECT_EQ(read_file(cached), "earlier copy");
  // A writable cache replaces the copy.
  LauncherModel& m = model(rom_.c_str());
  launcher_model_set_rom_patch(&m, patch_.c_str());
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1);
  // Back as the test's own user, preparing overwrites the copy with the patched bytes.
  EXPECT_EQ(read_file(cached), patched_);
}
#endif

TEST_F(Patch, DifferentRomOrPatchGetsItsOwnCopy) {
  LauncherModel& m = model(rom_.c_str());
  launcher_model_set_rom_patch(&m, patch_.c_str());
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1);
  const std::string first = m.rom.patched_rom_path;
  const std::string patch2 = files_ / "fix2.ips";
  write_file(patch2, ips({{0x30, 'Q'}}));
  // Choosing another patch drops the earlier prepared copy as the start path until the next
  // preparation.
  launcher_model_set_rom_patch(&m, patch2.c_str());
  EXPECT_STREQ(launcher_model_effective_rom_path(&m), rom_.c_str());
  ASSERT_EQ(launcher_model_prepare_rom_patch(&m), 1);
  // The patch's SHA-1 differs, so the cache name differs too.
  EXPECT_NE(first, m.rom.patched_rom_path);
  EXPECT_EQ(::access(first.c_str(), F_OK), 0) << "copies for other pairs stay";
}

TEST_F(Patch, Msu1CopyBesideTheRom) {
  const std::string msu = files_ / "msu1.ips";
  write_file(msu, ips({{0x40, 'M'}}));
  game_.offer_msu1_patch = 1;
  // The MSU-1 patch is a single IPS record at 0x40, so the copy's expected bytes are easy to
  // build.
  game_.msu1_patch_path = msu.c_str();
  LauncherModel& m = model(rom_.c_str());
  // The offer is pending because the ROM matches the accepted identities.
  EXPECT_EQ(m.rom.msu1_pending, 1);
  testing::internal::CaptureStderr();
  launcher_model_apply_msu1_patch(&m);
  const std::string err = testing::internal::GetCapturedStderr();
  // The copy sits beside the ROM with .msu1 put before the extension.
  const std::string copy = files_ / "Game.msu1.gba";
  EXPECT_EQ(err, "launcher: wrote MSU-1 patched ROM: " + copy + "\n");
  EXPECT_STREQ(m.rom.rom_path, copy.c_str());
  EXPECT_EQ(m.rom.msu1_applied, 1);
  EXPECT_EQ(m.rom.msu1_pending, 0);
  std::string want = body_;
  want[0x40] = 'M';
  EXPECT_EQ(read_file(copy), want);
  EXPECT_EQ(read_file(rom_), body_);
  // Selecting the original again does not bring the offer back.
  launcher_model_set_rom(&m, rom_.c_str());
  EXPECT_EQ(m.rom.msu1_pending, 0);

  // No extension: roms/Game becomes roms/Game.msu1.
  const std::string plain = files_ / "roms/Game";
  write_file(plain, body_);
  LauncherModel& n = model(plain.c_str());
  testing::internal::CaptureStderr();
  launcher_model_apply_msu1_patch(&n);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(n.rom.rom_path, (files_ / "roms/Game.msu1").c_str());

  // Skipping closes the offer; an unrecognised ROM never gets it.
  LauncherModel& k = model(rom_.c_str());
  // Skipping marks the offer as handled, as applying does.
  launcher_model_skip_msu1_patch(&k);
  EXPECT_EQ(k.rom.msu1_pending, 0);
  EXPECT_EQ(k.rom.msu1_applied, 1);
  // Flipping the low bit of the listed CRC makes the ROM unrecognised.
  game_.rom_crc32 ^= 1;
  EXPECT_EQ(model(rom_.c_str()).rom.msu1_pending, 0);
}

TEST_F(Patch, Msu1PatchThatFailsLeavesTheOffer) {
  const std::string msu = files_ / "msu1.ips";
  write_file(msu, "not a patch");
  game_.offer_msu1_patch = 1;
  game_.msu1_patch_path = msu.c_str();
  LauncherModel& m = model(rom_.c_str());
  testing::internal::CaptureStderr();
  launcher_model_apply_msu1_patch(&m);
  // A failed patch is reported on stderr with the patch path, and the offer and selection stay as
  // they were.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "launcher: IPS patch failed (" + msu + ")\n");
  EXPECT_EQ(m.rom.msu1_pending, 1);
  EXPECT_STREQ(m.rom.rom_path, rom_.c_str());
}

}  // namespace
