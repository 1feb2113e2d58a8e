/*
 * Tests run, quiet_system, have_ninja and the text helpers by starting real shell commands.
 * run_logged runs a Command against a fresh Log in a temporary folder, collects the lines handed
 * to the handler, and reads the log text back once the Log is gone. Table cases then compare the
 * exit code, the lines and the exact log text that run writes around them.
 */
#include "core/runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_util.h"

namespace thv::builder {
namespace {

using thv::testing::read_file;
using thv::testing::ScopedEnv;
using thv::testing::TempDir;
using thv::testing::write_file;

struct Ran {
  int code;
  std::string log;
  std::vector<std::string> lines;
};

Ran run_logged(const Command& cmd) {
  TempDir t;
  Ran r;
  {
    Log log(t / "build.log");
    r.code = run(cmd, log, [&](const std::string& line) { r.lines.push_back(line); });
  }
  r.log = read_file(t / "build.log");
  return r;
}

Command sh(const std::string& script) { return Command("sh").word("-c").word(script); }

TEST(Run, LinesExitCodesAndLog) {
  struct Case {
    const char* name;
    std::string script;
    int code;
    std::vector<std::string> lines;
  };
  // The last case ends the shell with signal 15, which run reports as 128 + 15 = 143. Since cat
  // reads the null device, it ends at once and lets the shell go on to print done.
  const Case cases[] = {
      {"CR LF then a last line without LF", "printf 'one\\r\\ntwo'", 0, {"one", "two"}},
      {"nothing printed", "exit 0", 0, {}},
      {"empty lines are lines", "printf 'a\\n\\nb\\n'; exit 3", 3, {"a", "", "b"}},
      {"errors share the stream in order", "echo out; echo err >&2; echo out2", 0, {"out", "err", "out2"}},
      {"standard input is the null device", "cat; echo done", 0, {"done"}},
      {"bytes pass unchanged", "printf '\\303\\251\\tx  \\n'", 0, {"\xc3\xa9\tx  "}},
      {"killed by a signal", "kill -TERM $$", 128 + 15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Command cmd = sh(c.script);
    Ran r = run_logged(cmd);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.lines, c.lines);
    // The expected log is rebuilt from the case's own lines: "$ " and the command text, each line
    // with LF, then the "-- exit N" line.
    std::string expected = "$ " + cmd.text() + "\n";
    for (const auto& l : c.lines) expected += l + "\n";
    expected += "-- exit " + std::to_string(c.code) + "\n";
    EXPECT_EQ(r.log, expected);
  }
}

TEST(Run, LongOutputIsSplitAcrossReads) {
  // Three thousand lines of about 30 bytes each make enough output to arrive in several chunks, so
  // LineSplitter must join lines across chunk boundaries.
  Ran r = run_logged(sh("i=0; while [ $i -lt 3000 ]; do echo \"line $i of the long output\"; i=$((i+1)); done"));
  ASSERT_EQ(r.lines.size(), 3000u);
  EXPECT_EQ(r.lines[1234], "line 1234 of the long output");
}

TEST(Run, ProgramThatCannotStart) {
  Ran r = run_logged(Command("thv-no-such-program").word("x"));
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.log, "$ thv-no-such-program x\n!! could not start the command\n");
  EXPECT_EQ(quiet_system(Command("thv-no-such-program")), -1);
  // "/" names a folder, which cannot be executed, so it also gives -1.
  EXPECT_EQ(quiet_system(Command::at("/")), -1);
}

TEST(Run, PathsAreOneArgumentAndNeverExecuted) {
  TempDir t;
  // The name holds a quote, $( ), a semicolon, backticks, a backslash and a two-byte UTF-8
  // character. touch would create the pwned files only if a shell read the argument.
  const std::string odd = t / "a b\"c $(touch pwned) ;`touch pwned2` \\ \xc3\xa9";
  Command cmd = Command("printf").word("%s\\n").path(odd).joined("-DX=", odd);
  Ran r = run_logged(cmd);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.lines, (std::vector<std::string>{odd, "-DX=" + odd}));
  // text() quotes the whole path and, for joined, only the part after the prefix. q escapes
  // nothing, so the inner double quote stays bare.
  EXPECT_EQ(cmd.text(), "printf %s\\n \"" + odd + "\" -DX=\"" + odd + "\"");
  EXPECT_FALSE(std::filesystem::exists(t / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST(Run, QuietSystemDiscardsOutput) {
  EXPECT_EQ(quiet_system(sh("echo hidden; exit 7")), 7);
  // cat reads end of file from the null device at once, so the call returns with 0.
  EXPECT_EQ(quiet_system(sh("cat")), 0);  // returns at once: input is empty
}

TEST(Run, UnwritableLogDoesNotFailTheCommand) {
  // The folder does not exist, so the log cannot open. run still executes the command, passes the
  // one line to the handler and returns the command's code.
  Log log("/nonexistent-folder/build.log");
  EXPECT_FALSE(log.good());
  int lines = 0;
  EXPECT_EQ(run(sh("echo x; exit 4"), log, [&](const std::string&) { ++lines; }), 4);
  EXPECT_EQ(lines, 1);
}

TEST(HaveNinja, AskedOncePerProcess) {
  TempDir t;
  // A ninja that records each start; the first answer is remembered.
  write_file(t / "bin/ninja", "#!/bin/sh\necho x >> '" + t / "starts" + "'\nexit 0\n");
  std::filesystem::permissions(t / "bin/ninja", std::filesystem::perms::owner_all);
  // The fake ninja comes first on PATH, so have_ninja starts it and not a real ninja.
  ScopedEnv path("PATH", t / "bin:/usr/bin:/bin");
  EXPECT_TRUE(have_ninja());
  EXPECT_TRUE(have_ninja());
  // Only one start is recorded, so the second call reused the remembered answer.
  EXPECT_EQ(read_file(t / "starts"), "x\n");
}

TEST(Text, TrimAndQuote) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a b \t\r\n", "a b"}, {" \t\r\n ", ""}, {"", ""}, {"x", "x"}, {"\va\v", "\va\v"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(trim(in), out) << in;
  EXPECT_EQ(q("C:\\a b"), "\"C:\\a b\"");
  EXPECT_EQ(q(""), "\"\"");
}

}  // namespace
}  // namespace thv::builder
