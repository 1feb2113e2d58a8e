// What a failed build shows, from a real log file: its last lines, the log
// path only where the error does not name it already, the clipboard text.
#include "window/failure_view.h"

#include <gtest/gtest.h>

#include "testing/test_util.h"

namespace thv::builder {
namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

TEST(FailureView, LogTailPathOnceAndClipboard) {
  TempDir tmp;
  const std::string log = tmp / "build.log";
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  write_file(log, text + "no newline at the end");
  const struct {
    const char* name;
    std::string error;
    bool show_path;
  } cases[] = {
      {"error names the log", "The build failed. The full log is at " + log + ".", false},
      {"error without the log", "Could not configure the build.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FailureView v = failure_view(c.error, log, 5);
    EXPECT_EQ(v.error, c.error);
    EXPECT_EQ(v.show_log_path, c.show_path);
    EXPECT_EQ(v.log_tail, (std::vector<std::string>{"line 97", "line 98", "line 99", "line 100", "no newline at the end"}));
    EXPECT_EQ(v.clipboard, log + "\n" + c.error);
  }
  EXPECT_TRUE(failure_view("x", tmp / "missing.log").log_tail.empty());
}

// Only the end of a long log is read, and a line cut by that is dropped.
TEST(FailureView, LongLogKeepsWholeLinesOnly) {
  TempDir tmp;
  const std::string log = tmp / "build.log";
  write_file(log, std::string(200 * 1024, 'x') + "\nlast\n");
  EXPECT_EQ(read_log_tail(log, 10), std::vector<std::string>{"last"});
}

}  // namespace
}  // namespace thv::builder
