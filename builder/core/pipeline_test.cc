/*
 * Table tests for the two parsers that drive the build's progress bar: Ninja's "[done/total]"
 * lines and the recompiler's "==>" lines. The outputs are pre-filled with stale values, so an
 * accepted row shows that every output is overwritten. For refused rows only the return value is
 * checked.
 */
#include "core/pipeline.h"

#include <gtest/gtest.h>

namespace thv::builder {
namespace {

TEST(ParseNinjaLine, Cases) {
  struct Case {
    std::string line;
    bool ok;
    int done, total;
    std::string file;
  };
  // The rows mark the edges. Counts must be pure digits on both sides of the first '/', the total
  // must be at least 1 and '[' must be at column zero. done above total is accepted here, since
  // the caller caps the ratio.
  const Case cases[] = {
      {"[12/345] Building CXX object CMakeFiles/g.dir/a/b/c.cpp.obj", true, 12, 345, "c.cpp.obj"},
      {"[1/2] Linking CXX executable ThornvaleRecomp", true, 1, 2, ""},
      {"[3/3] cd /a/b && x/y/z.o  q", true, 3, 3, "z.o"},
      {"[0/0] nothing", false, 0, 0, ""},
      {"[1/x] letter", false, 0, 0, ""},
      {"[a/2] letter", false, 0, 0, ""},
      {"[/2] empty", false, 0, 0, ""},
      {"[2/] empty", false, 0, 0, ""},
      {"[1/2", false, 0, 0, ""},
      {"1/2] x", false, 0, 0, ""},
      {"[12]/3", false, 0, 0, ""},
      {"[1/2]", true, 1, 2, ""},
      {"[/]", false, 0, 0, ""},
      {"[9/3] past the total", true, 9, 3, ""},
      // Any run of digits is a count; one beyond the range is held at its top.
      {"[99999999999/3] past int", true, 2147483647, 3, ""},
      {"[1/99999999999999999999999] huge total", true, 1, 2147483647, ""},
      {"[0000000000012/0000000000345] a/b.o", true, 12, 345, "b.o"},
      {"[2147483647/2147483648]", true, 2147483647, 2147483647, ""},
      {"  [1/2] leading blank", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // The -7 and "stale" values would show through if an accepted line left an output unwritten.
    int done = -7, total = -7;
    std::string file = "stale";
    EXPECT_EQ(parse_ninja_line(c.line, done, total, file), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(done, c.done) << c.line;
      EXPECT_EQ(total, c.total) << c.line;
      EXPECT_EQ(file, c.file) << c.line;
    }
  }
}

TEST(RecompilerDetail, Cases) {
  // "note ==> no" fails because the marker must begin the trimmed line; "==>" alone gives an empty
  // detail.
  const std::tuple<std::string, bool, std::string> cases[] = {
      {"==> Decoding functions (12 / 40)", true, "Decoding functions"},
      {"  ==>   Writing sources / part 2 (x)\r\n", true, "Writing sources"},
      {"==> a (b / c)", true, "a"},
      {"==>", true, ""},
      {"==> " + std::string(100, 'x'), true, std::string(72, 'x')},
      {"note ==> no", false, ""},
      {"=> almost", false, ""},
  };
  for (const auto& [line, ok, detail] : cases) {
    std::string d = "stale";
    EXPECT_EQ(recompiler_detail(line, d), ok) << line;
    if (ok) {
      EXPECT_EQ(d, detail) << line;
    }
  }
}

}  // namespace
}  // namespace thv::builder
