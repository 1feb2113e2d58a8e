/*
 * Checks the card written by tesselui_memcard_format_file byte by byte, then its file handling.
 * The first test walks block 0 frame by frame and checks that the other fifteen blocks are erased.
 * The other two check that a larger existing file is replaced whole with its permissions kept and
 * no other file left in the folder, and that each failing call returns -1 and leaves the old card
 * as it was.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tesselui/memcard.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// The cast lets bytes such as 0xFF compare equal even where char is signed.
uint8_t at(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

TEST(Memcard, BlankImageBytes) {
  TempDir dir;
  const std::string path = dir / "card1.mcd";
  ASSERT_EQ(tesselui_memcard_format_file(path.c_str()), 0);
  const std::string img = read_file(path);
  ASSERT_EQ(img.size(), 131072u);
  EXPECT_EQ(img.substr(0, 2), "MC");
  for (size_t i = 2; i < 127; ++i) ASSERT_EQ(at(img, i), 0) << i;
  // The header frame's check byte is 'M' ^ 'C' = 0x4D ^ 0x43 = 0x0E, because bytes 2 to 126 are
  // zero.
  EXPECT_EQ(at(img, 127), 0x0E);
  // 8064 = 63 * 128: block 0's last frame must be a copy of the header frame.
  EXPECT_EQ(img.substr(8064, 128), img.substr(0, 128));
  for (size_t f = 1; f <= 15; ++f) {
    const size_t o = f * 128;
    uint8_t x = 0;
    // XOR over all 128 bytes, check byte included, comes to zero only when byte 127 seals bytes 0
    // to 126.
    for (size_t i = 0; i < 128; ++i) x ^= at(img, o + i);
    EXPECT_EQ(x, 0) << f;
    EXPECT_EQ(at(img, o), 0xA0);
    EXPECT_EQ(at(img, o + 8), 0xFF);
    EXPECT_EQ(at(img, o + 9), 0xFF);
    // 0xA0 ^ 0xFF ^ 0xFF = 0xA0, so the check byte repeats the first byte.
    EXPECT_EQ(at(img, o + 127), 0xA0);
    for (size_t i : {1, 7, 10, 126}) EXPECT_EQ(at(img, o + i), 0) << f << ":" << i;
  }
  // An empty broken-sector entry: four 0xFF bytes, four zeros, 0xFF at bytes 8 and 9, and its
  // check byte 0 because the eight 0xFF bytes cancel out.
  const std::string broken = std::string(4, '\xFF') + std::string(4, '\0') + std::string(2, '\xFF') +
                             std::string(118, '\0');
  for (size_t f = 16; f <= 35; ++f) EXPECT_EQ(img.substr(f * 128, 128), broken) << f;
  // 4608 = 36 * 128: frames 36 to 62 are left zero by the memset in block 0.
  EXPECT_EQ(img.substr(4608, 8064 - 4608), std::string(8064 - 4608, '\0'));
  // From block 1 at 8192 to the end of the 131072-byte image, every byte is 0xFF.
  EXPECT_EQ(img.substr(8192), std::string(131072 - 8192, '\xFF'));
}

TEST(Memcard, ReplacesExistingFileWhole) {
  TempDir dir;
  const std::string path = dir / "card.mcd";
  write_file(path, std::string(300000, 'x'));
  // Owner read/write only, so the check below shows the replacement keeps the old file's
  // permissions.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(tesselui_memcard_format_file(path.c_str()), 0);
  EXPECT_EQ(read_file(path).size(), 131072u);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::vector<std::string> names;
  // Only the card itself may remain, with no leftover temporary file.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"card.mcd"});
}

TEST(Memcard, FailuresLeaveNothingBehind) {
  TempDir dir;
  EXPECT_EQ(tesselui_memcard_format_file(""), -1);
  EXPECT_EQ(tesselui_memcard_format_file(nullptr), -1);
  EXPECT_EQ(tesselui_memcard_format_file((dir / "no/such/folder/card.mcd").c_str()), -1);
  // A write that cannot complete keeps the old card intact.
  const std::string path = dir / "card.mcd";
  write_file(path, "old card");
#ifndef _WIN32  // no file size limit there to fill the disk with
  {
    // A 4096-byte limit is far below the 131072 bytes written, so the write fails partway.
    thv::testing::ScopedFileSizeLimit full(4096);  // the disk fills up mid-write
    EXPECT_EQ(tesselui_memcard_format_file(path.c_str()), -1);
  }
#endif
  EXPECT_EQ(read_file(path), "old card");
  // The path is a folder: nothing to replace it with.
  EXPECT_EQ(tesselui_memcard_format_file(dir.path().c_str()), -1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

}  // namespace
