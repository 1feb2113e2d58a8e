// The wrong file in the right place, as a player has it: real files at
// Emulation/roms/gba in a temporary home, searched by the builder as a
// process. "--scan" keeps its two lines and then names each likely file with
// what it is; "--json" lists them; a ZIP holding the ROM is unpacked into the
// data folder and used.
#include <zip.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "synthetic_assets.h"
#include "tesselui/digest.h"
#include "test_support/json_view.h"
#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

std::string sha1(const std::string& b) {
  uint8_t d[20];
  tesselui_sha1_compute(b.data(), b.size(), d);
  char hex[41];
  tesselui_sha1_hex(d, hex);
  return hex;
}

// A real ZIP archive (deflated) holding one member.
void write_zip(const std::string& path, const std::string& member, const std::string& bytes) {
  thv::testing::make_dirs(fs::path(path).parent_path());
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(z, nullptr);
  zip_fileinfo info{};
  ASSERT_EQ(zipOpenNewFileInZip64(z, member.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_BEST_SPEED, 1),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(z, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
  ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
  ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);
}

class SeenFiles : public ::testing::Test {
 protected:
  SeenFiles() {
    env_.env = {{"HOME", tmp_ / "home"},     {"XDG_DATA_HOME", std::nullopt}, {"USER", std::nullopt},
                {"THV_BUILDER_DATA", data()}, {"THV_BUILDER_SOURCES", tmp_ / "sources"}};
    thv::testing::make_dirs(tmp_ / "home");
    const std::vector<uint8_t> r = thv::tools::synthetic_rom();
    rom_.assign(r.begin(), r.end());
  }
  std::string data() const { return tmp_ / "data"; }
  std::string gba(const std::string& name) const { return tmp_ / ("home/Emulation/roms/gba/" + name); }
  ProcResult run(std::vector<std::string> args) {
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, env_);
  }
  TempDir tmp_;
  ProcOptions env_;
  std::string rom_;
  const thv::testing::SyntheticFiles& files_ = thv::testing::synthetic_files();
};

// Each wrong file where EmuDeck keeps ROMs: the usual two lines, then the file
// and the sentence "--diagnose" gives for it.
TEST_F(SeenFiles, ScanNamesEachLikelyFile) {
  std::string changed = rom_;
  changed[5000] ^= 0x20;
  std::string other = rom_;
  std::memcpy(other.data() + 0xA0, "SKYFORGE\0\0\0\0", 12);
  struct Case {
    const char* name;
    std::string file;  // under Emulation/roms/gba
    std::function<void(const std::string&)> make;
    std::string says;
  };
  const std::string H = THV_ROM_SHA1;
  const std::vector<Case> cases = {
      {"one byte changed", "Thornvale (USA).gba", [&](const std::string& p) { write_file(p, changed); },
       "but not the accepted dump (33554432 bytes, SHA-1 " + sha1(changed) +
           "): a different revision, region or a modified (patched, translated) ROM."},
      {"cut off at 16 MiB", "Thornvale (USA).gba", [&](const std::string& p) { write_file(p, rom_.substr(0, 16 << 20)); },
       "but only 16777216 of its 33554432 bytes (SHA-1 " + sha1(rom_.substr(0, 16 << 20)) +
           "): an incomplete dump that stopped early."},
      {"another name, cut off", "tv.gba", [&](const std::string& p) { write_file(p, rom_.substr(0, 16 << 20)); },
       "an incomplete dump"},
      {"a ZIP with another file", "Thornvale (USA).zip",
       [&](const std::string& p) { write_zip(p, "Thornvale (USA).gba", changed); },
       "This ZIP archive holds Thornvale (USA).gba (33554432 bytes), none of them the Thornvale (USA) ROM: that is "
       "33554432 bytes with SHA-1 " + H + "."},
      {"a 7z archive", "Thornvale (USA).7z",
       [&](const std::string& p) { write_file(p, std::string("7z\xBC\xAF\x27\x1C", 6) + "data"); },
       "This is a 7z archive (10 bytes), not a ROM: extract the .gba file from it first."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(tmp_ / "home/Emulation");
    const std::string path = gba(c.file);
    thv::testing::make_dirs(fs::path(path).parent_path());
    c.make(path);
    const ProcResult r = run({"--scan"});
    EXPECT_EQ(r.status, 1);
    const std::string lead = "rom  : (not found)\nbios : (not found)\nseen : " + path + "\n       ";
    EXPECT_EQ(r.out.substr(0, lead.size()), lead) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(r.out.find("seen : ", lead.size()), std::string::npos) << "listed once: " << r.out;
    EXPECT_FALSE(fs::exists(data() + "/Thornvale (USA).gba")) << "nothing unpacked";
  }
}

// Other games and unrelated files are not listed once the ROM is found; a
// few at most are listed when it is not, the one named like the game first.
TEST_F(SeenFiles, AFewAtMostAndNoneOnceFound) {
  for (int i = 0; i < 5; ++i) write_file(gba("other" + std::to_string(i) + ".gba"), rom_.substr(0, 8 << 20));
  write_file(gba("notes.txt"), "not a dump");
  write_file(gba("THORNVALE-cut.gba"), rom_.substr(0, 20 << 20));
  ProcResult r = run({"--scan", "--json"});
  EXPECT_EQ(r.status, 1);
  const auto j = thv::testing::Json::parse(r.out);
  ASSERT_EQ(j["candidates"].size(), 3u) << r.out;
  EXPECT_EQ(j["candidates"][0]["path"].str(), gba("THORNVALE-cut.gba"));
  EXPECT_EQ(j["candidates"][0]["role"].str(), "rom");
  EXPECT_NE(j["candidates"][0]["diagnosis"].str().find("incomplete dump"), std::string::npos);
  EXPECT_EQ(r.out.find("notes.txt"), std::string::npos);

  thv::testing::link_or_copy(files_.rom, gba("zz.gba"));
  thv::testing::link_or_copy(files_.bios, tmp_ / "home/Emulation/bios/gba_bios.bin");
  r = run({"--scan"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "rom  : " + gba("zz.gba") + "\nbios : " + tmp_ / "home/Emulation/bios/gba_bios.bin" + "\n");
}

// A ZIP holding the right ROM: the member is checked by SHA-1, unpacked into
// the data folder and used; the scan says where it came from.
TEST_F(SeenFiles, ZipWithTheRomIsUnpacked) {
  write_zip(gba("Thornvale (USA).zip"), "dump/Thornvale (USA).gba", rom_);
  thv::testing::link_or_copy(files_.bios, tmp_ / "home/Emulation/bios/gba_bios.bin");
  ProcResult r = run({"--scan"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string unpacked = data() + "/Thornvale (USA).gba";
  EXPECT_EQ(r.out, "rom  : " + unpacked + "\nbios : " + tmp_ / "home/Emulation/bios/gba_bios.bin" + "\nseen : " +
                       gba("Thornvale (USA).zip") +
                       "\n       This ZIP archive holds the ROM (dump/Thornvale (USA).gba): unpacked to " + unpacked +
                       ".\n");
  EXPECT_EQ(sha1(thv::testing::read_file(unpacked)), THV_ROM_SHA1);
  EXPECT_FALSE(fs::exists(unpacked + ".part"));

  r = run({"--scan", "--json"});
  const auto j = thv::testing::Json::parse(r.out);
  EXPECT_EQ(j["outcome"].str(), "found");
  EXPECT_EQ(j["rom"].str(), unpacked);
  ASSERT_EQ(j["candidates"].size(), 1u);
  EXPECT_EQ(j["candidates"][0]["role"].str(), "rom");
}

}  // namespace
