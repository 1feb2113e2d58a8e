// The atomic writer and the whole-file reader in a folder whose names lie
// outside any ANSI code page: each file is reached by its UTF-8 name.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/file_io.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::read_file;
using thv::testing::write_file;

long own_pid() {
#ifdef _WIN32
  return _getpid();
#else
  return ::getpid();
#endif
}

class Utf8Paths : public ::testing::Test {
 protected:
  thv::testing::Utf8Folder folder_;
  const std::string& dir_ = folder_.path;
};

TEST_F(Utf8Paths, AtomicWriterAndReaders) {
  const std::string path = dir_ + "/設定 été.ini";
  ASSERT_TRUE(write_file_atomic(path.c_str(), "first\n"));
  ASSERT_TRUE(write_file_atomic(path.c_str(), "second\n"));  // replaces an existing file
  EXPECT_EQ(read_file(path), "second\n");
  std::string text;
  ASSERT_EQ(read_whole_file(path.c_str(), &text), ReadStatus::kOk);
  EXPECT_EQ(text, "second\n");
  EXPECT_EQ(read_whole_file((dir_ + "/なし.ini").c_str(), &text), ReadStatus::kMissing);

  std::FILE* f = open_file_utf8(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf - 1, f), 7u);
  std::fclose(f);
  EXPECT_STREQ(buf, "second\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(u8_path(path)));
  // Only the file itself is left: no temporary beside it.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(u8_path(dir_))) {
    EXPECT_EQ(e.path().filename().string(), "設定 été.ini");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// A writer killed mid-write leaves its temporary; the next write of the same
// file clears those of ended processes and nothing else. 4194308 is above the
// largest Linux process id and no running Windows process.
TEST_F(Utf8Paths, AtomicWriterClearsTemporariesOfEndedWriters) {
  const std::string path = dir_ + "/設定.ini";
  const std::string self = std::to_string(static_cast<long>(own_pid()));
  const std::string dead = path + ".tmp4194308.3", mine = path + ".tmp" + self + ".900",
                    other = dir_ + "/他.ini.tmp4194308.1", odd = path + ".tmp4194308.x";
  for (const std::string& f : {dead, mine, other, odd}) write_file(f, "partial");
  ASSERT_TRUE(write_file_atomic(path.c_str(), "new\n"));
  EXPECT_FALSE(std::filesystem::exists(u8_path(dead)));
  EXPECT_TRUE(std::filesystem::exists(u8_path(mine)));   // this process may still be writing it
  EXPECT_TRUE(std::filesystem::exists(u8_path(other)));  // another file's
  EXPECT_TRUE(std::filesystem::exists(u8_path(odd)));    // not a name the writer makes
  EXPECT_EQ(read_file(path), "new\n");
}

// Relative names with "/", as the launcher writes its own ("./moderation.ini",
// "saves/netplay/network settings").
TEST_F(Utf8Paths, AtomicWriterWithRelativeNames) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(u8_path(dir_));
  thv::testing::make_dirs(dir_ + "/sub");
  for (const char* name : {"./rel.ini", "sub/rel.ini"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(write_file_atomic(name, "one"));
    EXPECT_TRUE(write_file_atomic(name, "two"));  // replaces
    std::string text;
    EXPECT_EQ(read_whole_file(name, &text), ReadStatus::kOk);
    EXPECT_EQ(text, "two");
  }
  std::filesystem::current_path(old);
}

}  // namespace
}  // namespace tesselui
