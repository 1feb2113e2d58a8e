/*
 * Tests launcher_ini_kv_write against a table of before and after file texts, along with its
 * refusal of null arguments and line breaks, its length limits, and its behaviour when the file is
 * unreadable or is a folder. The atomic writer is checked for keeping permission bits, following
 * symbolic links, leaving no temporaries, and keeping the old file in a read-only folder. copy_cut
 * is checked for cutting at UTF-8 character boundaries.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/file_io.h"
#include "common/text_copy.h"
#include "tesselui/launcher_settings.h"
#include "testing/test_util.h"
#include "testing/unprivileged.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// One table row: the file text before the call (empty means no file), the call's section, key and
// value, and the whole expected text after it.
struct KvCase {
  const char* name;
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// The rows follow the writer's search order. A live key in the section is replaced first, then a
// commented-out one; otherwise the key goes after the section's last non-blank line, and a missing
// section is appended after an empty line.
const KvCase kCases[] = {
    {"new file", "", "Sound", "Volume", "50", "[Sound]\nVolume = 50\n"},
    {"replace keeps comments and other keys",
     "; top\n[Sound]\n# comment\nEnableAudio = 1\nVolume = 80\nAudioFreq = 44100\n",
     "Sound", "Volume", "50",
     "; top\n[Sound]\n# comment\nEnableAudio = 1\nVolume = 50\nAudioFreq = 44100\n"},
    {"section and key ignore case, key spelled as given", "[sound]\nVOLUME=80\n", "Sound", "Volume", "5",
     "[sound]\nVolume = 5\n"},
    {"section appended after an empty line", "[Graphics]\nWindowScale = 3", "Sound", "Volume", "50",
     "[Graphics]\nWindowScale = 3\n\n[Sound]\nVolume = 50\n"},
    {"no extra empty line when the file ends with one", "[Graphics]\nWindowScale = 3\n\n", "Sound", "Volume",
     "50", "[Graphics]\nWindowScale = 3\n\n[Sound]\nVolume = 50\n"},
    {"commented-out key revived in place", "[Sound]\n#  Volume = 10\nOther = 1\n", "Sound", "Volume", "50",
     "[Sound]\nVolume = 50\nOther = 1\n"},
    {"live key preferred over commented one", "[Sound]\n# Volume = 10\nVolume = 20\n", "Sound", "Volume", "7",
     "[Sound]\n# Volume = 10\nVolume = 7\n"},
    {"insert after last non-blank, blank lines stay after",
     "[Sound]\nA = 1\n\n\n[Next]\nB = 2\n", "Sound", "Volume", "50",
     "[Sound]\nA = 1\nVolume = 50\n\n\n[Next]\nB = 2\n"},
    {"insert directly after header of empty section", "[Sound]\n\n[Next]\n", "Sound", "Volume", "1",
     "[Sound]\nVolume = 1\n\n[Next]\n"},
    {"key prefix does not match a longer key", "[Sound]\nVolumeMax = 9\n", "Sound", "Volume", "1",
     "[Sound]\nVolumeMax = 9\nVolume = 1\n"},
    {"same key in another section untouched", "[A]\nVolume = 1\n[Sound]\nX = 2\n", "Sound", "Volume", "3",
     "[A]\nVolume = 1\n[Sound]\nX = 2\nVolume = 3\n"},
    {"section name must have the same length", "[SoundX]\nVolume = 1\n", "Sound", "Volume", "3",
     "[SoundX]\nVolume = 1\n\n[Sound]\nVolume = 3\n"},
    {"header without bracket still names the section", "  [Sound\nVolume = 1\n", "Sound", "Volume", "3",
     "  [Sound\nVolume = 3\n"},
    {"CR LF becomes LF", "[Sound]\r\nVolume = 1\r\nX = 2\r\n", "Sound", "Volume", "3",
     "[Sound]\nVolume = 3\nX = 2\n"},
    {"indented key and blanks before =", "[Sound]\n\t Volume\t= 1\n", "Sound", "Volume", "3", "[Sound]\nVolume = 3\n"},
    {"empty value", "", "S", "K", "", "[S]\nK = \n"},
};

TEST(IniKvWrite, Table) {
  for (const KvCase& c : kCases) {
    // A fresh folder for each row keeps one case's output from becoming the next one's input.
    TempDir dir;
    std::string path = dir / "config.ini";
    if (*c.before) write_file(path, c.before);
    launcher_ini_kv_write(path.c_str(), c.section, c.key, c.value);
    EXPECT_EQ(read_file(path), c.after) << c.name;
  }
}

TEST(IniKvWrite, NullValueIsEmptyAndNullArgsDoNothing) {
  TempDir dir;
  std::string path = dir / "c.ini";
  // A null value is written as an empty one, while a null path, section or key returns before the
  // file is touched.
  launcher_ini_kv_write(path.c_str(), "S", "K", nullptr);
  EXPECT_EQ(read_file(path), "[S]\nK = \n");
  launcher_ini_kv_write(nullptr, "S", "K", "v");
  launcher_ini_kv_write(path.c_str(), nullptr, "K", "v");
  launcher_ini_kv_write(path.c_str(), "S", nullptr, "v");
  EXPECT_EQ(read_file(path), "[S]\nK = \n");
}

TEST(IniKvWrite, LineBreaksInNamesOrValuesAreRefused) {
  TempDir dir;
  std::string path = dir / "c.ini";
  write_file(path, "[S]\nK = 1\n");
  // Each call holds a CR or LF in the value, section or key; all three are refused, so the file
  // keeps its single key line.
  launcher_ini_kv_write(path.c_str(), "S", "K", "2\n[Evil]\nX = 1");
  launcher_ini_kv_write(path.c_str(), "S]\n[T", "K", "2");
  launcher_ini_kv_write(path.c_str(), "S", "K\r", "2");
  EXPECT_EQ(read_file(path), "[S]\nK = 1\n");
}

TEST(IniKvWrite, LongLinesAreCutToTheWriterLimits) {
  TempDir dir;
  std::string path = dir / "c.ini";
  launcher_ini_kv_write(path.c_str(), "S", "K", std::string(2000, 'v').c_str());
  // The line "K = " plus the value is cut to 767 bytes, which leaves 763 value bytes after the
  // 4-byte "K = ".
  EXPECT_EQ(read_file(path), "[S]\nK = " + std::string(767 - 4, 'v') + "\n");
}

TEST(IniKvWrite, UnreadableFileKeepsAllItsLines) {
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    TempDir dir;
    std::string path = dir / "c.ini";
    write_file(path, "[A]\nX = 1\n");
    // Mode 0200 lets the owner write but not read, so read_whole_file reports kUnreadable and the
    // writer must leave the file as it was.
    chmod(path.c_str(), 0200);
    launcher_ini_kv_write(path.c_str(), "A", "X", "2");
    chmod(path.c_str(), 0600);
    EXPECT_EQ(read_file(path), "[A]\nX = 1\n");
  }));
}

TEST(IniKvWrite, AFolderInThePlaceOfTheFileIsLeftAlone) {
  TempDir dir;
  std::string path = dir / "c.ini";
  // A folder at the target path makes write_file_atomic refuse, since only a regular file may be
  // replaced.
  thv::testing::make_dirs(path);
  launcher_ini_kv_write(path.c_str(), "A", "X", "2");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(AtomicWrite, KeepsModeFollowsLinksAndLeavesNoTempFiles) {
  TempDir dir;
  std::string real = dir / "real.ini";
  write_file(real, "[A]\n");
  chmod(real.c_str(), 0640);
  std::string link = dir / "link.ini";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  // Writing through the link must change the content of real.ini, while the link stays a link and
  // mode 0640 survives.
  launcher_ini_kv_write(link.c_str(), "A", "X", "1");
  EXPECT_EQ(read_file(real), "[A]\nX = 1\n");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Only the two entries may remain; a leftover temporary such as real.ini.tmp<pid>.<n> would show
  // up in this listing.
  auto r = thv::testing::run_process({"/bin/sh", "-c", "ls -A '" + dir.path() + "'"});
  EXPECT_EQ(r.out, "link.ini\nreal.ini\n");
}

TEST(AtomicWrite, FailureLeavesTheOldFile) {
  EXPECT_TRUE(thv::testing::run_unprivileged([&] {
    TempDir dir;
    std::string sub = dir / "ro";
    thv::testing::make_dirs(sub);
    std::string path = sub + "/c.ini";
    write_file(path, "old\n");
    // With the folder read-only, the temporary cannot be created, so the write fails before
    // anything is renamed.
    chmod(sub.c_str(), 0500);
    EXPECT_FALSE(tesselui::write_file_atomic(path.c_str(), "new\n"));
    chmod(sub.c_str(), 0700);
    EXPECT_EQ(read_file(path), "old\n");
  }));
}

// Fixed arrays take whole UTF-8 characters only; text that is not UTF-8 is
// still cut by bytes.
TEST(TextCopy, CutsAtACharacterBoundary) {
  // Forty bytes of two-byte characters. A 32-byte array holds 31 bytes plus the NUL, and because
  // 31 is odd, the last whole character ends at byte 30.
  std::string twenty_e;
  for (int i = 0; i < 20; ++i) twenty_e += "\xc3\xa9";  // é
  const struct {
    std::string text;
    size_t size;
    std::string want;
  } cases[] = {
      {twenty_e, 32, twenty_e.substr(0, 30)},         // 15 é, not 15 é and half of one
      {"ab\xe2\x82\xac", 5, "ab"},                  // € does not fit in 4 bytes
      {"ab\xe2\x82\xac", 6, "ab\xe2\x82\xac"},      // it fits whole
      {"a\xf0\x9f\x98\x80z", 5, "a"},               // a four-byte emoji
      {"abcdef", 4, "abc"},
      {"a\x80\x80\x80\x80\x80", 4, "a\x80\x80"},    // not UTF-8: by bytes
      {"", 4, ""},
  };
  // The size counts the terminating NUL, so "abcdef" in 4 bytes keeps "abc".
  for (const auto& c : cases) {
    char out[64];
    tesselui::copy_cut(out, c.size, c.text);
    EXPECT_EQ(std::string(out), c.want) << c.text << " in " << c.size;
  }
}

}  // namespace
