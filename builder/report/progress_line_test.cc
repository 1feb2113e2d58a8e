/*
 * Checks which steps of a progress sequence print, and their exact text.
 */
#include "report/progress_line.h"

#include <gtest/gtest.h>

namespace thv::builder {
namespace {

TEST(ProgressLine, Sequence) {
  struct Step {
    float fraction;
    const char* headline;
    const char* detail;
    const char* printed;  // null: nothing
  };
  // The cast truncates, so 0.999 prints as 99. Fractions above 1 pass through, so 1.5 prints as
  // 150. Detail forces a line even at an unchanged percent and headline.
  const Step steps[] = {
      {0.0f, "Preparing a build directory", "", "[  0%] Preparing a build directory\n"},
      {0.0f, "Preparing a build directory", "", nullptr},
      {0.0f, "Preparing a build directory", "64/130 files", "[  0%] Preparing a build directory - 64/130 files\n"},
      {0.5f, "Compiling the game", "", "[ 50%] Compiling the game\n"},
      {0.5f, "Compiling the game", "", nullptr},
      {0.5f, "Other headline", "", "[ 50%] Other headline\n"},
      {0.999f, "Other headline", "", "[ 99%] Other headline\n"},
      {1.0f, "Ready to play", "", "[100%] Ready to play\n"},
      {1.5f, "Ready to play", "x", "[150%] Ready to play - x\n"},  // not clamped
  };
  ProgressLinePrinter printer;
  for (const Step& s : steps) {
    Progress p{0, s.fraction, s.headline, s.detail};
    auto line = printer.next(p);
    if (s.printed) {
      ASSERT_TRUE(line.has_value()) << s.printed;
      EXPECT_EQ(*line, s.printed);
    } else {
      EXPECT_FALSE(line.has_value()) << *line;
    }
  }
}

}  // namespace
}  // namespace thv::builder
