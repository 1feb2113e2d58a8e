// The INI line scanner: each option against the lines it changes.
#include "common/ini_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tesselui::ini;
using namespace std::string_literals;

// Entries as "line:[name]" for a header and "line:section|key=value" for a
// key, joined by spaces.
std::string scan_all(std::string_view content, const ScanOptions& options) {
  std::string out;
  Scanner scan(content, options);
  // The views in e last only until the next call, so each entry is copied into out before the loop
  // asks again.
  for (Entry e; scan.next(&e);) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e.line) + ':';
    // Headers print as [name] and keys as section|key=value, with an empty section before any
    // header, e.g. "1:|k=v".
    out += e.header ? "[" + std::string(e.section) + "]"
                    : std::string(e.section) + "|" + std::string(e.key) + "=" + std::string(e.value);
  }
  return out;
}

// One row of the options table: name labels a failure, entries is the expected scan_all string.
struct Case {
  const char* name;
  ScanOptions options;
  std::string content;
  std::string entries;
};

// Contents holding a NUL use the ""s suffix so the std::string keeps the bytes after it; a plain
// literal would end at the first NUL. In "pieces: the line feed takes a byte", "k=123" fills the
// five bytes of a 6-byte piece, so the lone "\n" piece is blank and "z" alone has no "=" and is
// skipped.
const Case kCases[] = {
    {"defaults", {}, "[a]\nk = v\n", "1:[a] 2:a|k=v"},
    {"blank lines and comments", {}, "\n  \n# c=1\n ; d=2\n[s]\nx=1\n", "5:[s] 6:s|x=1"},
    {"comment characters", {.comments = "#"}, "; d=2\n# c=1\n", "1:|; d=2"},
    {"CR LF ends", {}, "[a]\r\nk = v\r\n", "1:[a] 2:a|k=v"},
    {"no final line feed", {}, "k=v", "1:|k=v"},
    {"header name to ] or the end", {}, "[a]b\n[c\n[ d ]\n", "1:[a] 2:[c] 3:[ d ]"},
    {"key after a header keeps its name", {}, "[p]\n[q]\nk=1\n", "1:[p] 2:[q] 3:q|k=1"},
    {"no headers", {.headers = false}, "[a]=1\n[b]\n", "1:|[a]=1"},
    {"line without = skipped", {}, "word\nk=\n", "2:|k="},
    {"bare keys", {.bare_keys = true}, "word\nk=\n", "1:|word= 2:|k="},
    {"first = splits", {}, "a=b=c\n", "1:|a=b=c"},
    {"duplicate keys all come out", {}, "k=1\nk=2\n", "1:|k=1 2:|k=2"},
    {"fold key case", {.fold_key_case = true}, "Up Key = Left X\n", "1:|up key=Left X"},
    {"keys keep case", {}, "Up = X\n", "1:|Up=X"},
    {"spaces trimmed", {}, "\v\tk\f =\t v \r\n", "1:|k=v"},
    {"blank trims keep other spaces",
     {.line = {kBlanks, kBlanksAndBreaks}, .key = {kBlanks, kBlanks}, .value = {kBlanks, kBlanks}},
     " \vk\v = \fv\f \r\n", "1:|\vk\v=\fv\f"},
    {"nothing trimmed",
     {.line = {"", kBreaks}, .key = {"", ""}, .value = {"", ""}},
     " k = v \r\n", "1:| k = v "},
    {"left trim only", {.line = {kBlanks, ""}, .key = {"", kSpaces}, .value = {kBlanks, kSpaces}},
     "  k  =  v \r\n", "1:|k=v"},
    {"NUL ends the line", {}, "k=v\0w\nx\0=y\n"s, "1:|k=v"},
    {"NUL in a key refuses the line", {.nul = Nul::kEndsValue, .bare_keys = true}, "k\0=v\nk\0\n"s, ""},
    {"NUL ends the value before trimming",
     {.nul = Nul::kEndsValue, .value = {kBlanks, kBlanks}}, "k = v \0w\n"s, "1:|k=v"},
    {"NUL in a header stays", {.nul = Nul::kEndsValue}, "[a\0]\n"s, "1:[a\0]"s},
    {"line at the limit read", {.max_line = 5}, "k=123\n", "1:|k=123"},
    {"longer line skipped whole", {.max_line = 5}, "k=1234\nz=1\n", "2:|z=1"},
    {"limit counts CR but not LF", {.max_line = 5}, "k=12\r\nk=1\r\n", "1:|k=12 2:|k=1"},
    {"pieces: a long line in several",
     {.piece_size = 6}, "k=12345=7\nz=1\n", "1:|k=123 1:|45=7 2:|z=1"},
    {"pieces: the line feed takes a byte", {.piece_size = 6}, "k=123\nz\n", "1:|k=123"},
    {"pieces: NUL ends only its piece", {.piece_size = 6}, "k=\0xyzq=1\n"s, "1:|k= 1:|zq=1"},
    {"pieces: a comment piece hides nothing after it",
     {.piece_size = 6}, "#2345k=1\n", "1:|k=1"},
};

// Each row runs on its own; its name is printed on a mismatch.
TEST(IniScan, OptionsTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(scan_all(c.content, c.options), c.entries) << c.name;
  }
}

// Without max_line or pieces, a 3000-byte value comes out whole and the next line is still
// numbered 2.
TEST(IniScan, LongLineWithoutLimitComesWhole) {
  const std::string content = "k=" + std::string(3000, 'x') + "\nz=1\n";
  Scanner scan(content, {});
  Entry e;
  ASSERT_TRUE(scan.next(&e));
  EXPECT_EQ(e.value.size(), 3000u);
  ASSERT_TRUE(scan.next(&e));
  EXPECT_EQ(e.key, "z");
  EXPECT_EQ(e.line, 2u);
  EXPECT_FALSE(scan.next(&e));
}

// text keeps all of the trimmed line, including what follows "]", while section stops at "]".
TEST(IniScan, HeaderTextIsTheTrimmedLine) {
  Scanner scan("  [a] x  \n", {});
  Entry e;
  ASSERT_TRUE(scan.next(&e));
  EXPECT_TRUE(e.header);
  EXPECT_EQ(e.text, "[a] x");
  EXPECT_EQ(e.section, "a");
}

// Empty content, bare line feeds and a lone comment each give no entries.
TEST(IniScan, EmptyContent) {
  for (const char* content : {"", "\n", "\n\n", "# only\n"}) EXPECT_EQ(scan_all(content, {}), "") << content;
}

}  // namespace
